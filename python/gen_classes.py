#!/usr/bin/env python3
"""Writes the package's generated files from the freshly built module:

    _classes.py   a class for every library type, one Python member per entry of the
                  type's member table, with the parameter names the headers declare;
    __init__.pyi  type stubs of the whole package.

    gen_classes.py PACKAGE_DIR [--source REPOSITORY] [--output FOLDER]

The member tables come from the module itself (member_tables()); names, types and
defaults from the C++ declarations of the members the tables' adapters call. A
declaration that cannot be read leaves its member with *args instead of failing.
"""
from __future__ import annotations

import argparse
import dataclasses
import importlib
import keyword
import re
import sys
from pathlib import Path

# ---- reading C++ --------------------------------------------------------------------


def mask(text: str) -> str:
    """The text with comments blanked and the insides of literals replaced, offset for
    offset, so that brackets and separators can be found by position."""
    out = list(text)
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out[i:end] = " " * (end - i)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out[i:end] = [ch if ch == "\n" else " " for ch in text[i:end]]
            i = end
        elif c in "\"'":
            raw = c == '"' and text[i - 1:i] == "R" and re.match(r'R?"([^(\s]*)\(', text[i:])
            if raw:
                end = text.find(")" + raw.group(1) + '"', i)
                end = n if end < 0 else end + len(raw.group(1)) + 1
            else:
                end = i + 1
                while end < n and text[end] != c and text[end] != "\n":
                    end += 2 if text[end] == "\\" else 1
            out[i + 1:end] = "_" * (end - i - 1)
            i = end + 1
        else:
            i += 1
    return "".join(out)


OPEN, CLOSE = "([{<", ")]}>"


def split_top(masked: str, start: int, end: int, sep: str = ",",
              angles: bool = True) -> list[tuple[int, int]]:
    """Spans of masked[start:end] between separators outside brackets; < > count as
    brackets when angles (in declarations, not in code with comparisons)."""
    spans, depth, begin = [], 0, start
    brackets = (OPEN, CLOSE) if angles else ("([{", ")]}")
    for i in range(start, end):
        c = masked[i]
        if c == ">" and masked[i - 1] == "-":
            continue  # ->
        if c in brackets[0]:
            depth += 1
        elif c in brackets[1] and depth:
            depth -= 1
        elif c == sep and depth == 0:
            spans.append((begin, i))
            begin = i + 1
    spans.append((begin, end))
    return spans


def matching(masked: str, i: int) -> int:
    """The offset of the bracket closing the one at i."""
    opening, closing = masked[i], CLOSE[OPEN.index(masked[i])]
    depth = 0
    for j in range(i, len(masked)):
        if masked[j] == opening:
            depth += 1
        elif masked[j] == closing:
            depth -= 1
            if depth == 0:
                return j
    raise ValueError("unbalanced " + opening)


def squeeze(text: str) -> str:
    return re.sub(r"\s+", " ", text).strip()


@dataclasses.dataclass
class Param:
    type: str  # as declared, const and & included
    name: str | None
    default: str | None
    text: str  # the whole parameter as declared

    @property
    def by_reference(self) -> bool:
        """A non-const reference or pointer: the member writes the argument back."""
        t = self.type.strip()
        return (t.endswith("&") and not t.endswith("&&") or t.endswith("*")) and not re.search(
            r"\bconst\b", t)


@dataclasses.dataclass
class Decl:
    owner: str
    name: str
    result: str
    params: list[Param]
    signature: str
    doc: str


@dataclasses.dataclass
class Field:
    type: str
    name: str
    default: str | None
    doc: str


@dataclasses.dataclass
class CppClass:
    name: str
    bases: list[str]
    methods: dict[str, list[Decl]] = dataclasses.field(default_factory=dict)
    fields: list[Field] = dataclasses.field(default_factory=list)


