"""Written parameters from Python: left out (or given ra_riz.Missing), or given a plain
value, they come back with the result; a Ref still receives them; a plain value where
the member only writes is refused with the parameter's name. And the library's enumerations as IntEnums."""
import math

import pytest

import ra_riz

EAT = ra_riz.EAngleText


@pytest.fixture(scope="module")
def mix():
    return ra_riz.clsMix()


@pytest.mark.parametrize("call, expected", [
    # Result, then each written parameter in declaration order.
    (lambda m: m.fbAngleFromText("90 00 00", EAT.eatDms), (True, math.pi / 2, 0)),
    (lambda m: m.fbAngleFromText("90", EAT.eatDms, bFloored=True), (True, math.pi / 2, 0)),
    # None, the signature's default, where the member only writes: left out.
    (lambda m: m.fbAngleFromText("90", EAT.eatDms, None, True), (True, math.pi / 2, 0)),
    # Missing, how a host leaves out any argument by position, leaves it out too.
    (lambda m: m.fbAngleFromText("90", EAT.eatDms, ra_riz.Missing, True), (True, math.pi / 2, 0)),
    (lambda m: m.fRadFokPercMp(1.0, ra_riz.Missing, ra_riz.Missing, ra_riz.Missing),
     (57, 17, 44.81)),
    # Laid out as a call by name (more arguments than the Python order has).
    (lambda m: m.fStr2Long(ra_riz.Missing, "150", 1, 999, False), (150, True)),
    # A failure leaves the angle as it came (the placeholder) and says why.
    (lambda m: m.fbAngleFromText("abc", EAT.eatDms), (False, None, 2)),
    # An out-only parameter before required ones is skipped by position.
    (lambda m: m.fStr2Long("150", 1, 999, False), (150, True)),
    (lambda m: m.fStr2Long("1500", 1, 999, False), (0, False)),
    (lambda m: m.fStr2Code("12", 1, 99, False), (True, 12)),
    (lambda m: m.fStr2Double("650000.25", 0, 1e6, False), (650000.25, True)),
    (lambda m: m.fStr2Double("1.255", 0, 10, False, iDecimals=2), (0.0, False)),
    # Nothing returned: the written values alone, one as itself.
    (lambda m: m.fRadFokPercMp(1.0), (57, 17, 44.81)),
    (lambda m: m.fRadLimit(7.0), 7.0 - 2 * math.pi),
    # In-out parameters given plain values come back too.
    (lambda m: m.fSwap_long(1, 2), (2, 1)),
    # An array the member fills: given none, it gets one to fill.
    (lambda m: m.fStrSplit2Variant("a,b", ","), (True, ["a", "b"])),
    (lambda m: m.fGetAngle_Dist(0, 0, 3, 4, ra_riz.enumKoordinataSystem.KOORDSYS_MAT)[1], 5.0),
])
def test_written_parameters_come_back_with_the_result(mix, call, expected):
    got = call(mix)
    if isinstance(expected, tuple):
        assert got == pytest.approx(expected) if None not in expected else got == expected
    else:
        assert got == pytest.approx(expected)


def test_refs_keep_working_and_receive_their_value(mix):
    angle, failure = ra_riz.Ref(), ra_riz.Ref()
    assert mix.fbAngleFromText("100g", EAT.eatGon, angle, False, failure) is True
    assert angle.value == pytest.approx(math.pi / 2) and failure.value == 0
    ok = ra_riz.Ref(False)
    assert mix.fStr2Long(ok, "7", 1, 9, False) == 7 and ok.value is True
    # By keyword, next to the Pythonic form: that one goes to the Ref, the rest returns.
    ok = ra_riz.Ref()
    assert mix.fStr2Long("8", 1, 9, False, bOk=ok) == 8 and ok.value is True
    # Beside a Ref, a plain value the member writes still comes back.
    x = ra_riz.Ref(1)
    assert mix.fSwap_long(x, 5) == 1 and x.value == 5
    # And so does one left out with Missing.
    angle = ra_riz.Ref()
    assert mix.fbAngleFromText("100g", EAT.eatGon, angle, False, ra_riz.Missing) == (True, 0)
    assert angle.value == pytest.approx(math.pi / 2)


