"""RA_Riz from Python: the library's classes by programmatic name, their members
late-bound through the library's own member tables.

    >>> import ra_riz
    >>> ra_riz.create("RA_Riz.clsMix").fvRadFok(1, True)
    '57° 17\\' 44.81"'

Values: None is Empty, ra_riz.Null is Null, ra_riz.Missing an omitted argument;
bool, int (Long, or Decimal when wider), float, str (every 16-bit unit, lone
surrogates included), decimal.Decimal, lists for arrays from 0 (ra_riz.Array for
another lower bound), library objects as ra_riz.Object.

Written parameters: a member's declaration (help() shows it) marks the parameters it
writes as out (written only) or inout (read and written). Leave an out parameter out,
or pass an inout one a plain value, and the call returns it with the result:

    >>> ra_riz.clsMix().fbAngleFromText("90 00 00", ra_riz.EAngleText.eatDms)
    (True, 1.5707963267948966, 0)
    >>> ra_riz.clsMix().fStr2Long("150", 1, 999, False)
    (150, True)

A member that returns nothing gives the written values alone (one as itself). Passing
an ra_riz.Ref instead, positionally as in a call by name, still works: after the call
its .value holds what the member wrote back, and the call returns its result alone.
ra_riz.Missing where the member only writes leaves the parameter out, as it leaves
out any argument: its value comes back with the result, beside a Ref too. A plain value where the member
only writes raises TypeError. A host object's method receives an ra_riz.Ref for each
parameter annotated ``ra_riz.Ref`` and whatever it leaves in .value goes back to the
library.

Host objects: any other Python object passed to the library stands for itself. The
library calls its methods and reads and writes its attributes by name (exact, then
without regard to case). A property with arguments is one method, called with its
arguments to read and with the new value after them to write. A plain function
stands for an object with one method. Exceptions raised inside pass to the caller
of the library member unchanged.

Errors of the library are ra_riz.Error, with .number, .source and .description
(the library's own text); .argument names the argument of the call that did not
convert ("fvRadFok: argument 1, rad"), None otherwise, and str(error) shows it after
the description. An unknown member is ra_riz.NoSuchMemberError, also an
AttributeError.

8-bit text: ra_riz.decode(data, codepage) and ra_riz.encode(text, codepage,
errors="strict") through the library's code pages (852, "CWI", 1250, ...).

Library objects take part in the garbage collector; Ctrl-C while the library waits
raises KeyboardInterrupt at once and leaves a started program running. A call
uses the settings of the thread it runs on.
"""
import inspect as _inspect
import weakref as _weakref

from ._ra_riz import *  # noqa: F401,F403  (every public name of the module)
from ._ra_riz import Error, Ref, _describe, _install_classes
from ._ra_riz import _release_the_gil_in_waits

__all__ = [name for name in dir() if not name.startswith("_")]


def _error_init(self, number=5, description=None, source="", argument=None):
    """ra_riz.Error(number, description=None, source="", argument=None): the standard
    description of the number when none is given. argument names the argument of a
    call that did not convert ("fvRadFok: argument 1, rad"); str() shows it after the
    description, which stays the library's own text."""
    if description is None:
        description = _describe(number)
    Exception.__init__(self, description if argument is None
                       else "%s (%s)" % (description, argument))
    self.number = number
    self.description = description
    self.source = source
    self.argument = argument


def _error_reduce(self):
    # Made again from number, description, source and argument, with whatever else
    # was set on it: pickle and copy both go through here.
    return (type(self), (self.number, self.description, self.source,
                         getattr(self, "argument", None)), dict(self.__dict__))


Error.__init__ = _error_init
Error.__reduce__ = _error_reduce
for _public in __all__:
    if isinstance(globals()[_public], type):
        globals()[_public].__module__ = __name__  # ra_riz.Error, not ra_riz._ra_riz.Error


# function -> {bound: positions}; weak, so that a host's function given as a sink
# goes when the host lets go of it.
_ref_cache = _weakref.WeakKeyDictionary()