class DocComments:
    """The /// comments of one file by line, with ///@{ ... ///@} groups."""

    def __init__(self, text: str):
        self.lines = text.split("\n")
        self.group: list[str | None] = []
        current = None
        for i, line in enumerate(self.lines):
            s = line.strip()
            if s.startswith("///@{"):
                current = self.above(i)
            elif s.startswith("///@}"):
                current = None
            self.group.append(current)

    @staticmethod
    def _text(line: str) -> str:
        return re.sub(r"^\s*///<?\s?", "", line).rstrip()

    def above(self, line: int) -> str:
        found: list[str] = []
        i = line - 1
        while i >= 0 and self.lines[i].strip().startswith("///"):
            s = self.lines[i].strip()
            if not s.startswith(("///@{", "///@}", "///<")):
                found.append(self._text(s))
            i -= 1
        return "\n".join(reversed(found)).strip()

    def of(self, first: int, last: int) -> str:
        """The comment of a declaration on lines first..last: the one above it, its
        group's, and a trailing ///< on its last line."""
        doc = self.above(first) or self.group[first] or ""
        trailing = self.lines[last].find("///<")
        if trailing >= 0:
            doc = (doc + "\n" + self._text(self.lines[last][trailing:])).strip()
        return doc


LEADING_WORDS = re.compile(
    r"\b(virtual|static|inline|explicit|constexpr|friend|extern)\b|\[\[[^\]]*\]\]")


def parse_params(text: str, masked: str, start: int, end: int) -> list[Param]:
    params = []
    if not masked[start:end].strip() or masked[start:end].strip() == "void":
        return params
    for a, b in split_top(masked, start, end):
        pieces = split_top(masked, a, b, "=")
        if len(pieces) > 1:
            declarator, default = text[a:pieces[0][1]], squeeze(text[pieces[0][1] + 1:b])
        else:
            declarator, default = text[a:b], None
        declarator = squeeze(declarator)
        named = re.fullmatch(r"(.*?[\w&*>:\]\s])\s*\b([A-Za-z_]\w*)", declarator)
        if named and named.group(1).strip() and not named.group(1).strip().endswith("::") and \
                named.group(2) not in ("const", "volatile", "unsigned", "signed", "long", "int"):
            ptype, pname = named.group(1).strip(), named.group(2)
        else:
            ptype, pname = declarator, None
        params.append(Param(ptype, pname, default, squeeze(text[a:b])))
    return params


def parse_body(text: str, masked: str, cls: CppClass, start: int, end: int,
               docs: DocComments) -> None:
    """The member functions and data members declared directly in a class body."""
    def line_of(offset: int) -> int:
        return text.count("\n", 0, offset)

    def statement(a: int, b: int) -> None:
        head = masked[a:b]
        lead = re.match(r"(\s*(public|private|protected)\s*:)*\s*", head)
        a += lead.end()
        head = masked[a:b]
        template = re.match(r"template\s*<", head)
        if template:
            close = matching(masked, a + template.end() - 1)
            a = close + 1
            head = masked[a:b]
        if not head.strip():
            return
        paren = head.find("(")
        if paren < 0:
            field = re.fullmatch(r"\s*(.*?\S)\s+(\w+)\s*(?:=\s*(.*\S)|\{(.*)\})?\s*", head, re.S)
            if field and not re.search(r"\b(static|using|typedef|friend|enum|class|struct)\b",
                                       field.group(1)):
                default_span = field.span(3) if field.group(3) is not None else field.span(4)
                default = squeeze(text[a + default_span[0]:a + default_span[1]]) \
                    if default_span[0] >= 0 else None
                cls.fields.append(Field(squeeze(text[a:a + field.end(1)]), field.group(2), default,
                                        docs.of(line_of(a), line_of(b))))
            return
        name = re.search(r"(~?\b[A-Za-z_]\w*)\s*$", head[:paren])
        if not name:
            return
        prefix = head[:name.start()]
        if not prefix.strip() or "=" in prefix or "operator" in prefix or \
                re.match(r"\s*(using|typedef|return|static_assert)\b", prefix):
            return
        close = matching(masked, a + paren)
        after = masked[close + 1:b]
        result = squeeze(LEADING_WORDS.sub("", text[a:a + name.start()]))
        const = " const" if re.match(r"\s*const\b", after) else ""
        params = parse_params(text, masked, a + paren + 1, close)
        signature = f"{result} {name.group(1)}({', '.join(p.text for p in params)}){const}"
        decl = Decl(cls.name, name.group(1), result, params, signature,
                    docs.of(line_of(a), line_of(close)))
        cls.methods.setdefault(decl.name, []).append(decl)

    i, begin, depth, assigning = start, start, 0, False
    while i < end:
        c = masked[i]
        if c in "([" or c == "{" and (depth or assigning):
            depth += 1
        elif c in ")]}" and depth:
            depth -= 1
        elif c == "=" and depth == 0 and masked[i - 1] not in "=!<>" and masked[i + 1] != "=" \
                and not re.search(r"operator\s*$", masked[begin:i]):
            assigning = True  # an initializer: its braces are no body
        elif c == "{":
            # A function body, a brace-initialized member or a nested type: the head
            # is the declaration.
            close = matching(masked, i)
            statement(begin, i)
            i = close + 1
            if re.match(r"\s*;", masked[i:end]):
                i = masked.index(";", i) + 1
            begin, assigning = i, False
            continue
        elif c == ";" and depth == 0:
            statement(begin, i)
            begin, assigning = i + 1, False
        i += 1


