"""ra_riz.use_qt() in hosts of each Qt: the backend of the host's own Qt, never a
second Qt, and a clear ra_riz.Error when it cannot. Each case runs in a process of
its own, as a process holds one Qt."""
import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import textwrap

import pytest

BINDINGS = [b for b in ("PyQt6", "PyQt5") if importlib.util.find_spec(b) is not None]


def run(*parts):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    code = "\n".join(textwrap.dedent(part) for part in parts)
    done = subprocess.run([sys.executable, "-c", code], env=env,
                          capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    return done.stdout.strip()


LOADED = """
import re
def loaded():
    with open("/proc/self/maps") as maps:
        return sorted({int(m) for m in re.findall(r"/libQt(\\d)Core\\.so", maps.read())})
"""


def has_backend(binding):
    major = binding[-1]
    import ra_riz
    return os.path.exists(os.path.join(os.path.dirname(ra_riz.__file__),
                                       "_qt%s%s" % (major, importlib.machinery.EXTENSION_SUFFIXES[0])))


@pytest.mark.parametrize("binding", BINDINGS)
def test_the_box_is_a_window_of_the_hosts_qt_and_no_other_qt_loads(binding):
    if not has_backend(binding):
        pytest.skip("ra_riz was built without this Qt's backend")
    out = run(LOADED, f"""
        from {binding} import QtCore, QtWidgets
        import ra_riz
        app = QtWidgets.QApplication([])
        ra_riz.use_qt()
        seen = []
        def answer():
            box = QtWidgets.QApplication.activeModalWidget()
            if box is None:
                return QtCore.QTimer.singleShot(20, answer)
            seen.append(type(box).__name__)
            box.button(QtWidgets.QMessageBox.StandardButton.Yes).click()
        QtCore.QTimer.singleShot(20, answer)
        print(ra_riz.clsMix().fAreYouSure("Overwrite?", "Import", False), seen, loaded())
    """)
    assert out == f"True ['QMessageBox'] [{binding[-1]}]"


# What a host may have done before use_qt(): (code, what the error says).
REFUSED = [
    ("pass", "No Qt is running"),
    ("from {b} import QtGui\napp = QtGui.QGuiApplication([])", "not a QApplication"),
    ("from {b} import QtCore", "no QApplication"),
]


@pytest.mark.parametrize("binding", BINDINGS)
@pytest.mark.parametrize("before,says", REFUSED)
def test_without_an_application_it_says_what_to_do(binding, before, says):
    if not has_backend(binding) and before != "pass":
        pytest.skip("ra_riz was built without this Qt's backend")
    out = run(LOADED, before.format(b=binding), """
import ra_riz
try:
    ra_riz.use_qt()
except ra_riz.Error as error:
    print(error.number, error.source, "|", error, "|", loaded())
""")
    number_source, message, qt = out.split(" | ")
    assert number_source == "429 ra_riz.use_qt"
    assert says in message
    assert "use_qt" in message or "QApplication" in message
    assert qt == ("[]" if before == "pass" else f"[{binding[-1]}]")


@pytest.mark.parametrize("binding", BINDINGS)
def test_a_qt_without_its_backend_is_refused_before_anything_loads(binding):
    # The backend's module hidden, as in an install without python3-ra-riz-qt5.
    out = run(LOADED, f"""
        import sys
        class Hide:
            def find_spec(self, name, path=None, target=None):
                if name == "ra_riz._qt{binding[-1]}":
                    raise ImportError(name)
        sys.meta_path.insert(0, Hide())
        from {binding} import QtWidgets
        import ra_riz
        app = QtWidgets.QApplication([])
        try:
            ra_riz.use_qt()
        except ra_riz.Error as error:
            print(str(error).startswith("This ra_riz has no Qt {binding[-1]} backend"), loaded())
    """)
    assert out == f"True [{binding[-1]}]"


@pytest.mark.skipif("PyQt5" not in BINDINGS, reason="PyQt5 is not installed")
def test_the_qt_tests_pass_in_a_pyqt5_host_too():
    # test_qt.py's boxes, threads and window positions, with PyQt5 in a process of
    # its own (this one may hold PyQt6 already).
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", RA_RIZ_TEST_QT="PyQt5")
    here = os.path.dirname(os.path.abspath(__file__))
    done = subprocess.run([sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider",
                           "-rs", os.path.join(here, "test_qt.py")],
                          env=env, capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stdout + done.stderr
    assert " skipped" not in done.stdout, done.stdout
