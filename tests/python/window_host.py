"""The window host of tests/qt/xvfb-windows in Python: the same modes and output
as tests/qt/window_host.cpp, through PyQt (BINDING: PyQt6 or PyQt5) and
ra_riz.qt.form_for.

    window_host.py BINDING form [--store LEFT TOP WIDTH HEIGHT]
    window_host.py BINDING checkall WORDS CHECK COUNT DEFAULT ESC CAPTION...
    window_host.py BINDING question
    window_host.py BINDING ctrlc catch|hook
        a box opened from a slot, left for Ctrl-C: the slot catches
        KeyboardInterrupt (catch: the check-all box), or lets it go to the host's
        sys.excepthook (hook: the message box); prints "interrupted" either way.
"""
import importlib
import os
import signal
import sys

binding = sys.argv[1]
QtCore = importlib.import_module(binding + ".QtCore")
QtWidgets = importlib.import_module(binding + ".QtWidgets")

import ra_riz  # noqa: E402  (after the binding: use_qt finds the Qt it runs)
import ra_riz.qt  # noqa: E402


def show(what, rect):
    print(what, rect.x(), rect.y(), rect.width(), rect.height(), flush=True)


class Host(QtWidgets.QWidget):
    def __init__(self):
        super().__init__()
        self.mix = ra_riz.clsMix()
        self.setObjectName("frmHost")
        self.setWindowTitle("ra_riz window host")
        layout = QtWidgets.QVBoxLayout(self)
        layout.addWidget(QtWidgets.QLabel("Point number"))
        layout.addWidget(QtWidgets.QLineEdit())
        layout.addWidget(QtWidgets.QLabel("A host window that comes back where it was left."))
        natural = self.sizeHint()
        print("natural", natural.width(), natural.height(), flush=True)
        self.mix.fLoadFormPos(ra_riz.qt.form_for(self))
        self.poll = QtCore.QTimer(self)
        self.poll.timeout.connect(self.close_when_asked)
        self.poll.start(50)
        QtCore.QTimer.singleShot(1500, lambda: show("shown", self.frameGeometry()))

    def close_when_asked(self):
        name = os.environ.get("CLOSE_FILE", "")
        if name and os.path.exists(name):
            os.remove(name)
            self.close()

    def keyPressEvent(self, event):
        if event.key() == QtCore.Qt.Key.Key_Escape:
            self.close()  # the C++ host goes through fFormKeyPress, the same close
            return
        super().keyPressEvent(event)

    def closeEvent(self, event):
        form = ra_riz.qt.form_for(self)
        frame = self.frameGeometry()
        print("closed", form.WindowState, frame.x(), frame.y(), frame.width(), frame.height(),
              flush=True)
        self.mix.fSaveFormPos(form)
        super().closeEvent(event)


def ctrl_c(app, how):
    # As an interactive Python has it: a job started in the background ignores SIGINT.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    mix = ra_riz.clsMix()

    def catching():
        try:
            mix.msgBoxWithChkAll("Stop with Ctrl-C", "Ctrl-C", True, "", 2, "A", "B", "", 1, False)
            print("answered", flush=True)
        except KeyboardInterrupt:
            print("interrupted", flush=True)
        app.quit()

    def hook(kind, value, traceback):
        # What PyQt does with an exception that leaves a slot: the host's hook, if
        # it set one; else it aborts the process.
        print("interrupted" if kind is KeyboardInterrupt else "hook " + kind.__name__, flush=True)
        app.quit()

    def leaving():
        mix.fAreYouSure("Stop with Ctrl-C?", "Ctrl-C", True)
        print("answered", flush=True)

    if how == "hook":
        sys.excepthook = hook
    QtCore.QTimer.singleShot(0, catching if how == "catch" else leaving)
    return app.exec()


def main():
    app = QtWidgets.QApplication(sys.argv[:1])
    ra_riz.use_qt()
    ra_riz.clsComponent().sAppTitle = "RaRizWindowHost"
    mode = sys.argv[2]
    if mode == "form":
        if len(sys.argv) >= 8 and sys.argv[3] == "--store":
            mix = ra_riz.clsMix()
            mix.fSaveSettingNr1("frmHostWinState", 0)
            for key, value in zip(("Left", "Top", "Width", "Height"), sys.argv[4:8]):
                mix.fSaveSettingNr1("frmHost" + key, float(value))
        host = Host()
        host.show()
        return app.exec()
    if mode == "ctrlc":
        return ctrl_c(app, sys.argv[3])
    if mode == "question":
        yes = ra_riz.clsMix().fAreYouSure("Overwrite the point?", "Question", True)
        print("result", 1 if yes else 0, flush=True)
        return 0
    words, check, count, default, esc = (int(a) for a in sys.argv[3:8])
    captions = (sys.argv[8:] + ["", "", ""])[:3]

    def report():
        box = QtWidgets.QApplication.activeModalWidget()
        if box is not None:
            show("box", box.frameGeometry())
    QtCore.QTimer.singleShot(800, report)
    result = ra_riz.clsMix().msgBoxWithChkAll("Overwrite the point? " * words, "Batch",
                                              bool(check), "&Same for all", count, *captions,
                                              default, bool(esc))
    print("result", result, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
