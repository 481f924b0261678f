#!/usr/bin/env python3
"""Writes the package's generated files from the freshly built module:

    _classes.py   a class for every library type, one Python member per entry of the
                  type's member table, and an enum.IntEnum for every enumeration;
    __init__.pyi  type stubs of the whole package.

    gen_classes.py PACKAGE_DIR [--output FOLDER]

Everything comes from what the library lists about itself (member_tables() and
enumerations() of the built module): names, directions, defaults, types and docs are
declared once, in the member tables. The member records (MemberEntry, Param), their
stubs and the rule that passes an out-only parameter by are the module's too. A
declaration without a name for each parameter fails the run, so that the build stops
instead of shipping a member without one.
"""
from __future__ import annotations

import argparse
import dataclasses
import importlib
import keyword
import re
import sys
from pathlib import Path
from typing import Any


# The records are the module's own (ra_riz.MemberEntry, ra_riz.Param), read by field
# name: their layout is the module's alone.
Entry = Any  # an ra_riz.MemberEntry
Param = Any  # an ra_riz.Param


def python_default(p: Param) -> str:
    """The default as Python source: the declared one, or Missing."""
    if not p.default:
        return "_Missing"
    return {"true": "True", "false": "False"}.get(p.default, p.default)


def read_tables(module) -> dict[str, list[Entry]]:
    tables = {}
    faults = []
    for type_name, rows in module.member_tables().items():
        entries = []
        for entry in rows:
            name, hi = entry.name, entry.max_args
            for i, p in enumerate(entry.params):
                if not p.name.isidentifier() or keyword.iskeyword(p.name) or p.name == "self":
                    faults.append(f"{type_name}.{name or '(default)'}: parameter {i + 1} is "
                                  f"named {p.name!r}")
            if len(entry.params) != hi:
                faults.append(f"{type_name}.{name or '(default)'}: {hi} arguments but "
                              f"{len(entry.params)} parameter names")
            entries.append(entry)
        tables[type_name] = entries
    if faults:
        raise SystemExit("gen_classes: members without usable parameter names:\n  " +
                         "\n  ".join(faults))
    return tables


# ---- members as Python sees them ------------------------------------------------------------


@dataclasses.dataclass
class Member:
    name: str
    entries: list[Entry]
    callable: Entry | None = None  # the method (or indexed get) a Python method calls
    getter: Entry | None = None  # a property's get
    setter: Entry | None = None  # a property's let or set of one value

    @property
    def call(self) -> str:
        return "_call" if self.callable and self.callable.kind == "method" else "_get"


def plan_type(table: list[Entry], reserved: set[str]):
    members: dict[str, Member] = {}
    for entry in table:
        members.setdefault(entry.name, Member(entry.name, [])).entries.append(entry)
    planned, skipped, default_member = [], [], False
    for m in members.values():
        if m.name == "":
            default_member = True
            continue
        if not m.name.isidentifier() or keyword.iskeyword(m.name) or m.name in reserved or \
                m.name.startswith("__"):
            skipped.append(m.name)
            continue
        method = next((e for e in m.entries if e.kind == "method"), None)
        get = next((e for e in m.entries if e.kind == "get"), None)
        m.callable = method or (get if get and get.max_args > 0 else None)
        if m.callable is None:
            m.getter = get
            m.setter = next((e for e in m.entries if e.kind in ("let", "set") and
                             e.max_args == 1), None)
        planned.append(m)
    return planned, skipped, default_member


# The built module, whose rules the generated signatures follow (main sets it).
_module: Any = None


def skipped_by_position(entry: Entry, i: int) -> bool:
    """Whether positional arguments pass the parameter by (an out-only one with a
    required one after it), by the module's own rule."""
    return bool(_module._skipped_by_position(entry)[i])


def declaration(entry: Entry) -> str:
    """The entry as the library declares it (the library renders it)."""
    return str(_module._declaration(entry))


def python_parameters(entry: Entry) -> list[tuple[str, str, str | None]]:
    """(name, kind, default source) of the Python signature: the parameters in order,
    an out-only one with a default that returns it; an out-only one before a required
    one keyword-only at the end (it comes back in the result when left out)."""
    order = [(i, p) for i, p in enumerate(entry.params) if not skipped_by_position(entry, i)]
    last_required = max((k for k, (_, p) in enumerate(order)
                         if not p.optional and p.direction != "out"), default=-1)
    out = []
    for k, (_, p) in enumerate(order):
        if p.direction == "out":
            out.append((p.name, "positional", "None"))
        else:
            out.append((p.name, "positional", python_default(p) if k > last_required else None))
    out += [(p.name, "keyword", "None") for i, p in enumerate(entry.params)
            if skipped_by_position(entry, i)]
    return out