@pytest.mark.parametrize("call, name", [
    (lambda m: m.fbAngleFromText("90", 0, 0.0), "dRad"),  # the value was silently lost
    (lambda m: m.fStr2Long(False, "150", 1, 99, False), "bOk"),
    (lambda m: m.fStr2Long("150", 1, 99, False, bOk=False), "bOk"),
    (lambda m: m.fdX_dY(1.0, 2.0, 0.0, 0.0), "dx"),
])
def test_a_plain_value_where_the_member_only_writes_is_refused(mix, call, name):
    with pytest.raises(TypeError, match=rf"\b{name}\b.*written by the member"):
        call(mix)


@pytest.mark.parametrize("call, error", [
    (lambda m: m.fRadFok(1.0, radian=2.0), "multiple values for argument 'radian'"),
    (lambda m: m.fRadFok(rad=1.0), "unexpected keyword argument 'rad'"),
])
def test_keyword_mistakes_are_type_errors(mix, call, error):
    with pytest.raises(TypeError, match=error):
        call(mix)


def test_keywords_match_without_regard_to_case_as_member_names_do(mix):
    assert mix.fRadFok(RADIAN=math.pi) == pytest.approx(180.0)


def test_enumerations_are_int_enums_the_library_takes():
    assert ra_riz.EAngleText.eatGon == 1 and isinstance(ra_riz.EAngleText.eatGon, int)
    assert ra_riz.kvCHAR_SET.DOS_IBM_852 == 2
    assert ra_riz.ErrorNumber.NoSuchMember == 438
    assert ra_riz.MsgBoxResult.IdYes == 6
    assert {"EAngleText", "enumKoordinataSystem", "kvCHAR_SET", "MsgBoxStyle",
            "MsgBoxResult", "ErrorNumber"} <= set(ra_riz.__all__)
    assert dict(ra_riz.enumerations()["EAngleText"][1]) == {m.name: m.value
                                                           for m in ra_riz.EAngleText}


def test_member_tables_declare_every_parameter():
    tables = ra_riz.member_tables()
    entry = next(e for e in tables["clsMix"] if e.name == "fbAngleFromText")
    assert [(p.name, p.direction, p.optional, p.default, p.type) for p in entry.params] == [
        ("sText", "in", False, "", "String"), ("eKind", "in", False, "", "EAngleText"),
        ("dRad", "out", False, "", "Double"), ("bFloored", "in", True, "false", "Boolean"),
        ("iFailure", "out", True, "", "Integer"), ("bShowErr", "in", True, "false", "Boolean"),
        ("dMin", "in", True, "", "Double"), ("dMax", "in", True, "", "Double")]
    assert (entry.min_args, entry.max_args, entry.result) == (3, 8, "Boolean")
    for rows in tables.values():
        for e in rows:
            assert len(e.params) == e.max_args and all(p.name for p in e.params), e


def test_a_sorters_order_names_the_data_item_at_each_place():
    keys = [3, 1, 2, 1]
    records = ["c", "a1", "b", "a2"]  # kept beside Data, found again through order()
    data = ra_riz.Collection()
    for key in keys:
        data.Add(key)
    sorter = ra_riz.create("RA_Riz.VariantSorter")
    sorter.Data = data
    sorter.Sort()
    order = sorter.order()
    assert sorted(order) == [1, 2, 3, 4]  # every record once, duplicates kept
    assert [keys[n - 1] for n in order] == list(sorter.Result) == [1, 1, 2, 3]
    assert sorted(records[n - 1] for n in order[:2]) == ["a1", "a2"]
