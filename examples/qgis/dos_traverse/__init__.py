"""Traverse from a DOS point list: a QGIS plugin built on ra_riz."""


def classFactory(iface):  # QGIS calls this to load the plugin
    from .plugin import DosTraversePlugin
    return DosTraversePlugin(iface)
