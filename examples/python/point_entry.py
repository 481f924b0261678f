#!/usr/bin/python3
"""point_entry: a PyQt6 host of ra_riz.

Survey points are typed into a small form: a point number, Y and X (easting and
northing, metres) and the station to measure from. The library checks the typed
numbers (its own message box on a bad one), asks before a point is overwritten,
gives the bearing in degrees-minutes-seconds and in gon and the distance, and
keeps the window where the user left it.

    PYTHONPATH=build/python python3 examples/python/point_entry.py
    QT_QPA_PLATFORM=offscreen ... point_entry.py --self-test

--self-test fills the form itself, answers the boxes, checks what the form shows
and that the window comes back where it was, and exits 0 (1 with the mismatches).
"""
import os
import re
import sys
import tempfile

from PyQt6 import QtCore, QtWidgets

import ra_riz
import ra_riz.qt

TITLE = "Point entry"
KOORDSYS_GEOD = 1  # survey bearings: from +X (north) turning toward +Y (east)
NOT_A_NUMBER = 1  # the library's failure code for text that is no number


class PointEntry(QtWidgets.QWidget):
    def __init__(self):
        super().__init__()
        self.mix = ra_riz.clsMix()  # the thread's implicit instance
        self.form = ra_riz.qt.form_for(self)  # the library's Form for this window
        self.points = {}  # number -> (y, x)
        self._restored = False
        self.setObjectName("frmPointEntry")
        self.setWindowTitle(TITLE)

        self.number = QtWidgets.QLineEdit()
        self.y = QtWidgets.QLineEdit()
        self.x = QtWidgets.QLineEdit()
        self.station = QtWidgets.QComboBox()
        add = QtWidgets.QPushButton("Add")
        add.clicked.connect(self.add_point)
        self.distance = QtWidgets.QLabel()
        self.dms = QtWidgets.QLabel()
        self.gon = QtWidgets.QLabel()
        self.last = None  # the point entered last, whose leg is shown
        self.station.currentIndexChanged.connect(self.show_leg)

        layout = QtWidgets.QFormLayout(self)
        layout.addRow("Point number", self.number)
        layout.addRow("Y (m)", self.y)
        layout.addRow("X (m)", self.x)
        layout.addRow(add)
        layout.addRow("From station", self.station)
        layout.addRow("Distance", self.distance)
        layout.addRow("Bearing", self.dms)
        layout.addRow("Bearing (gon)", self.gon)

    # The position is restored once, when the window first shows, and saved when it
    # closes; the settings key is the form's Name under the application title. A
    # store that refuses (a folder others may write, a full disk) costs only the
    # position: an exception must not leave a Qt event handler.
    def showEvent(self, event):
        if not self._restored:
            self._restored = True
            self._keep_position(self.mix.fLoadFormPos)
        super().showEvent(event)

    def closeEvent(self, event):
        self._keep_position(self.mix.fSaveFormPos)
        super().closeEvent(event)

    def _keep_position(self, member):
        try:
            member(self.form)
        except ra_riz.Error as e:
            print(f"point_entry: window position not kept: {e.description}", file=sys.stderr)

    def coordinate(self, edit):
        """The metres typed in edit, or None after the library's message."""
        typed = edit.text()
        # The user's decimal separator (a comma under a Hungarian locale) to a point.
        text = self.mix.fstrUseDotDecimal(typed.strip())
        if re.fullmatch(r"-?\d+(\.\d+)?", text):
            return float(text)
        # The library's typed-number checks are for whole numbers; for metres it
        # still gives its message, in the user's language, captioned with the text.
        self.mix.fValueErrorText(NOT_A_NUMBER, typed)
        return None

    def add_point(self):
        """Adds (or overwrites) the typed point; False when it was refused."""
        ok = ra_riz.Ref(False)
        # 1 to 99999; a bad number gets the library's box and beep.
        number = self.mix.fStr2Long(ok, self.number.text(), 1, 99999, True)
        if not ok.value:
            return False
        y = self.coordinate(self.y)
        x = self.coordinate(self.x) if y is not None else None
        if x is None:
            return False
        known = self.points.get(number)
        if known is not None and known != (y, x):
            if not self.mix.fAreYouSure(f"Point {number} exists. Overwrite?", TITLE, False):
                return False
        self.points[number] = (y, x)
        if known is None:
            self.station.addItem(str(number), number)
        self.last = number
        self.show_leg()
        return True

    def show_leg(self):
        station = self.station.currentData()
        if station is None or self.last is None or station == self.last:
            for label in (self.distance, self.dms, self.gon):
                label.clear()
            return
        (ys, xs), (yd, xd) = self.points[station], self.points[self.last]
        rad, dist = ra_riz.Ref(None), ra_riz.Ref(None)
        self.mix.fGetAngle_Dist(ys, xs, yd, xd, KOORDSYS_GEOD, rad, dist)
        if dist.value is None:  # the same place: no bearing
            self.distance.setText("0.000 m")
            self.dms.clear()
            self.gon.clear()
            return
        self.distance.setText(f"{station} → {self.last}: {dist.value:.3f} m")
        self.dms.setText(self.mix.fvRadFok(rad.value, True))
        self.gon.setText(self.mix.fvRad400(rad.value, True))

    def type(self, number, y, x):
        """Fills the fields as a user would and presses Add."""
        self.number.setText(number)
        self.y.setText(y)
        self.x.setText(x)
        return self.add_point()