CLASS = re.compile(r"\b(class|struct)\s+(\w+)\s*(?:final\s*)?(?::\s*([^{;()]*))?\{")


@dataclasses.dataclass
class Headers:
    classes: dict[str, CppClass]
    enums: set[str]

    @classmethod
    def read(cls, root: Path) -> "Headers":
        classes: dict[str, CppClass] = {}
        enums: set[str] = set()
        for path in sorted(root.rglob("*.h")):
            text = path.read_text(encoding="utf-8", errors="replace")
            masked = mask(text)
            docs = DocComments(text)
            enums.update(re.findall(r"\benum\s+(?:class\s+|struct\s+)?(\w+)", masked))
            for m in CLASS.finditer(masked):
                if re.search(r"\benum\s*$", masked[:m.start()]):
                    continue
                bases = [re.sub(r"\b(public|protected|private|virtual)\b", "", b).strip()
                         for b in (m.group(3) or "").split(",") if b.strip()]
                bases = [re.sub(r"<.*", "", b).split("::")[-1] for b in bases]
                found = CppClass(m.group(2), bases)
                try:
                    open_at = m.end() - 1
                    parse_body(text, masked, found, open_at + 1, matching(masked, open_at), docs)
                except (ValueError, IndexError, AttributeError):
                    continue  # a body this reader cannot follow: its members fall back
                if m.group(2) not in classes or not classes[m.group(2)].methods:
                    classes[m.group(2)] = found
        return cls(classes, enums)

    def lineage(self, name: str) -> list[CppClass]:
        """The class and its bases, nearest first."""
        order, queue = [], [name]
        while queue:
            current = self.classes.get(queue.pop(0))
            if current and current not in order:
                order.append(current)
                queue.extend(current.bases)
        return order

    def declarations(self, owner: str | None, name: str) -> list[Decl]:
        for c in self.lineage(owner) if owner else []:
            if name in c.methods:
                return c.methods[name]
        return [d for c in self.classes.values() for d in c.methods.get(name, [])]


# ---- the member tables' adapters ----------------------------------------------------------


@dataclasses.dataclass
class Adapter:
    cpp_class: str
    calls: str | None  # the C++ member the entry calls
    code: str  # the adapter's text, for the struct fields it takes and writes back
    args: str  # the name of its CallArgs parameter


ENTRY = re.compile(r"\s*\{\s*u\"([^\"]*)\"\s*,\s*(?:\w+::)?(\w+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,")
LAMBDA = re.compile(r"\s*\[[^\]]*\]\s*\(\s*[\w:]+\s*&\s*(\w+)\s*(?:,\s*[\w:]+\s*&\s*(\w+))?")
KINDS = {"Method": "method", "PropertyGet": "get", "PropertyLet": "let", "PropertySet": "set"}


