"""The example QGIS plugin in a real QGIS process (Debian's python3-qgis) on the
offscreen platform: the traverse it computes, and the library's check-all box as a
Qt 5 window of QGIS's own application, answered from a Qt timer."""
import os
import pathlib
import re
import shutil
import sys

import pytest

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
if os.environ.get("RA_RIZ_REQUIRE_QGIS") != "1":
    pytest.importorskip("qgis.core", reason="python3-qgis is not installed")

from qgis.core import (QgsApplication, QgsCoordinateReferenceSystem, QgsFeature,  # noqa: E402
                       QgsGeometry, QgsPointXY, QgsProject, QgsVectorLayer)
from qgis.PyQt import QtCore, QtWidgets  # noqa: E402

import ra_riz  # noqa: E402
from dos_traverse import plugin, traverse  # noqa: E402

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "qgis"
SAMPLE = EXAMPLE / "sample-852.txt"

# Worked by hand: N 80 m; 100g (east) 60 m; 150g (south-east) 20 m each way,
# 28.28427 = 20 * sqrt(2) to the file's 5 decimals; -126°52'11.63" (233°07'48.37",
# the 3-4-5 triangle's angle) 100 m back to the start.
WORKED = [("Kő-1", 650000.000, 240000.000), ("Kő-2", 650000.000, 240080.000),
          ("Szőlő-3", 650060.000, 240080.000), ("Ürge-4", 650080.000, 240060.000),
          ("Kő-1", 650000.000, 240000.000)]
MM = 0.001


@pytest.fixture(scope="module")
def qgis():
    app = QgsApplication([], True)
    app.initQgis()
    project = QgsProject.instance()
    project.setCrs(QgsCoordinateReferenceSystem("EPSG:23700"))  # HD72 / EOV
    ra_riz.use_qt()
    yield app
    project.clear()


@pytest.fixture
def layer(qgis):
    layer = QgsVectorLayer("Point?crs=EPSG:23700&field=name:string(40)", "Pontok", "memory")
    QgsProject.instance().addMapLayer(layer)
    yield layer
    QgsProject.instance().removeMapLayer(layer.id())


def points(layer):
    return sorted((f["name"], round(f.geometry().asPoint().x(), 3),
                   round(f.geometry().asPoint().y(), 3)) for f in layer.getFeatures())


def put(layer, name, east, north):
    feature = QgsFeature(layer.fields())
    feature["name"] = name
    feature.setGeometry(QgsGeometry.fromPointXY(QgsPointXY(east, north)))
    assert layer.dataProvider().addFeatures([feature])[0]


def answer_boxes(*answers):
    """Answers the library's modal boxes in turn from a Qt timer, each answer a
    (button caption, tick "Same for all") or "escape"; returns what each box showed."""
    seen, queue = [], list(answers)

    def look():
        box = QtWidgets.QApplication.activeModalWidget()
        if box is None:
            return QtCore.QTimer.singleShot(10, look)
        tick = box.findChild(QtWidgets.QCheckBox)
        seen.append((box.windowTitle(), box.findChildren(QtWidgets.QLabel)[0].text().strip(),
                     tick.text() if tick else None, type(box).__module__.split(".")[0]))
        answer = queue.pop(0)
        if answer == "escape":
            QtWidgets.QApplication.sendEvent(box, _escape())
        else:
            caption, same_for_all = answer
            if same_for_all:
                tick.click()
            next(b for b in box.findChildren(QtWidgets.QPushButton) if b.text() == caption).click()
        if queue:
            QtCore.QTimer.singleShot(10, look)
    QtCore.QTimer.singleShot(10, look)
    return seen


def _escape():
    from qgis.PyQt import QtGui
    return QtGui.QKeyEvent(QtCore.QEvent.KeyPress, QtCore.Qt.Key_Escape, QtCore.Qt.NoModifier)


def test_the_dos_file_gives_the_hand_worked_coordinates():
    stations = traverse.read_traverse(SAMPLE.read_bytes())
    assert [s.name for s in stations] == [w[0] for w in WORKED]
    for station, (_, east, north) in zip(stations, WORKED):
        assert station.east == pytest.approx(east, abs=MM)
        assert station.north == pytest.approx(north, abs=MM)
    d_east, d_north = traverse.misclosure(stations)
    assert abs(d_east) < MM and abs(d_north) < MM


@pytest.mark.parametrize("line,says", [
    (b"Ko-2  0\xf860'00\"  80.0", "line 2: bearing"),     # 60 minutes
    (b"Ko-2  100gon  80.0", "line 2: bearing"),
    (b"Ko-2  100g  -5", "line 2: distance '-5' is negative"),
    (b"Ko-2  100g", "line 2: expected NAME and two values"),
    (b"Ko-2  100g  8O.0", "line 2: distance '8O.0' is not a number"),
])
def test_a_line_it_cannot_read_is_named(line, says):
    with pytest.raises(traverse.TraverseError, match=re.escape(says)):
        traverse.read_traverse(b"Ko-1 0 0\r\n" + line + b"\r\n")