def member_doc(entry: Entry) -> str:
    parts = [declaration(entry)]
    if entry.doc:
        parts.append(entry.doc)
    written = [p.name for p in entry.params if p.direction != "in"]
    if written:
        values = (["result"] if entry.result else []) + written
        shape = f"({', '.join(values)})" if len(values) > 1 else values[0]
        parts.append(f"Returns {shape}: each written parameter left out, or given a plain "
                     "value, comes back there. Given an ra_riz.Ref instead, it receives its "
                     "value in the Ref, and the call returns the result alone.")
    if any(p.optional and not p.default for p in entry.params if p.direction != "out"):
        parts.append("A parameter left out goes as ra_riz.Missing: the member's own default "
                     "applies.")
    return "\n\n".join(parts)


def class_doc(type_name: str, table: list[Entry], skipped: list[str],
              default_member: bool) -> str:
    lines = [f"{type_name}: a library object; its members call the library through the "
             "type's member table."]
    plain = sorted({e.name for e in table if e.kind in ("let", "set") and e.max_args == 1
                    and e.name})
    indexed = sorted({(e.name, e.kind) for e in table if e.kind in ("let", "set") and
                      e.max_args > 1 and e.name})
    if plain:
        lines += ["", "Assigned as attributes (obj.Name = value): " + ", ".join(plain) + "."]
    if indexed:
        lines += ["", "Assigned with an index, by name: " + ", ".join(
            f'obj._{k}("{n}", index..., value)' for n, k in indexed) + "."]
    if default_member:
        lines += ["", 'The default member reads an item: obj[key], or obj._get("", key).']
    if skipped:
        lines += ["", "Left to Object's lookup by name (a Python keyword or a name of "
                  "Object's own): " + ", ".join(skipped) + "."]
    return "\n".join(lines)


# ---- writing ----------------------------------------------------------------------------


def literal(text: str) -> str:
    """A docstring literal that keeps the text as it is."""
    body = text.replace("\\", "\\\\").replace('"""', '\\"\\"\\"')
    if body.endswith('"'):
        body = body[:-1] + '\\"'
    return '"""' + body + '"""'


def indent(text: str, spaces: int) -> str:
    pad = " " * spaces
    return "\n".join(pad + line if line.strip() else "" for line in text.split("\n"))


CLASSES_HEAD = '''"""The library's types as Python classes and its enumerations as IntEnums, written by
gen_classes.py from what the module beside this file lists; the build writes it again.
"""
import enum as _enum
import inspect as _inspect

from ._ra_riz import Missing as _Missing
from ._ra_riz import _Member
from ._ra_riz import Object as _Object

_property = property  # a member named property must not hide it


_KINDS = {"positional": _inspect.Parameter.POSITIONAL_OR_KEYWORD,
          "keyword": _inspect.Parameter.KEYWORD_ONLY}
_NO_DEFAULT = _inspect.Parameter.empty


def _read(name):
    """A property's getter: the member read by name."""
    def read(self):
        return self._get(name)
    return read


def _assign(name):
    """A property's setter: what obj.Name = value does anyway, through Object's
    assignment by name (a let, or a set for an object)."""
    def assign(self, value):
        _Object.__setattr__(self, name, value)
    return assign


def _member(owner, name, call, parameters, doc):
    """A method that calls the library member by name (self._call(name, ...) or
    self._get), with the signature help() and completion show."""
    member = _Member(name, call)
    member.__name__ = name
    member.__qualname__ = owner + "." + name
    member.__doc__ = doc
    member.__signature__ = _inspect.Signature(
        [_inspect.Parameter("self", _inspect.Parameter.POSITIONAL_OR_KEYWORD)] +
        [_inspect.Parameter(n, _KINDS[k], default=d) for n, k, d in parameters])
    return member
'''