def read_table(text: str, masked: str, cpp_class: str, start: int, end: int) -> dict:
    """The adapters of one table, by (name, kind, min, max)."""
    found = {}
    for a, b in split_top(masked, start, end, angles=False):
        head = ENTRY.match(masked[a:b])
        if not head or head.group(2) not in KINDS:
            continue
        name = text[a + head.start(1):a + head.end(1)]
        code = text[a + head.end():b]
        lam = LAMBDA.match(mask(code))
        calls = None
        if lam:
            # The member of the object the adapter calls: the entry's own name, in
            # any case, or its get_ form (a member named like its class).
            names = re.findall(rf"\b{lam.group(1)}\s*(?:\.|->)\s*(\w+)\s*\(", mask(code))
            for want in (name, "get_" + name):
                hit = [n for n in names if n.lower() == want.lower()]
                if hit:
                    calls = hit[0]
                    break
            else:
                calls = names[0] if names else None
        else:
            pointer = re.search(r"&\s*\w+::(\w+)", code)  # a shared adapter<&C::Member>
            calls = pointer.group(1) if pointer else None
        key = (name, KINDS[head.group(2)], int(head.group(3)), int(head.group(4)))
        found[key] = Adapter(cpp_class, calls, code, lam.group(2) if lam and lam.group(2) else "a")
    return found


def read_adapters(root: Path) -> tuple[dict[tuple, Adapter], dict[str, str]]:
    """{(type, name, kind, min, max): Adapter} and {C++ class: type name} from the
    member tables in the sources."""
    adapters: dict[tuple, Adapter] = {}
    type_of_class: dict[str, str] = {}
    for path in sorted(root.rglob("*.cpp")):
        text = path.read_text(encoding="utf-8", errors="replace")
        if "MemberEntry<" not in text:
            continue
        masked = mask(text)
        try:
            for m in re.finditer(r"listMembers\s*<\s*(\w+)\s*>\s*\(\s*u\"", masked):
                type_of_class[m.group(1)] = text[m.end():text.index('"', m.end())]
            for m in re.finditer(r"MemberEntry\s*<\s*(\w+)\s*>\s+\w+\s*\[\s*\]\s*=\s*\{", masked):
                table = read_table(text, masked, m.group(1), m.end(), matching(masked, m.end() - 1))
                adapters.update({(m.group(1),) + key: a for key, a in table.items()})
        except (ValueError, IndexError):
            continue  # a file this reader cannot follow: its members fall back
    by_type = {(type_of_class.get(key[0], key[0]),) + key[1:]: a for key, a in adapters.items()}
    return by_type, type_of_class


def written_back(adapter: Adapter) -> set[int]:
    """The argument positions an adapter writes back (a.set(i, ...), also in a loop)."""
    code = mask(adapter.code)
    a = re.escape(adapter.args)
    found = {int(i) for i in re.findall(rf"\b{a}\s*\.\s*set(?:Array)?\s*\(\s*(\d+)\s*,", code)}
    loop = (rf"for\s*\([^;]*=\s*0\s*;\s*\w+\s*<\s*(\d+)\s*;[^)]*\)"
            rf"\s*{a}\s*\.\s*set\s*\(\s*(\d+)\s*\+")
    for count, first in re.findall(loop, code):
        found.update(range(int(first), int(first) + int(count)))
    return found


# ---- members as the generated code sees them ------------------------------------------------


@dataclasses.dataclass
class Arg:
    name: str  # a Python identifier
    cpp_type: str
    by_reference: bool
    doc: str = ""


@dataclasses.dataclass
class Signature:
    args: list[Arg]
    result: str  # C++ result type
    text: str  # the declaration, as the header has it
    doc: str
    struct_doc: str = ""  # for a member that takes one record of arguments


def python_name(name: str | None, position: int, taken: set[str]) -> str:
    base = name if name and name.isidentifier() else f"arg{position + 1}"
    if keyword.iskeyword(base) or base == "self":
        base += "_"
    while base in taken:
        base += "_"
    taken.add(base)
    return base


