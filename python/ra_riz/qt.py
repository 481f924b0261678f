"""Qt widgets as the library's forms, for PyQt6 (or PyQt5), as C++ hosts have
ra_riz::qt::formFor:

    mix.fLoadFormPos(ra_riz.qt.form_for(window))   # before or after show()
    mix.fSaveFormPos(ra_riz.qt.form_for(window))

Left, Top, Width and Height are twips of the outer window, frame included, as the
library keeps them. Before a window is first shown its frame is not known yet (the
window system adds it on show), so a size restored then is applied to the inside
at once and made right, frame and all, once the window shows its frame: restoring
before show() brings the window back at the size it was saved with, not a frame
larger on every run. Name is the widget's objectName; WindowState is 0 normal,
1 minimized, 2 maximized; BorderStyle is 2 for a resizable window, 1 for a fixed
one; "Unload" closes it. Once the widget is deleted, every member raises error 424.
"""
import importlib as _importlib
import sys as _sys

from . import Error as _Error
from . import Form as _Form

__all__ = ["form_for"]

_OBJECT_REQUIRED = 424


def _binding(widget):
    """The PyQt of widget's own class (qgis.PyQt's widgets are PyQt5's), else the
    one already imported: never a second Qt in the process."""
    for cls in type(widget).__mro__:
        name = cls.__module__.split(".")[0]
        if name in ("PyQt6", "PyQt5"):
            break
    else:
        name = next((n for n in ("PyQt6", "PyQt5") if n + ".QtWidgets" in _sys.modules), "PyQt6")
    return (_importlib.import_module(name + ".QtCore"),
            _importlib.import_module(name + ".QtGui"))


def _enum(scope, type_name, member):
    # PyQt6 scopes every enum member by its type; PyQt5 also puts it beside the type.
    try:
        return getattr(getattr(scope, type_name), member)
    except AttributeError:
        return getattr(scope, member)


class _WidgetForm(_Form):
    StartUpPosition = 0  # manual: kept by the adapter, as the C++ one keeps it
    KeyPreview = False

    def __init__(self, widget):
        self._qt_core, self._qt_gui = _binding(widget)
        self._widget = widget
        # The outer size asked for before the frame was known, in pixels.
        self._pending = None
        self._watcher = None

    # ---- the widget ----

    def _alive(self):
        try:
            self._widget.objectName()
        except RuntimeError:  # the C++ widget is gone
            raise _Error(_OBJECT_REQUIRED, source="ra_riz.qt") from None
        return self._widget

    def _twips_per_pixel(self):
        # The library's Qt screen service measures the same way.
        screen = self._qt_gui.QGuiApplication.primaryScreen()
        return 1440 / screen.logicalDotsPerInchX(), 1440 / screen.logicalDotsPerInchY()

    def _frame_extra(self):
        widget = self._alive()
        outer = widget.frameGeometry()
        return outer.width() - widget.width(), outer.height() - widget.height()

    def _resize_outer(self, width, height):
        widget = self._alive()
        extra_w, extra_h = self._frame_extra()
        if extra_w == 0 and extra_h == 0:
            # No frame yet: shown later, the window system adds it around this size.
            self._pending = (width, height)
            self._watch()
        widget.resize(width - extra_w, height - extra_h)

    def _watch(self):
        if self._watcher is not None:
            return
        core = self._qt_core
        form = self
        show, move, resize = (_enum(core.QEvent, "Type", "Show"),
                              _enum(core.QEvent, "Type", "Move"),
                              _enum(core.QEvent, "Type", "Resize"))

        class Watcher(core.QObject):
            def eventFilter(self, watched, event):
                if event.type() in (show, move, resize):
                    form._frame_appeared()
                return False

        self._watcher = Watcher()
        self._widget.installEventFilter(self._watcher)

    def _frame_appeared(self):
        if self._pending is None:
            return
        extra_w, extra_h = self._frame_extra()
        if extra_w == 0 and extra_h == 0:
            return  # not yet (or a window system without frames: nothing to correct)
        width, height = self._pending
        self._pending = None
        self._widget.resize(width - extra_w, height - extra_h)

    # ---- the members the library reads and writes ----

    @property
    def Name(self):
        return self._alive().objectName()

    @Name.setter
    def Name(self, value):
        self._alive().setObjectName(value)

    @property
    def Left(self):
        return self._alive().frameGeometry().x() * self._twips_per_pixel()[0]

    @Left.setter
    def Left(self, twips):
        widget = self._alive()
        widget.move(round(twips / self._twips_per_pixel()[0]), widget.frameGeometry().y())

    @property
    def Top(self):
        return self._alive().frameGeometry().y() * self._twips_per_pixel()[1]

    @Top.setter
    def Top(self, twips):
        widget = self._alive()
        widget.move(widget.frameGeometry().x(), round(twips / self._twips_per_pixel()[1]))

    @property
    def Width(self):
        if self._pending is not None:
            return self._pending[0] * self._twips_per_pixel()[0]
        return self._alive().frameGeometry().width() * self._twips_per_pixel()[0]

    @Width.setter
    def Width(self, twips):
        height = self._pending[1] if self._pending else self._alive().frameGeometry().height()
        self._resize_outer(round(twips / self._twips_per_pixel()[0]), height)

    @property
    def Height(self):
        if self._pending is not None:
            return self._pending[1] * self._twips_per_pixel()[1]
        return self._alive().frameGeometry().height() * self._twips_per_pixel()[1]

    @Height.setter
    def Height(self, twips):
        width = self._pending[0] if self._pending else self._alive().frameGeometry().width()
        self._resize_outer(width, round(twips / self._twips_per_pixel()[1]))

    @property
    def WindowState(self):
        state = self._alive().windowState()
        qt = self._qt_core.Qt
        if state & _enum(qt, "WindowState", "WindowMinimized"):
            return 1
        if state & (_enum(qt, "WindowState", "WindowMaximized")
                    | _enum(qt, "WindowState", "WindowFullScreen")):
            return 2
        return 0

    @WindowState.setter
    def WindowState(self, value):
        if value not in (0, 1, 2):
            raise _Error(380, "Invalid property value", "ra_riz.qt")
        qt = self._qt_core.Qt
        names = {0: "WindowNoState", 1: "WindowMinimized", 2: "WindowMaximized"}
        self._alive().setWindowState(_enum(qt, "WindowState", names[value]))

    @property
    def BorderStyle(self):
        widget = self._alive()
        return 1 if widget.minimumSize() == widget.maximumSize() else 2

    def Unload(self):
        self._alive().close()


def form_for(widget):
    """The library's Form for a QWidget (a top-level window): what fSaveFormPos,
    fLoadFormPos and fFormSetup take."""
    return _WidgetForm(widget)