def write_classes(tables: dict, plans: dict, enums: dict) -> str:
    out = [CLASSES_HEAD]
    module_names = {"classes", "enums", "_Missing", "_Object", "_property", "_member", "_assign", "_read",
                    "_KINDS", "_NO_DEFAULT", "_Member", "_enum", "_inspect"}
    python_names = {}
    for index, (type_name, table) in enumerate(tables.items()):
        members, skipped, default_member = plans[type_name]
        ident = type_name if type_name.isidentifier() and not keyword.iskeyword(type_name) \
            and type_name not in module_names else f"_type{index}"
        python_names[type_name] = ident
        out += ["", f"class {ident}(_Object):",
                indent(literal(class_doc(type_name, table, skipped, default_member)), 4)]
        for m in members:
            if m.callable:
                params = ", ".join(
                    f"({n!r}, {k!r}, {d if d is not None else '_NO_DEFAULT'})"
                    for n, k, d in python_parameters(m.callable))
                out.append(f"    {m.name} = _member({type_name!r}, {m.name!r}, {m.call!r}, "
                           f"[{params}],\n{indent(literal(member_doc(m.callable)), 12)})")
            elif m.getter or m.setter:
                doc = member_doc(m.getter) if m.getter else member_doc(m.setter) + \
                    "\n\nWrite-only."
                if m.getter and m.setter:
                    doc += "\n\nAssigned: " + declaration(m.setter)
                read = f"_read({m.name!r})" if m.getter else "None"
                assign = f"_assign({m.name!r})" if m.setter else "None"
                out.append(f"    {m.name} = _property({read}, {assign}, doc={literal(doc)})")
        if ident != type_name:
            out.append(f"\n\n{ident}.__name__ = {ident}.__qualname__ = {type_name!r}")
        out.append("")
    for name, (doc, values) in enums.items():
        out += ["", f"class {name}(_enum.IntEnum):", indent(literal(doc), 4)]
        out += [f"    {member} = {value}" for member, value in values]
        out.append("")
    out += ["", "def classes():",
            '    """{type name: class} for every library type with a member table."""',
            "    return {"]
    out += [f"        {t!r}: {ident}," for t, ident in python_names.items()]
    out += ["    }", "", "", "def enums():",
            '    """{name: IntEnum} for every enumeration the library lists."""',
            "    return {" + ", ".join(f"{n!r}: {n}" for n in enums) + "}", ""]
    return "\n".join(out)


SCALARS = {"Boolean": "bool", "Integer": "int", "Long": "int", "Byte": "int", "Single": "float",
           "Double": "float", "String": "str", "Decimal": "decimal.Decimal", "Variant": "Any",
           "Object": "Object | _Host", "": "None"}


# Outputs a member may leave unwritten, which then come back as None (the member
# writes the angle only when the text is one). The member tables do not say which
# outputs these are, so they are named here; tests/python checks each against the
# member.
MAY_STAY_UNWRITTEN = {("clsMix", "fbAngleFromText", "dRad")}


class StubTypes:
    def __init__(self, enums: set[str], stub_names: dict[str, str]):
        self.enums = enums
        self.stub_names = stub_names  # type name -> name of its class in the stub

    def of(self, type_name: str) -> str:
        array = re.fullmatch(r"Array<(\w+)>", type_name)
        if array:
            return f"list[{self.of(array.group(1))}] | Array"
        if type_name in SCALARS:
            return SCALARS[type_name]
        if type_name in self.enums:
            return f"{type_name} | int"
        cls = self.stub_names.get(type_name)
        if cls is None:
            return "Object | _Host"
        # An interface a Python object may implement comes back as that object.
        return f"{cls} | _Host" if re.match(r"I[A-Z]", type_name) else cls

    def parameter(self, p: Param) -> str:
        if p.direction == "out":
            return "Ref | MissingType | None"
        t = self.of(p.type)
        t = f"{t} | Ref" if p.direction == "inout" else t
        return f"{t} | MissingType" if p.optional and not p.default else t

    def written(self, type_name: str, entry: Entry, p: Param) -> str:
        t = self.of(p.type)
        unwritten = (type_name, entry.name, p.name) in MAY_STAY_UNWRITTEN
        return f"{t} | None" if unwritten and t != "Any" else t

    def result(self, type_name: str, entry: Entry) -> str:
        written = [self.written(type_name, entry, p) for p in entry.params if p.direction != "in"]
        head = [self.of(entry.result)] if entry.result else []
        if not written:
            return self.of(entry.result)
        if not head and len(written) == 1:
            return written[0]
        return "tuple[" + ", ".join(head + written) + "]"