def signature_for(headers: Headers, adapter: Adapter | None, name: str, kind: str, lo: int,
                  hi: int) -> Signature | None:
    """The declaration behind a table entry whose parameter count fits the entry, or
    a member taking one record whose fields are the arguments; None when none reads."""
    owner = adapter.cpp_class if adapter else None
    cpp_name = adapter.calls if adapter and adapter.calls else name
    decls = headers.declarations(owner, cpp_name)
    fitting = [d for d in decls if len(d.params) == hi]
    if kind == "get":
        fitting.sort(key=lambda d: d.result.startswith("void"))
    elif kind in ("let", "set"):
        fitting.sort(key=lambda d: not d.result.startswith("void"))
    if fitting:
        d = fitting[0]
        taken: set[str] = set()
        args = [Arg(python_name(p.name, i, taken), p.type, p.by_reference)
                for i, p in enumerate(d.params)]
        return Signature(args, d.result, d.signature, d.doc)
    # One record (struct) of arguments: its fields in order are the arguments.
    for d in decls:
        if len(d.params) != 1:
            continue
        record_name = re.sub(r"\bconst\b|[&*\s]", "", d.params[0].type).split("::")[-1]
        record = headers.classes.get(record_name)
        if record is None or len(record.fields) != hi:
            continue
        out = written_back(adapter) if adapter else set()
        taken = set()
        args = [Arg(python_name(f.name, i, taken), f.type, i in out, f.doc)
                for i, f in enumerate(record.fields)]
        lines = [f"Arguments, the fields of {record.name} in order:"]
        for f in record.fields:
            default = f" = {f.default}" if f.default else ""
            lines.append(f"  {f.type} {f.name}{default}" + (f": {squeeze(f.doc)}" if f.doc else ""))
        return Signature(args, d.result, d.signature, d.doc, "\n".join(lines))
    return None


# ---- types for the stubs ------------------------------------------------------------------

INTS = {"Long", "Integer", "Byte", "int", "long", "short", "size_t", "int32_t", "int64_t",
        "uint8_t", "int16_t", "uint16_t", "uint32_t", "char16_t"}
FLOATS = {"Double", "Single", "double", "float"}
STRS = {"String", "StringView", "u16string", "u16string_view"}
BOOLS = {"Boolean", "bool"}


class StubTypes:
    def __init__(self, enums: set[str], stub_names: dict[str, str]):
        self.enums = enums
        self.stub_names = stub_names  # type name -> name of its class in the stub

    def object(self, name: str) -> str:
        cls = self.stub_names.get(name)
        if cls is None:
            return "Object | _Host"
        # An interface a Python object may implement comes back as that object.
        return f"{cls} | _Host" if re.match(r"I[A-Z]", name) else cls

    def of(self, cpp: str) -> str:
        t = re.sub(r"\bconst\b|[&*]", "", cpp)
        t = re.sub(r"\b\w+::", "", t).replace(" ", "")
        inner = re.fullmatch(r"(\w+)<(.+)>", t)
        if inner:
            outer, arg = inner.groups()
            if outer in ("shared_ptr", "weak_ptr", "unique_ptr"):
                return self.object(arg)
            if outer in ("Array", "vector", "span"):
                return f"list[{self.of(arg)}] | Array"
            if outer == "optional":
                return f"{self.of(arg)} | None"
            return "Any"
        if t in INTS or t in self.enums:
            return "int"
        if t in FLOATS:
            return "float"
        if t in STRS:
            return "str"
        if t in BOOLS:
            return "bool"
        if t == "Decimal":
            return "decimal.Decimal"
        if t == "void":
            return "None"
        if t == "VariantArray":
            return "list[Any] | Array"
        if t == "Object":
            return "Object | _Host"
        return "Any"

    def arg(self, a: Arg) -> str:
        t = self.of(a.cpp_type)
        return f"Ref | {t}" if a.by_reference else t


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


@dataclasses.dataclass
class Member:
    name: str
    entries: list[tuple[str, int, int]]  # (kind, min, max)
    callable_kind: str | None  # "method" or "get" when it is a Python method
    lo: int = 0
    hi: int = 0
    signature: Signature | None = None
    getter: Signature | None = None  # for a property
    setter: Signature | None = None
    setter_kind: str | None = None


