"""The classes, enumerations and type stubs the build generates from what the library
declares: every member reachable on its class and declared in the stubs, parameters as
the member tables declare them, written parameters returned with the result."""
import ast
import decimal
import inspect
import keyword
import pathlib
import pydoc
import subprocess
import sys

import pytest

import ra_riz
from ra_riz import _classes

PACKAGE = pathlib.Path(ra_riz.__file__).parent
GENERATOR = pathlib.Path(__file__).resolve().parents[2] / "python" / "gen_classes.py"
TABLES = ra_riz.member_tables()


def stub_declarations():
    """{top-level name: node} of __init__.pyi; a class's node lists its members."""
    tree = ast.parse((PACKAGE / "__init__.pyi").read_text(encoding="utf-8"))
    found = {}
    for node in tree.body:
        if isinstance(node, (ast.ClassDef, ast.FunctionDef)):
            found[node.name] = node
        elif isinstance(node, ast.AnnAssign):
            found[node.target.id] = node
    return found


def class_members(node):
    names = set()
    for item in node.body:
        if isinstance(item, ast.FunctionDef):
            names.add(item.name)
        elif isinstance(item, ast.AnnAssign):
            names.add(item.target.id)
    return names


@pytest.fixture(scope="module")
def mix():
    return ra_riz.create("RA_Riz.clsMix")


def test_stubs_declare_every_public_name():
    assert set(ra_riz.__all__) | {"Form"} <= set(stub_declarations())


@pytest.mark.parametrize("type_name", sorted(TABLES))
def test_every_member_is_on_its_class_and_in_the_stubs(type_name):
    cls = _classes.classes()[type_name]
    assert cls.__name__ == type_name and issubclass(cls, ra_riz.Object)
    stubs = stub_declarations()
    stub = stubs.get(type_name)
    if not isinstance(stub, ast.ClassDef):  # a function of the package has the name
        stub = stubs["_" + type_name]
    declared = class_members(stub)
    own = set(dir(ra_riz.Object))
    for name, kind, *_ in TABLES[type_name]:
        if name == "":
            continue  # the default member: obj[key]
        if keyword.iskeyword(name) or name in own:
            assert name in cls.__doc__  # left to Object, and said so
            continue
        assert hasattr(cls, name), (name, kind)
        assert name in declared, (name, kind)


def test_stubs_type_outputs_as_they_come_back():
    declared = {item.name: item for item in stub_declarations()["_clsMix"].body
                if isinstance(item, ast.FunctionDef)}
    angle = declared["fbAngleFromText"]
    # The angle is written only when the text is one: None otherwise.
    assert ast.unparse(angle.returns) == "tuple[bool, float | None, int]"
    # Left out by Missing as by None.
    dRad = next(a for a in angle.args.args if a.arg == "dRad")
    assert ast.unparse(dRad.annotation) == "Ref | MissingType | None"
    assert ast.unparse(declared["fRadFokPercMp"].returns) == "tuple[int, int, float]"


def test_library_objects_are_their_generated_classes_and_answer_any_case(mix):
    assert isinstance(mix, _classes.classes()["clsMix"])
    assert isinstance(mix.clsMix, _classes.classes()["clsMix"])  # returned by the library
    assert isinstance(ra_riz.Collection(), _classes.classes()["Collection"])
    text = '57° 17\' 44.81"'
    assert mix.fvRadFok(1, True) == mix.FVRADFOK(1, True) == mix.fvradfok(1, True) == text


@pytest.mark.parametrize("type_name, member, parameters, declared", [
    ("clsMix", "fvRadFok", ["rad", "F_P_M"], "fvRadFok(rad: Double, F_P_M: Boolean = false)"),
    ("clsMix", "fSwap_dbl", ["x", "y"], "inout x: Double, inout y: Double"),
    # An out-only parameter before required ones: keyword-only, at the end.
    ("clsMix", "fStr2Long", ["sTxt", "lMin", "lMax", "bShowErr", "bOk"], "out bOk: Boolean"),
    ("GCommonDialog", "VBChooseColor", ["Color", "AnyColor", "FullOpen", "DisableFullOpen",
                                        "Owner", "flags"], "inout Color?: Long"),
    ("IMixStrategy", "LongValue", ["Category", "Key"], "LongValue(Category: Variant, Key: String)"),
])
def test_signatures_and_help_show_the_declared_parameters(type_name, member, parameters,
                                                          declared):
    method = getattr(_classes.classes()[type_name], member)
    assert list(inspect.signature(method).parameters)[1:] == parameters
    text = pydoc.render_doc(method, renderer=pydoc.plaintext)
    assert all(name in text for name in parameters)
    assert declared in text