STUB_HEAD = '''"""Type stubs of ra_riz, written by gen_classes.py from the library's member tables and
enumerations.

A library object is an instance of its type's class (at run time ra_riz._classes.<type
name>). Where a type name is also a function of the package (clsMix, Collection...) the
class is named here with a leading underscore. A member that writes parameters returns
them with its result; passing an ra_riz.Ref for one instead still works, and then the
call returns its result alone (the stubs describe the first form).
"""
import decimal
import enum
from collections.abc import Iterable, Iterator
from typing import Any, Literal, NamedTuple, TypeAlias, overload

class _pybind11_type(type):
    """The metaclass of the extension's classes."""

_Host: TypeAlias = Any
"""A Python object passed to the library, standing for itself: a form, a sort
predicate, a strategy, an event sink."""

class Error(Exception):
    number: int
    source: str
    description: str
    argument: str | None
    def __init__(self, number: int = 5, description: str | None = None,
                 source: str = "", argument: str | None = None) -> None: ...

class NoSuchMemberError(Error, AttributeError):
    """Error 438: the object has no such member; also an AttributeError."""

def decode(data: bytes, codepage: int | str | None = None) -> str: ...
def encode(text: str, codepage: int | str | None = None, errors: str = "strict") -> bytes: ...
def set_language(language: int | str) -> int: ...

class NullType(metaclass=_pybind11_type):
    {NullType}
    def __init__(self, *args: Any, **kwargs: Any) -> None: ...
class MissingType(metaclass=_pybind11_type):
    {MissingType}
    def __init__(self, *args: Any, **kwargs: Any) -> None: ...

Null: NullType
Missing: MissingType

class Ref(metaclass=_pybind11_type):
    {Ref}
    value: Any
    def __init__(self, value: Any = None) -> None: ...

class Array(metaclass=_pybind11_type):
    {Array}
    def __init__(self, lower: int, items: Iterable[Any]) -> None: ...
    @property
    def lower(self) -> int: ...
    @property
    def items(self) -> list[Any]: ...

class Member(metaclass=_pybind11_type):
    {Member}
    def __init__(self, *args: Any, **kwargs: Any) -> None: ...
    def __call__(self, *args: Any, **kwargs: Any) -> Any: ...

class Object(metaclass=_pybind11_type):
    {Object}
    @property
    def type_name(self) -> str: ...
    def get(self, name: str, *args: Any) -> Any: ...
    def _call(self, name: str, /, *args: Any, **kwargs: Any) -> Any: ...
    def _get(self, name: str, /, *args: Any, **kwargs: Any) -> Any: ...
    def _let(self, name: str, *args: Any) -> Any: ...
    def _set(self, name: str, *args: Any) -> Any: ...
    def __getattr__(self, name: str) -> Any: ...
    def __setattr__(self, name: str, value: Any) -> None: ...
    def __dir__(self) -> list[str]: ...
    def __len__(self) -> int: ...
    def __bool__(self) -> bool: ...
    def __iter__(self) -> Iterator[Any]: ...
    def __getitem__(self, key: Any) -> Any: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

_Object: TypeAlias = Object  # for classes with a member named Object

class Form:
    """A base for a host's own window objects that the form-position members take."""

def use_qt() -> None: ...
def member_tables() -> dict[str, list[MemberEntry]]: ...
def enumerations() -> dict[str, tuple[str, list[tuple[str, int]]]]: ...
'''


# The module's own classes whose docs the stub takes from them ({name} in STUB_HEAD).
DOCUMENTED_CLASSES = ("NullType", "MissingType", "Ref", "Array", "Member", "Object")


def stub_head(module) -> str:
    """STUB_HEAD with the docs of the module's classes as the module gives them."""
    return STUB_HEAD.format(**{name: literal(getattr(module, name).__doc__)
                               for name in DOCUMENTED_CLASSES})


def record_stubs(module) -> list[str]:
    """The member record classes, NamedTuples laid out as the module makes them."""
    out = []
    for name, fields in module._record_fields().items():
        out += [f"class {name}(NamedTuple):",
                indent(literal(getattr(module, name).__doc__), 4)]
        out += [f"    {field}: {type_}" for field, type_ in fields]
        out.append("")
    return out