# ---- the self-test ------------------------------------------------------------------

# Typed point, Y, X, the button that answers the box the entry brings (None: no box),
# whether the point is taken, and what the form then shows.
LEG_653 = ("652 → 653: 75.680 m", "36° 40' 23.01\"", "40g 74c 78.42cc")
LEG_653_MOVED = ("652 → 653: 127.805 m", "72° 30' 53.75\"", "80g 57c 21.46cc")
ENTRIES = [
    ("12a", "1", "2", "OK", False, ("", "", "")),  # the last character is no digit
    ("652", "652310.00", "238150.00", None, True, ("", "", "")),  # the first: the station
    ("653", "652355,2x", "238210.70", "OK", False, ("", "", "")),  # Y is no number
    ("653", "652355.20", "238210.70", None, True, LEG_653),
    ("653", "652355.20", "238210.70", None, True, LEG_653),  # the same again: no question
    ("653", "652431.90", "238188.40", "No", False, LEG_653),  # overwrite? no
    ("653", "652431.90", "238188.40", "Yes", True, LEG_653_MOVED),
]


class BoxAnswerer:
    """Answers the library's modal boxes while a call waits on them."""

    def __init__(self):
        self.button = None  # the button to press; None: no box is expected
        self.seen = []      # (caption, text) of each box met
        self.timer = QtCore.QTimer()
        self.timer.setInterval(20)  # runs only inside a box's own event loop
        self.timer.timeout.connect(self._look)
        self.timer.start()

    def _look(self):
        box = QtWidgets.QApplication.activeModalWidget()
        if box is None:
            return
        text = box.text() if isinstance(box, QtWidgets.QMessageBox) else ""
        self.seen.append((box.windowTitle(), text))
        buttons = {b.text().replace("&", ""): b for b in box.findChildren(QtWidgets.QPushButton)}
        if isinstance(box, QtWidgets.QMessageBox):
            # Qt's own buttons by their role: their captions follow the language.
            for button in box.buttons():
                role = box.standardButton(button)
                for name in ("Yes", "No", "Ok"):
                    if role == getattr(QtWidgets.QMessageBox.StandardButton, name):
                        buttons[name.upper() if name == "Ok" else name] = button
        if self.button in buttons:
            buttons[self.button].click()
        else:  # unexpected: closed, so that the test goes on and reports it
            box.reject()


def self_test(app):
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    answerer = BoxAnswerer()
    window = PointEntry()
    window.show()
    for number, y, x, button, taken, shown in ENTRIES:
        entry = f"{number} {y} {x}"
        answerer.button, answerer.seen = button, []
        check(window.type(number, y, x) == taken, f"{entry}: taken should be {taken}")
        check(len(answerer.seen) == (button is not None),
              f"{entry}: boxes met {answerer.seen}, expected one only when answered {button}")
        got = (window.distance.text(), window.dms.text(), window.gon.text())
        check(got == shown, f"{entry}: the form shows {got}, expected {shown}")
        if button == "OK" and answerer.seen:  # a refusal is captioned with the rejected text
            caption, text = answerer.seen[0]
            check(caption in (number, y) and text, f"{entry}: refused with {answerer.seen[0]}")
    answerer.button = None

    # The position: left somewhere, saved on close, and a new window comes back there.
    window.move(140, 90)
    window.resize(420, 330)
    app.processEvents()
    left_at = window.frameGeometry()
    window.close()
    again = PointEntry()
    again.show()
    app.processEvents()
    check(again.frameGeometry() == left_at,
          f"the window came back at {again.frameGeometry()}, was left at {left_at}")
    again.close()

    for failure in failures:
        print(f"point_entry: FAILED: {failure}", file=sys.stderr)
    return 1 if failures else 0


def main():
    self_testing = "--self-test" in sys.argv[1:]
    scratch = None
    if self_testing:
        # A self-test keeps its window position out of the user's own settings.
        scratch = tempfile.TemporaryDirectory(prefix="point_entry-")
        os.environ["RA_RIZ_SETTINGS"] = os.path.join(scratch.name, "settings.sqlite3")
    app = QtWidgets.QApplication(sys.argv)
    try:
        ra_riz.use_qt()  # the library's boxes as Qt windows of this application
    except ra_riz.Error as e:
        print(f"point_entry: {e.description}", file=sys.stderr)
        return 1
    # Settings are kept under the application title; without one nothing is saved.
    ra_riz.clsComponent().sAppTitle = "point_entry"
    try:
        if self_testing:
            return self_test(app)
        window = PointEntry()
        window.show()
        return app.exec()
    finally:
        if scratch is not None:
            scratch.cleanup()


if __name__ == "__main__":
    sys.exit(main())