def test_the_check_all_box_is_a_qt5_window_and_same_for_all_asks_once(layer):
    put(layer, "Kő-2", 1.0, 1.0)
    put(layer, "Szőlő-3", 2.0, 2.0)
    seen = answer_boxes(("Overwrite", True))
    counts = traverse.add_to_layer(layer, traverse.read_traverse(SAMPLE.read_bytes()))
    assert len(seen) == 1
    title, prompt, tick, binding = seen[0]
    assert (title, tick, binding) == (traverse.TITLE, "Same for all", "PyQt5")
    assert prompt == 'Point "Kő-2" already exists in Pontok. Overwrite?'
    assert counts == (2, 2, 0)  # Kő-1 and Ürge-4 new; the closing Kő-1 is not added twice
    assert points(layer) == sorted((n, e, no) for n, e, no in WORKED[:4])
    with open("/proc/self/maps") as maps:  # QGIS's Qt 5 and no second Qt
        assert set(re.findall(r"/libQt(\d)Core\.so", maps.read())) == {"5"}


def test_the_question_box_is_a_qt5_message_box_of_qgis(qgis):
    seen = []

    def answer():
        box = QtWidgets.QApplication.activeModalWidget()
        if box is None:
            return QtCore.QTimer.singleShot(10, answer)
        seen.append((type(box).__name__, box.text()))
        box.button(QtWidgets.QMessageBox.Yes).click()
    QtCore.QTimer.singleShot(10, answer)
    assert ra_riz.clsMix().fAreYouSure("Close the traverse?", traverse.TITLE, False) is True
    assert seen == [("QMessageBox", "Close the traverse?")]


def test_keep_for_one_point_asks_again_for_the_next(layer):
    put(layer, "Kő-2", 1.0, 1.0)
    put(layer, "Szőlő-3", 2.0, 2.0)
    seen = answer_boxes(("Keep", False), ("Overwrite", False))
    counts = traverse.add_to_layer(layer, traverse.read_traverse(SAMPLE.read_bytes()))
    assert [s[1].split('"')[1] for s in seen] == ["Kő-2", "Szőlő-3"]
    assert counts == (2, 1, 1)
    assert ("Kő-2", 1.0, 1.0) in points(layer) and ("Szőlő-3", 650060.0, 240080.0) in points(layer)


def test_escape_cancels_and_leaves_the_layer_as_it_was(layer):
    put(layer, "Szőlő-3", 2.0, 2.0)
    before = points(layer)
    seen = answer_boxes("escape")
    assert traverse.add_to_layer(layer, traverse.read_traverse(SAMPLE.read_bytes())) is None
    assert len(seen) == 1 and points(layer) == before


class Iface:
    """What the plugin uses of QGIS's interface, without QGIS's main window."""

    def __init__(self):
        self.window = QtWidgets.QMainWindow()
        self.messages = []

    def mainWindow(self):
        return self.window

    def messageBar(self):
        return self

    def pushMessage(self, title, text, level):
        self.messages.append(text)


def test_the_plugin_remembers_its_folder_and_window_and_makes_a_layer(qgis, tmp_path):
    folder = tmp_path / "mérések"
    folder.mkdir()
    (folder / "kobanya.pol").write_bytes(SAMPLE.read_bytes())
    iface = Iface()
    dos = plugin.DosTraversePlugin(iface)

    def fill(where):
        def act():
            dialog = QtWidgets.QApplication.activeModalWidget()
            if dialog is None:
                return QtCore.QTimer.singleShot(10, act)
            where.append((dialog.folder, dialog.pos()))
            dialog.move(120, 90)
            dialog.path.setText(str(folder / "kobanya.pol"))
            dialog.folder = str(folder)
            dialog.accept()
        QtCore.QTimer.singleShot(10, act)

    first, second = [], []
    fill(first)
    dos.run()
    # The closing station is the start again: one point, and the misclosure.
    assert iface.messages[-1].startswith("4 added, 0 overwritten, 0 kept in Traverse points")
    assert "misclosure dE 0.000 m, dN 0.000 m" in iface.messages[-1]
    made = QgsProject.instance().mapLayersByName(plugin.NEW_LAYER)
    assert len(made) == 1 and points(made[0]) == sorted(WORKED[:4])

    # Again into the layer it made: every point is there, one "Keep" for all.
    fill(second)
    seen = answer_boxes(("Keep", True))
    dos.run()
    assert second[0][0] == str(folder)  # the last folder, from the library's settings
    assert (second[0][1].x(), second[0][1].y()) == (120, 90)  # and where the window was
    assert len(seen) == 1 and iface.messages[-1].startswith("0 added, 0 overwritten, 4 kept")
    QgsProject.instance().removeMapLayer(made[0].id())