@pytest.mark.parametrize("call, expected", [
    (lambda m: m.fvRadFok(1), 57.174481),  # F_P_M left out
    (lambda m: m.fvRadFok(rad=1, F_P_M=True), '57° 17\' 44.81"'),
    (lambda m: m.fPrintFokPercMp(57, 17, 44.81, mpCh="s"), "   57°  17' 44.81s"),
    # Every 16-bit unit passes as it is, lone surrogates and NULs included.
    (lambda m: m.fsQuote("\ud800a\x00\udfff"), '"\ud800a\x00\udfff"'),
    (lambda m: m.lDebugId, 0),
])
def test_calls_through_generated_members(mix, call, expected):
    assert call(mix) == expected


def test_by_reference_arguments_and_optional_ones_between(mix):
    x, y = ra_riz.Ref(1.5), ra_riz.Ref(2.5)
    mix.fSwap_dbl(x, y)
    assert (x.value, y.value) == (2.5, 1.5)
    # fokCh after three omitted arguments: "@" asks for the degree sign, written back.
    sign = ra_riz.Ref("@")
    assert mix.fPrintFokPercMp(57, 17, 44.81, fokCh=sign) == "   57°  17' 44.81''"
    assert sign.value == "°"


@pytest.mark.parametrize("make, name, value", [
    (lambda: ra_riz.create("RA_Riz.clsComponent"), "sAppTitle", "Title \ud800"),
    (lambda: ra_riz.create("RA_Riz.VariantSorter"), "EventFrequency", 7),
    (lambda: ra_riz.create("RA_Riz.VariantSorter"), "Cancelled", True),
])
def test_properties_read_and_assign(make, name, value):
    obj = make()
    setattr(obj, name, value)  # through Object's assignment, past the read-only property
    assert getattr(obj, name) == value


@pytest.mark.parametrize("call, error", [
    (lambda m: m.fvRadFok(1, True, 3), ra_riz.Error),  # 450, as a call by name gives
    (lambda m: m.fSwap_dbl(1.0), ra_riz.Error),
    (lambda m: m.fvRadFok(1, radian=2), TypeError),  # no such parameter
])
def test_wrong_arguments(mix, call, error):
    with pytest.raises(error) as caught:
        call(mix)
    if error is ra_riz.Error:
        assert caught.value.number == 450


needs_generator = pytest.mark.skipif(not GENERATOR.exists(), reason="no source tree")


@needs_generator
@pytest.mark.parametrize("params, fault", [
    ((("", "in", False, "", "Double"),), "parameter 1 is named ''"),
    ((("class", "in", False, "", "Double"),), "parameter 1 is named 'class'"),
    ((), "1 arguments but 0 parameter names"),
])
def test_the_generator_refuses_a_member_without_parameter_names(params, fault):
    sys.path.insert(0, str(GENERATOR.parent))
    try:
        import gen_classes
    finally:
        sys.path.pop(0)

    class Module:
        @staticmethod
        def member_tables():
            return {"clsMix": [ra_riz.MemberEntry("fRadFok", "method", 1, 1,
                                                  tuple(ra_riz.Param(*p) for p in params),
                                                  "Double", "")]}

    with pytest.raises(SystemExit) as refused:
        gen_classes.read_tables(Module)
    assert "clsMix.fRadFok" in str(refused.value) and fault in str(refused.value)


@needs_generator
def test_generator_without_the_built_module_says_so(tmp_path):
    run = subprocess.run([sys.executable, str(GENERATOR), str(tmp_path)], capture_output=True,
                         text=True)
    assert run.returncode != 0
    assert "cannot import the built module" in run.stderr


@pytest.mark.parametrize("args", [
    (1,), (1.0, True), (True,), ("1",), (None,),  # plain values: straight to the library
    (2**40,), (decimal.Decimal("0.5"),), (ra_riz.Missing,),  # the long way, through _call
])
def test_a_generated_member_answers_as_a_call_by_name_does(mix, args):
    def outcome(call):
        try:
            return call(*args)
        except ra_riz.Error as e:
            return type(e), e.number
    expected = outcome(lambda *a: mix._call("fvRadFok", *a))
    assert outcome(mix.fvRadFok) == expected
    assert outcome(lambda *a: type(mix).fvRadFok(mix, *a)) == expected
    assert outcome(lambda *a: getattr(mix, "fvRadFok")(*a)) == expected


def test_a_generated_member_refuses_what_a_call_by_name_refuses(mix):
    with pytest.raises(TypeError, match="bytes"):
        mix.fvRadFok(b"1")
    with pytest.raises(ra_riz.Error) as raised:
        mix.fvRadFok(1, True, 3, 4)
    assert raised.value.number == 450
    with pytest.raises(TypeError):
        type(mix).fvRadFok()
    with pytest.raises(AttributeError):
        type(mix).fvRadFok(object(), 1)  # not a library object: it has no _call
