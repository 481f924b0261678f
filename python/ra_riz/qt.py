"""Qt widgets as the library's forms, for PyQt6 (or PyQt5), as C++ hosts have
ra_riz::qt::formFor:

    mix.fLoadFormPos(ra_riz.qt.form_for(window))   # before or after show()
    mix.fSaveFormPos(ra_riz.qt.form_for(window))

Left, Top, Width and Height are twips of the outer window, frame included, as the
library keeps them. Before a window is first shown its frame is not known yet (the
window manager adds it on show), so the frame restored then is kept, read back as
it was set, and applied again, frame and all, once the window shows its frame:
restoring before show() brings the window back at the frame it was saved with, not
a frame larger on every run. Each restore keeps the title bar on the screen's
available area; a side larger than that area keeps the window's natural size. A
window not shown yet is not brought up minimized (nothing would bring it back
without a task bar). Name is the widget's objectName; WindowState is 0 normal,
1 minimized, 2 maximized; BorderStyle is 2 for a resizable window, 1 for a fixed
one; "Unload" closes it. Once the widget is deleted, every member raises error 424.
"""
from __future__ import annotations

import importlib as _importlib
import sys as _sys
from types import ModuleType as _ModuleType
from typing import Any as _Any
from typing import Dict as _Dict
from typing import Optional as _Optional
from typing import Tuple as _Tuple

from . import Error as _Error
from . import Form as _Form

__all__ = ["form_for"]

_OBJECT_REQUIRED = 424
_KEEPER_NAME = "ra_riz_frame_keeper"
# Where no window manager frames a shown window, what is shown is final after this.
_FRAME_WAIT_MS = 1000

# A Qt object of whichever binding: PyQt has no common static type for both.
_Qt = _Any


def _binding(widget: _Qt) -> _Tuple[_ModuleType, _ModuleType]:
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


def _enum(scope: _Qt, type_name: str, member: str) -> _Qt:
    # PyQt6 scopes every enum member by its type; PyQt5 also puts it beside the type.
    try:
        return getattr(getattr(scope, type_name), member)
    except AttributeError:
        return getattr(scope, member)