def test_a_question_that_raises_or_closes_the_project_loses_nothing(layer):
    # What a host's own ask may do: raise, or drop the layer's features itself.
    put(layer, "Szőlő-3", 2.0, 2.0)
    before = points(layer)

    def raising(name, layer_name):
        raise RuntimeError("the host gave up")
    with pytest.raises(RuntimeError):
        traverse.add_to_layer(layer, traverse.read_traverse(SAMPLE.read_bytes()), ask=raising)
    assert points(layer) == before

    def emptying(name, layer_name):
        layer.dataProvider().truncate()
        return traverse.OVERWRITE
    counts = traverse.add_to_layer(layer, traverse.read_traverse(SAMPLE.read_bytes()),
                                   ask=emptying)
    # The point asked about went while asking: it is added, not moved into nothing.
    assert counts == (4, 0, 0) and points(layer) == sorted(WORKED[:4])


class MenuIface(Iface):
    """The interface with the menu calls a plugin's initGui and unload make."""

    def __init__(self):
        super().__init__()
        self.menus = {}

    def addPluginToVectorMenu(self, menu, action):
        self.menus.setdefault(menu, []).append(action)

    def removePluginVectorMenu(self, menu, action):
        self.menus[menu].remove(action)


@pytest.fixture
def profile_plugin(tmp_path):
    """The plugin copied into a QGIS profile's plugin folder, as its README installs
    it, and QGIS's plugin machinery pointed there; the plugin's modules as the other
    tests imported them are set aside meanwhile, so that QGIS imports the copy."""
    import qgis.utils
    plugins = tmp_path / "profiles" / "default" / "python" / "plugins"
    shutil.copytree(EXAMPLE / "dos_traverse", plugins / "dos_traverse")
    aside = {name: sys.modules.pop(name) for name in list(sys.modules)
             if name == "dos_traverse" or name.startswith("dos_traverse.")}
    saved = (qgis.utils.iface, list(qgis.utils.plugin_paths))
    iface = MenuIface()
    qgis.utils.iface = iface
    qgis.utils.plugin_paths[:] = [str(plugins)]
    sys.path.insert(0, str(plugins))  # as QGIS puts each plugin folder on the path
    yield qgis.utils, iface, plugins
    sys.path.remove(str(plugins))
    qgis.utils.unloadPlugin("dos_traverse")
    for name in [n for n in sys.modules if n == "dos_traverse" or n.startswith("dos_traverse.")]:
        del sys.modules[name]
    sys.modules.update(aside)
    qgis.utils.iface, qgis.utils.plugin_paths[:] = saved
    iface.window.deleteLater()  # with the plugin's dialog, while the application runs
    QtCore.QCoreApplication.sendPostedEvents(None, QtCore.QEvent.DeferredDelete)


def test_qgis_loads_the_installed_plugin_and_its_menu_entry_calls_the_library(
        qgis, profile_plugin, tmp_path):
    utils, iface, plugins = profile_plugin
    (tmp_path / "kobanya.pol").write_bytes(SAMPLE.read_bytes())
    utils.updateAvailablePlugins()
    assert "dos_traverse" in utils.available_plugins
    assert utils.pluginMetadata("dos_traverse", "name") == "Traverse from a DOS point list"
    assert utils.loadPlugin("dos_traverse") and utils.startPlugin("dos_traverse")
    assert pathlib.Path(sys.modules["dos_traverse"].__file__).parent == plugins / "dos_traverse"
    [action] = iface.menus["&DOS traverse"]

    def fill(layer=None):
        dialog = QtWidgets.QApplication.activeModalWidget()
        if dialog is None:
            return QtCore.QTimer.singleShot(10, lambda: fill(layer))
        dialog.path.setText(str(tmp_path / "kobanya.pol"))
        dialog.layers.setLayer(layer)
        dialog.accept()

    # Picked from the menu twice: into a new layer, then into that layer again,
    # where the library's check-all box asks once, "Keep" with "Same for all".
    QtCore.QTimer.singleShot(10, fill)
    action.trigger()
    assert iface.messages[-1].startswith("4 added, 0 overwritten, 0 kept in Traverse points")
    [made] = QgsProject.instance().mapLayersByName(sys.modules["dos_traverse.plugin"].NEW_LAYER)
    assert points(made) == sorted(WORKED[:4])
    QtCore.QTimer.singleShot(10, lambda: fill(made))
    seen = answer_boxes(("Keep", True))
    action.trigger()
    QgsProject.instance().removeMapLayer(made.id())
    assert iface.messages[-1].startswith("0 added, 0 overwritten, 4 kept in Traverse points")
    title = sys.modules["dos_traverse.traverse"].TITLE
    assert [(s[0], s[2], s[3]) for s in seen] == [(title, "Same for all", "PyQt5")]
    assert utils.unloadPlugin("dos_traverse")
    assert iface.menus["&DOS traverse"] == []