def plan_type(type_name: str, table: list[tuple], headers: Headers, adapters: dict,
              reserved: set[str]):
    members: dict[str, Member] = {}
    for name, kind, lo, hi in table:
        members.setdefault(name, Member(name, [], None)).entries.append((kind, lo, hi))
    skipped, default_member = [], False
    planned = []
    for m in members.values():
        if m.name == "":
            default_member = True
            continue
        if not m.name.isidentifier() or keyword.iskeyword(m.name) or m.name in reserved or \
                m.name.startswith("__"):
            skipped.append(m.name)
            continue

        def sig(kind, lo, hi):
            adapter = adapters.get((type_name, m.name, kind, lo, hi))
            try:
                return signature_for(headers, adapter, m.name, kind, lo, hi)
            except (ValueError, IndexError, KeyError, AttributeError, re.error):
                return None

        method = next(((k, lo, hi) for k, lo, hi in m.entries if k == "method"), None)
        get = next(((k, lo, hi) for k, lo, hi in m.entries if k == "get"), None)
        if method is None and get is not None and get[2] > 0:
            method = get
        if method:
            m.callable_kind, m.lo, m.hi = method
            m.signature = sig(*method)
        elif get:
            m.getter = sig(*get)
        for k, lo, hi in m.entries:
            if k in ("let", "set") and hi == 1 and m.callable_kind is None:
                m.setter, m.setter_kind = sig(k, lo, hi), k
        planned.append(m)
    return planned, skipped, default_member


def class_doc(type_name: str, table: list[tuple], skipped: list[str], default_member: bool) -> str:
    lines = [f"{type_name}: a library object; its members call the library through the "
             "type's member table."]
    plain = sorted({n for n, k, lo, hi in table if k in ("let", "set") and hi == 1 and n})
    indexed = sorted({(n, k) for n, k, lo, hi in table if k in ("let", "set") and hi > 1 and n})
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


def member_doc(m: Member, sig: Signature | None, entry: tuple[str, int, int]) -> str:
    kind, lo, hi = entry
    if sig is None:
        return (f"{m.name}: {lo} to {hi} arguments; no declaration was read from the "
                "library's headers, so they are taken as *args.")
    parts = [sig.text]
    if sig.doc:
        parts.append(sig.doc)
    if sig.struct_doc:
        parts.append(sig.struct_doc)
    refs = [a.name for a in sig.args if a.by_reference]
    if refs:
        parts.append("By-reference parameters take an ra_riz.Ref, whose .value holds what the "
                     "member writes back: " + ", ".join(refs) + ".")
    if lo < hi and kind in ("method", "get"):
        parts.append("Arguments left out go as ra_riz.Missing: the member's own default applies.")
    return "\n\n".join(parts)


ARITY = '''def _arity(name, call):
    """The method of a member, answering a wrong number of arguments as a call by name
    does: with the library's error 450 rather than Python's TypeError."""
    def decorate(method):
        @_functools.wraps(method)
        def checked(self, *args, **kwargs):
            try:
                return method(self, *args, **kwargs)
            except TypeError as e:
                # Raised inside the member, or about a keyword: not a count of arguments.
                if kwargs or e.__traceback__.tb_next is not None:
                    raise
            return getattr(self, call)(name, *args)
        return checked
    return decorate
'''


def write_classes(types: dict, plans: dict) -> tuple[str, int]:
    out = ['"""The library\'s types as Python classes, written by gen_classes.py from the member',
           "tables of the module beside this file; the build writes it again.", '"""',
           "import functools as _functools", "",
           "from ._ra_riz import Missing as _Missing", "from ._ra_riz import Object as _Object",
           "", "_property = property  # a member named property must not hide it", "", "",
           ARITY]
    fallbacks = 0
    module_names = {"classes", "_Missing", "_Object", "_property"}
    python_names = {}
    for index, (type_name, table) in enumerate(types.items()):
        members, skipped, default_member = plans[type_name]
        ident = type_name if type_name.isidentifier() and not keyword.iskeyword(type_name) \
            and type_name not in module_names else f"_type{index}"
        python_names[type_name] = ident
        out += ["", f"class {ident}(_Object):",
                indent(literal(class_doc(type_name, table, skipped, default_member)), 4)]
        for m in members:
            out.append("")
            if m.callable_kind:
                call = "_call" if m.callable_kind == "method" else "_get"
                entry = (m.callable_kind, m.lo, m.hi)
                if m.signature is None:
                    fallbacks += 1
                    out += [f"    def {m.name}(self, *args):",
                            indent(literal(member_doc(m, None, entry)), 8),
                            f"        return self.{call}({m.name!r}, *args)"]
                    continue
                names = [a.name for a in m.signature.args]
                params = [n if i < m.lo else f"{n}=_Missing" for i, n in enumerate(names)]
                out += [f"    @_arity({m.name!r}, {call!r})",
                        f"    def {m.name}(self{''.join(', ' + p for p in params)}):",
                        indent(literal(member_doc(m, m.signature, entry)), 8),
                        f"        return self.{call}({m.name!r}{''.join(', ' + n for n in names)})"]
            elif any(k == "get" for k, _, _ in m.entries):
                doc = member_doc(m, m.getter, ("get", 0, 0)) if m.getter \
                    else f"The property {m.name}."
                if m.setter:
                    doc += "\n\nAssigned by " + m.setter.text
                out += ["    @_property", f"    def {m.name}(self):", indent(literal(doc), 8),
                        f"        return self._get({m.name!r})"]
            elif m.setter_kind:
                # Assigned only: Object's __setattr__ assigns; the property carries the doc.
                doc = m.setter.text if m.setter else f"The write-only property {m.name}."
                out.append(f"    {m.name} = _property(doc={literal(doc)})")
        if ident != type_name:
            out.append(f"\n\n{ident}.__name__ = {ident}.__qualname__ = {type_name!r}")
        out.append("")
    out += ["", "def classes():",
            '    """{type name: class} for every library type with a member table."""',
            "    return {"]
    out += [f"        {t!r}: {ident}," for t, ident in python_names.items()]
    out += ["    }", ""]
    return "\n".join(out), fallbacks