class _Frame:
    """The frame restored while it is not settled, shared by every form of a widget
    through a child QObject (the widget's keeper)."""

    def __init__(self, widget: _Qt, core: _ModuleType, gui: _ModuleType) -> None:
        self.widget = widget
        self.core = core
        self.gui = gui
        self.wanted: _Optional[_Tuple[int, int, int, int]] = None
        self.applied: _Optional[_Tuple[int, int, int, int]] = None
        resized = widget.testAttribute(_enum(core.Qt, "WidgetAttribute", "WA_Resized"))
        size = widget.size() if resized else widget.sizeHint()
        self.natural = (size.width(), size.height())

    def margins(self) -> _Tuple[int, int, int, int]:
        f = self.widget.frameGeometry()
        g = self.widget.geometry()
        return (g.x() - f.x(), g.y() - f.y(),
                f.x() + f.width() - g.x() - g.width(), f.y() + f.height() - g.y() - g.height())

    def _geometry(self) -> _Tuple[int, int, int, int]:
        g = self.widget.geometry()
        return (g.x(), g.y(), g.width(), g.height())

    def outer(self) -> _Tuple[int, int, int, int]:
        """The frame asked for while not settled, else the window's, never smaller
        than its least size; pixels."""
        if (self.wanted is not None and not self.widget.isVisible()
                and self._geometry() != self.applied):
            self.wanted = None  # moved by the host before it was shown
        if self.wanted is not None:
            return self.wanted
        left, top, right, bottom = self.margins()
        f = self.widget.frameGeometry()
        width, height = f.width(), f.height()
        resized = self.widget.testAttribute(
            _enum(self.core.Qt, "WidgetAttribute", "WA_Resized"))
        if not self.widget.isVisible() and not resized:
            # Not shown nor sized yet: it will show at its natural size, not Qt's default.
            width, height = self.natural[0] + left + right, self.natural[1] + top + bottom
        least = self.widget.minimumSizeHint().expandedTo(self.widget.minimumSize())
        return (f.x(), f.y(), max(width, least.width() + left + right),
                max(height, least.height() + top + bottom))

    def want(self, frame: _Tuple[int, int, int, int]) -> None:
        self.wanted = frame
        self.apply()

    def apply(self) -> None:
        if self.wanted is None:
            return
        x, y, w, h = self.wanted
        left, top, right, bottom = self.margins()
        app = self.gui.QGuiApplication
        screen = app.screenAt(self.core.QPoint(x + w // 2, y + h // 2)) or app.primaryScreen()
        if screen is not None:
            area = screen.availableGeometry()
            if w > area.width():
                w = min(self.natural[0] + left + right, area.width())
            if h > area.height():
                h = min(self.natural[1] + top + bottom, area.height())
            x = max(area.x(), min(x, area.x() + area.width() - w))
            y = max(area.y(), min(y, area.y() + area.height() - h))
        self.widget.setGeometry(x + left, y + top, w - left - right, h - top - bottom)
        self.applied = self._geometry()

    def settle(self) -> None:
        try:
            self.apply()
        except RuntimeError:  # the widget went in the meantime
            pass
        self.wanted = None

    def framed(self) -> bool:
        return bool(self.widget.isVisible() and any(self.margins()))


_keeper_classes: _Dict[str, type] = {}


def _keeper_class(core: _ModuleType) -> type:
    """The QObject that holds a widget's _Frame and watches the widget, one class
    per binding."""
    cls = _keeper_classes.get(core.__name__)
    if cls is not None:
        return cls
    show, move, resize = (_enum(core.QEvent, "Type", "Show"),
                          _enum(core.QEvent, "Type", "Move"),
                          _enum(core.QEvent, "Type", "Resize"))

    class Keeper(core.QObject):  # type: ignore[name-defined,misc]
        def __init__(self, frame: _Frame) -> None:
            super().__init__(frame.widget)
            self.setObjectName(_KEEPER_NAME)
            self.frame = frame
            frame.widget.installEventFilter(self)

        def eventFilter(self, watched: _Qt, event: _Qt) -> bool:
            frame = self.frame
            if frame.wanted is not None and event.type() in (show, move, resize):
                if event.type() == show:
                    core.QTimer.singleShot(_FRAME_WAIT_MS, frame.settle)
                if frame.framed():
                    core.QTimer.singleShot(0, frame.settle)
            return False

    _keeper_classes[core.__name__] = Keeper
    return Keeper


class _WidgetForm(_Form):
    StartUpPosition = 0  # manual: kept by the adapter, as the C++ one keeps it
    KeyPreview = False

    def __init__(self, widget: _Qt) -> None:
        self._qt_core, self._qt_gui = _binding(widget)
        self._widget = widget

    # ---- the widget ----

    def _alive(self) -> _Qt:
        try:
            self._widget.objectName()
        except RuntimeError:  # the C++ widget is gone
            raise _Error(_OBJECT_REQUIRED, source="ra_riz.qt") from None
        return self._widget

    def _frame(self) -> _Frame:
        widget = self._alive()
        keeper = widget.findChild(self._qt_core.QObject, _KEEPER_NAME)
        if keeper is None or not hasattr(keeper, "frame"):
            keeper = _keeper_class(self._qt_core)(_Frame(widget, self._qt_core, self._qt_gui))
        frame: _Frame = keeper.frame
        return frame

    def _twips_per_pixel(self) -> _Tuple[float, float]:
        # The library's Qt screen service measures the same way.
        screen = self._qt_gui.QGuiApplication.primaryScreen()
        return 1440 / screen.logicalDotsPerInchX(), 1440 / screen.logicalDotsPerInchY()

    def _outer(self, index: int) -> float:
        return float(self._frame().outer()[index] * self._twips_per_pixel()[index % 2])

    def _set_outer(self, index: int, twips: float) -> None:
        frame = self._frame()
        outer = list(frame.outer())
        outer[index] = round(twips / self._twips_per_pixel()[index % 2])
        frame.want((outer[0], outer[1], outer[2], outer[3]))

    # ---- the members the library reads and writes ----

    @property
    def Name(self) -> str:
        return str(self._alive().objectName())

    @Name.setter
    def Name(self, value: str) -> None:
        self._alive().setObjectName(value)

    @property
    def Left(self) -> float:
        return self._outer(0)

    @Left.setter
    def Left(self, twips: float) -> None:
        self._set_outer(0, twips)

    @property
    def Top(self) -> float:
        return self._outer(1)

    @Top.setter
    def Top(self, twips: float) -> None:
        self._set_outer(1, twips)

    @property
    def Width(self) -> float:
        return self._outer(2)

    @Width.setter
    def Width(self, twips: float) -> None:
        self._set_outer(2, twips)

    @property
    def Height(self) -> float:
        return self._outer(3)

    @Height.setter
    def Height(self, twips: float) -> None:
        self._set_outer(3, twips)

    @property
    def WindowState(self) -> int:
        state = self._alive().windowState()
        qt = self._qt_core.Qt
        if state & _enum(qt, "WindowState", "WindowMinimized"):
            return 1
        if state & (_enum(qt, "WindowState", "WindowMaximized")
                    | _enum(qt, "WindowState", "WindowFullScreen")):
            return 2
        return 0

    @WindowState.setter
    def WindowState(self, value: int) -> None:
        if value not in (0, 1, 2):
            raise _Error(380, "Invalid property value", "ra_riz.qt")
        widget = self._alive()
        if value == 1 and not widget.isVisible():
            value = 0  # not brought up minimized: see the module's note
        if value != 0:
            self._frame().wanted = None
        qt = self._qt_core.Qt
        names = {0: "WindowNoState", 1: "WindowMinimized", 2: "WindowMaximized"}
        widget.setWindowState(_enum(qt, "WindowState", names[value]))

    @property
    def BorderStyle(self) -> int:
        widget = self._alive()
        return 1 if widget.minimumSize() == widget.maximumSize() else 2

    def Unload(self) -> None:
        self._alive().close()


def form_for(widget: _Qt) -> _Form:
    """The library's Form for a QWidget (a top-level window): what fSaveFormPos,
    fLoadFormPos and fFormSetup take."""
    return _WidgetForm(widget)