def _ref_positions(function, bound):
    """Which parameters of a host's function are annotated ra_riz.Ref (0-based, the
    bound self not counted)."""
    try:
        cached = _ref_cache.get(function)
    except TypeError:  # not weakly referable, or not hashable: looked at every time
        cached = None
    if cached is not None and bound in cached:
        return cached[bound]
    try:
        parameters = list(_inspect.signature(function).parameters.values())
    except (TypeError, ValueError):
        return ()
    if bound:
        parameters = parameters[1:]
    positions = []
    for i, parameter in enumerate(parameters):
        annotation = parameter.annotation
        if annotation is Ref or (isinstance(annotation, str)
                                 and annotation.rsplit(".", 1)[-1] == "Ref"):
            positions.append(i)
    positions = tuple(positions)
    try:
        _ref_cache.setdefault(function, {})[bound] = positions
    except TypeError:
        pass
    return positions


def _host_ref_positions(method):
    # Bound methods are made anew on every lookup: the cache keys on the function.
    function = getattr(method, "__func__", None)
    try:
        if function is not None and getattr(method, "__self__", None) is not None:
            return _ref_positions(function, True)
        return _ref_positions(method, False)
    except TypeError:  # not hashable
        return ()


class Form:
    """A base for a host's own window objects that the form-position members take
    (the library asks ``isA("Form")``): Left, Top, Width, Height, WindowState and the
    rest are read and written as attributes of the object."""


# The classes made at build time from the member tables. A tree built without the
# generator has none; an error inside them is raised, not taken for their absence.
import importlib.util as _importlib_util

if _importlib_util.find_spec(__name__ + "._classes") is not None:
    from . import _classes as _generated
    _install_classes(_generated.classes())
    # Each class under its type name too, for isinstance() and annotations, where no
    # function of the package (clsMix(), Collection()) has that name.
    for _name, _class in _generated.classes().items():
        if _name not in globals():
            globals()[_name] = _class
            __all__.append(_name)
    for _name, _enumeration in _generated.enums().items():
        globals()[_name] = _enumeration
        __all__.append(_name)

__all__.append("Form")


# ---- Qt ------------------------------------------------------------------------

_QT_NOT_RUNNING = 429  # ActiveX component can't create object, as when no backend fits


def _qt_majors_loaded():
    """The major versions of the Qt libraries this process has loaded: from the
    process's own memory map, which sees a Qt that a C++ host loaded as well as
    PyQt's; else from the PyQt modules imported."""
    import re
    try:
        with open("/proc/self/maps", encoding="utf-8", errors="replace") as maps:
            found = {int(m.group(1)) for m in re.finditer(r"/libQt(\d)Core\.so", maps.read())}
        if found:
            return found
    except OSError:
        pass
    import sys
    found = set()
    for name in ("PyQt6", "PyQt5"):
        core = sys.modules.get(name + ".QtCore")
        if core is not None:
            found.add(int(core.QT_VERSION_STR.split(".")[0]))
    return found


def use_qt():
    """Shows the library's boxes and dialogs with Qt, as windows of the host's
    QApplication: PyQt6's, PyQt5's or the one QGIS made (qgis.PyQt). Make the
    application first. The backend of the host's own Qt is loaded; a second Qt
    never is. Raises ra_riz.Error when there is no application, or when this
    ra_riz was built without the backend of the host's Qt."""
    import importlib
    majors = _qt_majors_loaded()
    if not majors:
        raise Error(_QT_NOT_RUNNING,
                    "No Qt is running in this process: make the QApplication first "
                    "(PyQt6, PyQt5 or the host's own), then call ra_riz.use_qt()",
                    "ra_riz.use_qt")
    if len(majors) > 1:
        raise Error(_QT_NOT_RUNNING,
                    "Qt %s are both loaded in this process: the library cannot tell "
                    "which one runs the application" % " and ".join(map(str, sorted(majors))),
                    "ra_riz.use_qt")
    major = majors.pop()
    try:
        backend = importlib.import_module("%s._qt%d" % (__name__, major))
    except ImportError:
        raise Error(_QT_NOT_RUNNING,
                    "This ra_riz has no Qt %d backend: install python3-ra-riz-qt%s, or "
                    "build ra_riz with Qt %d's development files (%s)"
                    % (major, "5" if major == 5 else "",
                       major, "qtbase5-dev" if major == 5 else "qt6-base-dev"),
                    "ra_riz.use_qt") from None
    missing = backend.install()
    if missing:
        raise Error(_QT_NOT_RUNNING,
                    "Qt %d runs here with %s: make a QApplication (QtWidgets) first, "
                    "then call ra_riz.use_qt()" % (major, missing), "ra_riz.use_qt")
    _release_the_gil_in_waits()


__all__.append("use_qt")
