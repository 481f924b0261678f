"""The library's boxes as real windows of a PyQt application (offscreen): PyQt6, or
the binding RA_RIZ_TEST_QT names (PyQt5). One process holds one Qt, so each binding
runs these in a process of its own."""
import importlib
import os

import pytest

import ra_riz

BINDING = os.environ.get("RA_RIZ_TEST_QT", "PyQt6")
QtWidgets = pytest.importorskip(BINDING + ".QtWidgets")
QtCore = pytest.importorskip(BINDING + ".QtCore")
os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")


@pytest.fixture(scope="module")
def app():
    application = QtWidgets.QApplication.instance() or QtWidgets.QApplication([])
    try:
        ra_riz.use_qt()
    except ra_riz.Error as error:
        pytest.skip(str(error))
    return application


def when_modal(act):
    """Runs act(window) on the modal window once the library has shown it."""
    def look():
        window = QtWidgets.QApplication.activeModalWidget()
        if window is None:
            QtCore.QTimer.singleShot(20, look)
        else:
            act(window)
    QtCore.QTimer.singleShot(20, look)


def test_a_question_is_a_qt_message_box(app):
    seen = {}

    def answer(box):
        seen.update(title=box.windowTitle(), text=box.text())
        box.button(QtWidgets.QMessageBox.StandardButton.Yes).click()
    when_modal(answer)
    assert ra_riz.clsMix().fAreYouSure("Overwrite point 12?", "Import", False) is True
    assert seen == {"title": "Import", "text": "Overwrite point 12?"}


def test_the_check_all_box_folds_the_check_into_the_answer(app):
    def answer(window):
        window.findChild(QtWidgets.QCheckBox).click()
        buttons = {b.text(): b for b in window.findChildren(QtWidgets.QPushButton)}
        buttons["No"].click()
    when_modal(answer)
    answer = ra_riz.clsMix().msgBoxWithChkAll("Point 12 exists. Overwrite?", "Import", True,
                                              "Same for all", 2, "Yes", "No")
    assert answer == 12


def test_a_box_asked_from_a_python_thread_is_answered_on_the_gui_thread(app):
    # The worker waits for the GUI thread without the GIL, so the answering timer,
    # Python code on the GUI thread, runs.
    import threading
    import time
    result = {}

    def worker():
        result["answer"] = ra_riz.clsMix().fAreYouSure("Asked from a thread", "Worker", False)
    when_modal(lambda box: box.button(QtWidgets.QMessageBox.StandardButton.Yes).click())
    thread = threading.Thread(target=worker)
    thread.start()
    deadline = time.monotonic() + 30
    while thread.is_alive() and time.monotonic() < deadline:
        app.processEvents()
        thread.join(0.01)
    assert result == {"answer": True}


@pytest.mark.parametrize("show", [
    lambda mix: mix.msgBoxWithChkAll("Stop with Ctrl-C", "", True, "", 2, "A", "B", "", 1, False),
    lambda mix: mix.fAreYouSure("Stop with Ctrl-C?", "", True),
], ids=["check-all box without Escape", "message box"])
def test_ctrl_c_closes_an_open_box_and_raises_keyboard_interrupt(app, show):
    # Sent from another thread, as a terminal would: no Python runs in Qt's loop.
    import signal
    import threading
    before = signal.signal(signal.SIGINT, signal.default_int_handler)
    timer = threading.Timer(0.5, lambda: os.kill(os.getpid(), signal.SIGINT))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            show(ra_riz.clsMix())
        assert QtWidgets.QApplication.activeModalWidget() is None
    finally:
        timer.cancel()
        signal.signal(signal.SIGINT, before)


# ---- window positions --------------------------------------------------------


class Remembered:
    """A window-position strategy that keeps the values in a dict, as settings would
    between runs."""

    def __init__(self):
        self.stored = {}

    def ExtractCategory(self, form):
        return form.Name

    def LongValue(self, category, key, value=None):
        if value is None:
            return self.stored[(category, key)]
        self.stored[(category, key)] = value

    IntegerValue = LongValue

    def CheckInteger(self, category, key):
        return (category, key) in self.stored


@pytest.fixture
def remembered(app):
    component = ra_riz.clsComponent()
    before = component.sAppTitle
    component.sAppTitle = "Python Qt host"
    strategy = Remembered()
    ra_riz.clsMix().Strategy = strategy
    yield strategy
    ra_riz.clsMix().Strategy = None
    component.sAppTitle = before


def shown(widget, app):
    widget.show()
    for _ in range(5):
        app.processEvents()


def test_a_window_restored_before_show_comes_back_at_its_saved_size(app, remembered):
    import ra_riz.qt
    mix = ra_riz.clsMix()
    first = QtWidgets.QWidget()
    first.setObjectName("frmPoints")
    first.resize(420, 260)
    first.move(40, 30)
    shown(first, app)
    saved = first.frameGeometry()
    assert saved.size() != first.size(), "the platform gives windows a frame"
    mix.fSaveFormPos(ra_riz.qt.form_for(first))
    first.close()
    for run in range(5):  # each run a new window, restored before it is shown
        window = QtWidgets.QWidget()
        window.setObjectName("frmPoints")
        mix.fLoadFormPos(ra_riz.qt.form_for(window))
        shown(window, app)
        assert window.frameGeometry().size() == saved.size(), f"run {run}"
        assert window.frameGeometry().topLeft() == saved.topLeft(), f"run {run}"
        mix.fSaveFormPos(ra_riz.qt.form_for(window))
        window.close()


def test_a_first_launch_keeps_the_natural_size_on_the_screen(app, remembered):
    # Nothing stored: the window is placed at the screen's corner, title bar and
    # all, at the size its layout asks for; what is saved is that frame, not a
    # frame read before the window was framed.
    import ra_riz.qt
    mix = ra_riz.clsMix()
    window = QtWidgets.QWidget()
    window.setObjectName("frmFirst")
    layout = QtWidgets.QVBoxLayout(window)
    layout.addWidget(QtWidgets.QLabel("A label wide enough to give the window a size"))
    natural = window.sizeHint()
    mix.fLoadFormPos(ra_riz.qt.form_for(window))
    shown(window, app)
    area = app.primaryScreen().availableGeometry()
    assert window.frameGeometry().top() >= area.top()
    assert window.frameGeometry().left() >= area.left()
    assert window.size() == natural
    mix.fSaveFormPos(ra_riz.qt.form_for(window))
    twips = 1440 / app.primaryScreen().logicalDotsPerInchX()
    assert remembered.stored[("frmFirst", "Width")] == round(window.frameGeometry().width() * twips)
    window.close()


def test_a_deleted_widget_is_error_424(app, remembered):
    import ra_riz.qt
    sip = importlib.import_module(BINDING + ".sip")
    window = QtWidgets.QWidget()
    form = ra_riz.qt.form_for(window)
    sip.delete(window)
    with pytest.raises(ra_riz.Error) as caught:
        ra_riz.clsMix().fSaveFormPos(form)
    assert caught.value.number == 424