STUB_HEAD = '''"""Type stubs of ra_riz, written by gen_classes.py from the library's member tables
and the declarations in its headers.

A library object is an instance of its type's class (at run time ra_riz._classes.<type
name>). Where a type name is also a function of the package (clsMix, Collection...) the
class is named here with a leading underscore.
"""
import decimal
from collections.abc import Iterable, Iterator
from typing import Any, Literal, TypeAlias, overload

_Host: TypeAlias = Any
"""A Python object passed to the library, standing for itself: a form, a sort
predicate, a strategy, an event sink."""

class Error(Exception):
    number: int
    source: str
    description: str
    def __init__(self, number: int = 5, description: str | None = None,
                 source: str = "") -> None: ...

class NullType: ...
class MissingType: ...

Null: NullType
Missing: MissingType

class Ref:
    """A by-reference argument: after the call .value holds what the member wrote back."""
    value: Any
    def __init__(self, value: Any = None) -> None: ...

class Array:
    """An array with a lower bound other than 0."""
    def __init__(self, lower: int, items: Iterable[Any]) -> None: ...
    @property
    def lower(self) -> int: ...
    @property
    def items(self) -> list[Any]: ...

class Member:
    """A member looked up by name on an object, called as a method."""
    def __call__(self, *args: Any) -> Any: ...

class Object:
    """A library object; any member by name, without regard to case."""
    @property
    def type_name(self) -> str: ...
    def get(self, name: str, *args: Any) -> Any: ...
    def _call(self, name: str, *args: Any) -> Any: ...
    def _get(self, name: str, *args: Any) -> Any: ...
    def _let(self, name: str, *args: Any) -> Any: ...
    def _set(self, name: str, *args: Any) -> Any: ...
    def __getattr__(self, name: str) -> Any: ...
    def __setattr__(self, name: str, value: Any) -> None: ...
    def __dir__(self) -> list[str]: ...
    def __len__(self) -> int: ...
    def __iter__(self) -> Iterator[Any]: ...
    def __getitem__(self, key: Any) -> Any: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

_Object: TypeAlias = Object  # for classes with a member named Object

class Form:
    """A base for a host's own window objects that the form-position members take."""

def use_qt() -> None: ...
def member_tables() -> dict[str, list[tuple[str, str, int, int]]]: ...
'''