def write_stub(tables: dict, plans: dict, stub_names: dict, types: StubTypes,
               creatable: dict[str, str], factories: dict[str, str], enums: dict,
               head: list[str]) -> str:
    out = head
    for name, (doc, values) in enums.items():
        out += [f"class {name}(enum.IntEnum):", indent(literal(doc), 4)]
        out += [f"    {member} = {value}" for member, value in values]
        out.append("")
    for prog, type_name in creatable.items():
        out += ["@overload", f"def create(name: Literal[{prog!r}]) -> {stub_names[type_name]}: ..."]
    if creatable:
        out.append("@overload")
    out.append("def create(name: str) -> Object: ...")
    for function, type_name in factories.items():
        out.append(f"def {function}() -> {stub_names.get(type_name, 'Object')}: ...")
    annotation_names = set(stub_names.values()) | {"Object"} | set(enums)
    aliases: dict[str, str] = {"Object": "_Object"}
    for type_name, table in tables.items():
        members, skipped, default_member = plans[type_name]
        shadowing = {m.name for m in members} & annotation_names

        def t(text: str) -> str:
            # A member named like a class hides that class inside the class body.
            def alias(match):
                name = match.group(0)
                if name not in shadowing:
                    return name
                return aliases.setdefault(name, f"_{name}_class")
            return re.sub(r"\b\w+\b", alias, text)

        out += ["", "", f"class {stub_names[type_name]}(Object):",
                indent(literal(class_doc(type_name, table, skipped, default_member)), 4)]
        for m in members:
            if m.callable:
                e = m.callable
                by_name = {p.name: p for p in e.params}
                params = []
                keyword_only = False
                for name, kind, default in python_parameters(e):
                    if kind == "keyword" and not keyword_only:
                        params.append("*")
                        keyword_only = True
                    text = f"{name}: {t(types.parameter(by_name[name]))}"
                    params.append(text + (" = ..." if default is not None else ""))
                out.append(f"    def {m.name}(self{''.join(', ' + p for p in params)}) -> "
                           f"{t(types.result(type_name, e))}: ...")
            elif m.getter:
                out += ["    @property",
                        f"    def {m.name}(self) -> {t(types.of(m.getter.result))}: ..."]
                if m.setter:
                    value = t(types.of(m.setter.params[0].type))
                    out += [f"    @{m.name}.setter",
                            f"    def {m.name}(self, value: {value}) -> None: ..."]
            elif m.setter:
                out.append(f"    {m.name}: {t(types.of(m.setter.params[0].type))}  # assigned only")
    out.append("")
    out += [f"{alias}: TypeAlias = {name}" for name, alias in aliases.items() if name != "Object"]
    return "\n".join(out) + "\n"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("package", type=Path, help="the built package folder (…/ra_riz)")
    parser.add_argument("--output", type=Path, help="where to write (the package folder)")
    options = parser.parse_args()
    package = options.package.resolve()

    # The extension alone: the package's __init__ would import a _classes.py left by
    # an earlier run.
    sys.path.insert(0, str(package))
    try:
        module = importlib.import_module("_ra_riz")
    except ImportError as e:
        parser.error(f"cannot import the built module from {package}: {e}")
    global _module
    _module = module
    tables = read_tables(module)
    enums = {name: (doc, list(values)) for name, (doc, values) in module.enumerations().items()}
    reserved = set(dir(module.Object))
    plans = {t: plan_type(table, reserved) for t, table in tables.items()}

    public = {n for n in dir(module) if not n.startswith("_")} | {"Form"}
    stub_names = {t: ("_" + t if t in public else t) for t in tables}
    factories = {n: n for n in ("Collection", "clsMix", "clsComponent", "clsDebug", "clsFile",
                                "clsHunCharConv") if hasattr(module, n)}
    creatable = {prog: t for prog, t in module._creatable_classes().items() if t in tables}

    classes_text = write_classes(tables, plans, enums)
    stub_text = write_stub(tables, plans, stub_names, StubTypes(set(enums), stub_names),
                           creatable, factories, enums,
                           [stub_head(module)] + record_stubs(module))
    compile(classes_text, "_classes.py", "exec")
    compile(stub_text, "__init__.pyi", "exec")
    output = options.output or package
    (output / "_classes.py").write_text(classes_text, encoding="utf-8")
    (output / "__init__.pyi").write_text(stub_text, encoding="utf-8")
    print(f"gen_classes: {len(tables)} types, {sum(len(v) for v in tables.values())} members, "
          f"{len(enums)} enumerations")
    return 0


if __name__ == "__main__":
    sys.exit(main())
