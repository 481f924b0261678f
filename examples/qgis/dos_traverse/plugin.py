"""The QGIS side: a menu entry, a small window to pick the file and the layer, and
the messages. The work itself is in traverse.py."""
import contextlib
import os

from qgis.core import Qgis, QgsMapLayerProxyModel, QgsProject, QgsVectorLayer, QgsWkbTypes
from qgis.gui import QgsMapLayerComboBox
from qgis.PyQt import QtWidgets

import ra_riz
import ra_riz.qt

from . import traverse

APP_TITLE = "QGIS DOS traverse"  # the library's settings live under it
NEW_LAYER = "Traverse points"


@contextlib.contextmanager
def library_settings():
    """The library's settings of this plugin. The application title is per thread
    and shared with anything else in QGIS that uses ra_riz, so it is lent, not kept."""
    component = ra_riz.clsComponent()
    before = component.sAppTitle
    component.sAppTitle = APP_TITLE
    try:
        yield ra_riz.clsMix()
    finally:
        component.sAppTitle = before


def new_point_layer(project):
    layer = QgsVectorLayer("Point?crs=%s&field=name:string(40)" % project.crs().authid(),
                           NEW_LAYER, "memory")
    project.addMapLayer(layer)
    return layer


class TraverseDialog(QtWidgets.QDialog):
    def __init__(self, parent, folder):
        super().__init__(parent)
        self.setObjectName("DosTraverseDialog")  # the key of its saved position
        self.setWindowTitle(traverse.TITLE)
        self.folder = folder
        self.path = QtWidgets.QLineEdit()
        browse = QtWidgets.QPushButton("Browse…")
        browse.clicked.connect(self.browse)
        self.layers = QgsMapLayerComboBox()
        self.layers.setFilters(QgsMapLayerProxyModel.PointLayer)
        self.layers.setAllowEmptyLayer(True)
        self.layers.setAdditionalItems([])
        buttons = QtWidgets.QDialogButtonBox(QtWidgets.QDialogButtonBox.Ok
                                             | QtWidgets.QDialogButtonBox.Cancel)
        buttons.accepted.connect(self.accept)
        buttons.rejected.connect(self.reject)
        row = QtWidgets.QHBoxLayout()
        row.addWidget(self.path)
        row.addWidget(browse)
        form = QtWidgets.QFormLayout(self)
        form.addRow("Traverse file (DOS, code page 852)", row)
        form.addRow("Add to layer (empty: a new layer)", self.layers)
        form.addRow(buttons)

    def browse(self):
        path, _ = QtWidgets.QFileDialog.getOpenFileName(
            self, "Traverse file", self.folder, "Traverse files (*.txt *.pol *.dat);;All files (*)")
        if path:
            self.path.setText(path)
            self.folder = os.path.dirname(path)


class DosTraversePlugin:
    def __init__(self, iface):
        self.iface = iface
        self.action = None

    def initGui(self):
        self.action = QtWidgets.QAction(traverse.TITLE + "…", self.iface.mainWindow())
        self.action.triggered.connect(self.run)
        self.iface.addPluginToVectorMenu("&DOS traverse", self.action)

    def unload(self):
        self.iface.removePluginVectorMenu("&DOS traverse", self.action)

    def run(self):
        ra_riz.use_qt()  # the library's boxes as windows of QGIS's own Qt 5
        with library_settings() as mix:
            folder = mix.fGetSetting("LastFolder") or os.path.expanduser("~")
            dialog = TraverseDialog(self.iface.mainWindow(), folder)
            form = ra_riz.qt.form_for(dialog)
            mix.fLoadFormPos(form, False)
            accepted = dialog.exec_() == QtWidgets.QDialog.Accepted
            mix.fSaveFormPos(form)
            mix.fSaveSetting("LastFolder", dialog.folder)
        if accepted and dialog.path.text():
            self.load(dialog.path.text(), dialog.layers.currentLayer())

    def load(self, path, layer):
        bar = self.iface.messageBar()
        try:
            with open(path, "rb") as file:
                stations = traverse.read_traverse(file.read())
        except (OSError, traverse.TraverseError) as error:
            bar.pushMessage(traverse.TITLE, f"{os.path.basename(path)}: {error}", Qgis.Critical)
            return
        if layer is None or layer.geometryType() != QgsWkbTypes.PointGeometry \
                or layer.fields().indexOf("name") < 0:
            layer = new_point_layer(QgsProject.instance())
        counts = traverse.add_to_layer(layer, stations)
        if counts is None:
            bar.pushMessage(traverse.TITLE, "Cancelled: the layer is unchanged", Qgis.Info)
            return
        text = "%d added, %d overwritten, %d kept in %s" % (counts + (layer.name(),))
        closing = traverse.misclosure(stations)
        if closing:
            # round() + 0.0: a millimetre's rounding shows no "-0.000"
            text += "; misclosure dE %.3f m, dN %.3f m" % tuple(round(d, 3) + 0.0 for d in closing)
        bar.pushMessage(traverse.TITLE, text, Qgis.Success)