def write_stub(types_: dict, plans: dict, stub_names: dict, stub_types: StubTypes,
               creatable: dict[str, str], factories: dict[str, str]) -> str:
    out = [STUB_HEAD]
    for prog, type_name in creatable.items():
        out += ["@overload", f"def create(name: Literal[{prog!r}]) -> {stub_names[type_name]}: ..."]
    if creatable:
        out.append("@overload")
    out.append("def create(name: str) -> Object: ...")
    for function, type_name in factories.items():
        out.append(f"def {function}() -> {stub_names.get(type_name, 'Object')}: ...")
    annotation_names = set(stub_names.values()) | {"Object"}
    aliases: dict[str, str] = {"Object": "_Object"}
    for type_name, table in types_.items():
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
            if m.callable_kind:
                s = m.signature
                if s is None:
                    out.append(f"    def {m.name}(self, *args: Any) -> Any: ...")
                    continue
                params = [f"{a.name}: {t(stub_types.arg(a))}" + (" = ..." if i >= m.lo else "")
                          for i, a in enumerate(s.args)]
                out.append(f"    def {m.name}(self{''.join(', ' + p for p in params)}) -> "
                           f"{t(stub_types.of(s.result))}: ...")
            elif any(k == "get" for k, _, _ in m.entries):
                result = t(stub_types.of(m.getter.result)) if m.getter else "Any"
                out += ["    @property", f"    def {m.name}(self) -> {result}: ..."]
                if m.setter_kind:
                    value = t(stub_types.arg(m.setter.args[0])) if m.setter else "Any"
                    out += [f"    @{m.name}.setter",
                            f"    def {m.name}(self, value: {value}) -> None: ..."]
            elif m.setter_kind:
                value = t(stub_types.arg(m.setter.args[0])) if m.setter else "Any"
                out.append(f"    {m.name}: {value}  # assigned only")
    out.append("")
    out += [f"{alias}: TypeAlias = {name}" for name, alias in aliases.items() if name != "Object"]
    return "\n".join(out) + "\n"


def creatable_classes(root: Path, known: dict, type_of_class: dict[str, str]) -> dict[str, str]:
    """{programmatic name: type name} of the classes the library registers."""
    found = {}
    for path in sorted(root.rglob("*.cpp")):
        text = path.read_text(encoding="utf-8", errors="replace")
        registered = r'registerClass\s*\(\s*u"([^"]+)"\s*,[^;]*?\bObject\s*\(\s*(\w+)\s*::'
        for prog, cpp in re.findall(registered, text, re.S):
            type_name = type_of_class.get(cpp, cpp)
            if type_name in known:
                found[prog] = type_name
    return found


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("package", type=Path, help="the built package folder (…/ra_riz)")
    parser.add_argument("--source", type=Path, default=Path(__file__).resolve().parent.parent,
                        help="the repository, whose ra_riz/ holds the headers and member tables")
    parser.add_argument("--output", type=Path, help="where to write (the package folder)")
    options = parser.parse_args()
    package = options.package.resolve()
    library = options.source.resolve() / "ra_riz"
    if not library.is_dir():
        parser.error(f"no library sources at {library}")

    # The extension alone: the package's __init__ would import a _classes.py left by
    # an earlier run.
    sys.path.insert(0, str(package))
    try:
        module = importlib.import_module("_ra_riz")
    except ImportError as e:
        parser.error(f"cannot import the built module from {package}: {e}")
    tables = module.member_tables()
    reserved = {n for n in dir(module.Object)}

    headers = Headers.read(library)
    adapters, type_of_class = read_adapters(library)
    plans = {t: plan_type(t, table, headers, adapters, reserved) for t, table in tables.items()}

    public = {n for n in dir(module) if not n.startswith("_")} | {"Form"}
    stub_names = {t: ("_" + t if t in public else t) for t in tables}
    factories = {n: n for n in ("Collection", "clsMix", "clsComponent", "clsDebug", "clsFile",
                                "clsHunCharConv") if hasattr(module, n)}
    creatable = creatable_classes(library, tables, type_of_class)

    classes_text, fallbacks = write_classes(tables, plans)
    stub_text = write_stub(tables, plans, stub_names, StubTypes(headers.enums, stub_names),
                           creatable, factories)
    compile(classes_text, "_classes.py", "exec")
    compile(stub_text, "__init__.pyi", "exec")
    output = options.output or package
    (output / "_classes.py").write_text(classes_text, encoding="utf-8")
    (output / "__init__.pyi").write_text(stub_text, encoding="utf-8")
    fell_back = [f"{t}.{m.name}" for t, (ms, _, _) in plans.items() for m in ms
                 if m.callable_kind and m.signature is None]
    print(f"gen_classes: {len(tables)} types, {sum(len(v) for v in tables.values())} members, "
          f"{fallbacks} fell back to *args" + (f" ({', '.join(fell_back)})" if fell_back else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
