"""The Python module against the library: classes by name, members late-bound,
values both ways, by-reference write-back and errors."""
import decimal

import pytest

import ra_riz


@pytest.fixture
def mix():
    return ra_riz.create("RA_Riz.clsMix")


@pytest.mark.parametrize("name", ["RA_Riz.clsMix", "RA_Riz.clsComponent", "RA_Riz.clsDebug",
                                  "RA_Riz.clsFile", "RA_Riz.clsHunCharConv",
                                  "RA_Riz.VariantSorter", "RA_Riz.CollecionManager",
                                  "RA_Riz.GCommonDialog"])
def test_every_class_is_made_by_name_and_lists_its_members(name):
    obj = ra_riz.create(name)
    assert obj.type_name == name.split(".")[1]
    assert dir(obj), "no members listed"


def test_an_unknown_class_is_error_429():
    with pytest.raises(ra_riz.Error) as caught:
        ra_riz.create("RA_Riz.NoSuchClass")
    assert caught.value.number == 429


@pytest.mark.parametrize("call, expected", [
    (lambda m: m.fvRadFok(1, True), "57° 17' 44.81\""),
    (lambda m: m.FVRADFOK(1, True), "57° 17' 44.81\""),  # names without regard to case
    (lambda m: m.fsQuote("a\ud800b"), '"a\ud800b"'),  # a lone surrogate goes and comes back
    (lambda m: m.fsAPI2VBString("ab\x00cd"), "ab"),
    (lambda m: m.fbIsInLongRange(2147483647.0), True),
    (lambda m: m.fbIsInLongRange(2147483648.0), False),
])
def test_members_by_name(mix, call, expected):
    assert call(mix) == expected


def test_properties_read_and_write_as_attributes():
    sorter = ra_riz.create("RA_Riz.VariantSorter")
    sorter.EventFrequency = 25
    assert sorter.EventFrequency == 25
    component = ra_riz.clsComponent()
    component.sAppTitle = "Survey"
    assert ra_riz.clsComponent().sAppTitle == "Survey"  # the thread's one instance


def test_by_reference_arguments_write_back_into_refs(mix):
    degrees, minutes, seconds = ra_riz.Ref(0), ra_riz.Ref(0), ra_riz.Ref(0)
    mix.fRadFokPercMp(1, degrees, minutes, seconds)
    assert (degrees.value, minutes.value) == (57, 17)
    assert seconds.value == pytest.approx(44.81, abs=0.005)


@pytest.mark.parametrize("value", [
    None, ra_riz.Null, True, False, 0, -2147483648, 2147483647, 1.5, -0.0,
    "", "Tóth Árpád", "a\x00b", "\ud800", "\udc00x", "\ufeffPoint",
    decimal.Decimal("79228162514264337593543950335"), decimal.Decimal("-0.5"),
    [1, "two", [3.0]], [],
])
def test_values_come_back_as_they_went(value):
    bag = ra_riz.Collection()
    bag.Add(value)
    back = bag[0]
    assert back == value and type(back) is type(value)


# Text crosses as 16-bit units: lone surrogates and NULs pass as they are, and two
# surrogate code points that make a pair come back as the one character they encode.
@pytest.mark.parametrize("text, back", [
    ("a\x00\ud800", "a\x00\ud800"),
    ("\udfff\x00\ud800", "\udfff\x00\ud800"),
    ("\ud83d\ude00", "\U0001f600"),
])
def test_text_crosses_as_16_bit_units(mix, text, back):
    bag = ra_riz.Collection()
    bag.Add(text, text)
    assert bag[0] == back and bag[text] == back and bag[back] == back
    assert mix.fsQuote(text) == '"' + back + '"'


def test_a_collection_is_a_python_sequence():
    bag = ra_riz.Collection()
    for key, value in [("a", 1.5), ("b", "two"), ("c", None)]:
        bag.Add(value, key)
    assert len(bag) == 3
    assert list(bag) == [1.5, "two", None]
    assert (bag[1], bag[-1], bag["b"]) == ("two", None, "two")
    bag.Remove("a")
    assert list(bag) == ["two", None]
    with pytest.raises(IndexError):
        bag[2]


def test_a_loop_that_changes_the_collection_it_walks_stays_sound():
    bag = ra_riz.Collection()
    for value in ["a", "b", "c"]:
        bag.Add(value, value)
    seen = []
    for value in bag:  # the loop walks the items as they were when it began
        seen.append(value)
        bag.Remove(value)  # the current item
        bag.Add(value + "2")
    assert seen == ["a", "b", "c"]
    assert list(bag) == ["a2", "b2", "c2"]
    with pytest.raises(ra_riz.Error):
        for value in bag:
            bag["no such key"]  # an error from the library inside the loop body
    assert len(bag) == 3


def test_an_array_with_another_lower_bound_keeps_it():
    bag = ra_riz.Collection()
    bag.Add(ra_riz.Array(1, [10, 20]))
    back = bag[0]
    assert (back.lower, list(back.items)) == (1, [10, 20])
    assert back == ra_riz.Array(1, [10, 20]), "equal by value"
    assert back != ra_riz.Array(0, [10, 20]) and back != ra_riz.Array(1, [10, 21])
    with pytest.raises(TypeError):
        hash(back)


def test_null_and_missing_come_back_as_the_singletons():
    bag = ra_riz.Collection()
    bag.Add(ra_riz.Null)
    bag.Add([ra_riz.Missing])
    assert bag[0] is ra_riz.Null and bag[1][0] is ra_riz.Missing


def self_holding_list():
    items = [1]
    items.append(items)
    return items


def deep_list(depth):
    items = []
    for _ in range(depth):
        items = [items]
    return items


@pytest.mark.parametrize("value", [
    self_holding_list(),
    [0, (self_holding_list(),)],
    ra_riz.Array(1, [self_holding_list()]),
    deep_list(100000),
])
def test_a_list_that_holds_itself_or_nests_too_deep_is_refused(value):
    bag = ra_riz.Collection()
    with pytest.raises(ValueError, match="contains itself|nested"):
        bag.Add(value)
    assert len(bag) == 0
    bag.Add([[1, 2], [1, 2]])  # the same list twice, side by side, is fine
    shared = [3]
    bag.Add([shared, shared])
    assert bag[1] == [[3], [3]]


def test_wide_ints_become_decimals_and_past_96_bits_overflow():
    bag = ra_riz.Collection()
    bag.Add(2 ** 40)
    assert bag[0] == decimal.Decimal(2 ** 40)
    with pytest.raises(ra_riz.Error) as caught:
        bag.Add(2 ** 100)
    assert caught.value.number == 6


@pytest.mark.parametrize("call, number", [
    (lambda m: m.NoSuchMember(), 438),
    (lambda m: m.NoSuchMember, 438),
    (lambda m: m.fvRadFok(), 450),
    (lambda m: m.fvRadFok("not a number", True), 13),
    (lambda m: m.fvRadFok(object(), True), 13),
])
def test_errors_carry_number_source_and_description(mix, call, number):
    with pytest.raises(ra_riz.Error) as caught:
        call(mix)
    assert caught.value.number == number
    assert caught.value.description
    assert isinstance(caught.value.source, str)


@pytest.mark.parametrize("call, number, argument", [
    (lambda m: m.fvRadFok("abc"), 13, "fvRadFok: argument 1, rad"),  # the short way
    (lambda m: m._call("fvRadFok", "abc"), 13, "fvRadFok: argument 1, rad"),
    (lambda m: m.fPrintDouble(1.0, 300), 6, "fPrintDouble: argument 2, "),
    (lambda m: m.fvRadFok(), 450, None),
    (lambda m: m.NoSuchMember(), 438, None),
])
def test_description_is_the_librarys_text_and_the_argument_stands_apart(mix, call, number,
                                                                        argument):
    with pytest.raises(ra_riz.Error) as caught:
        call(mix)
    error = caught.value
    assert error.number == number
    if argument is None:
        assert error.argument is None and str(error) == error.description
        return
    # Hosts compare description with the library's texts: the context is not in it.
    assert error.description == ra_riz._describe(number)
    assert error.argument.startswith(argument)
    assert str(error) == f"{error.description} ({error.argument})"


def test_objects_compare_by_identity():
    assert ra_riz.clsMix() == ra_riz.clsMix()
    assert ra_riz.create("RA_Riz.clsMix") != ra_riz.create("RA_Riz.clsMix")


def test_an_unknown_member_is_also_an_attribute_error(mix):
    assert not hasattr(mix, "NoSuchMember")
    assert getattr(mix, "NoSuchMember", "default") == "default"
    with pytest.raises(ra_riz.NoSuchMemberError) as caught:
        mix.NoSuchMember
    assert isinstance(caught.value, AttributeError) and isinstance(caught.value, ra_riz.Error)
    assert caught.value.number == 438


def test_truth_and_length_follow_python():
    mix = ra_riz.clsMix()
    assert bool(mix) is True
    with pytest.raises(TypeError):
        len(mix)
    bag = ra_riz.Collection()
    assert not bag and len(bag) == 0
    bag.Add(1)
    assert bag and len(bag) == 1


@pytest.mark.parametrize("error", [
    ra_riz.Error(9, "no such point", "survey"),
    ra_riz.Error(5),
    ra_riz.NoSuchMemberError(438, "Pont", "clsMix"),
    ra_riz.Error(13, "Type mismatch", "clsMix", "fvRadFok: argument 1, rad"),
])
def test_errors_pickle_and_copy(error):
    import copy
    import pickle
    error.point = 12
    for again in (pickle.loads(pickle.dumps(error)), copy.copy(error), copy.deepcopy(error)):
        assert type(again) is type(error)
        assert (again.number, again.description, again.source, again.argument, again.point) == \
            (error.number, error.description, error.source, error.argument, 12)
        assert str(again) == str(error)


def test_objects_are_one_python_object_each():
    sorter = ra_riz.create("RA_Riz.VariantSorter")
    sorter.Data = ra_riz.Collection()
    assert sorter.Data is sorter.Data
    assert ra_riz.clsMix() is ra_riz.clsMix()


# ---- 8-bit text --------------------------------------------------------------


@pytest.mark.parametrize("codepage, data, text", [
    (852, b"\xa0rv\xa1zt\xfbr\x8b t\x81k\x94rf\xa3r\xa2g\x82p", "árvíztűrő tükörfúrógép"),
    (850, b"\x82\x94", "éö"),
    ("CWI", b"\xa0\x82", "áé"),
    (1250, b"\xe1rv\xedzt\xfbr\xf5", "árvíztűrő"),
    ("ISO-8859-2", b"\xf5\xfb", "őű"),
])
def test_decode_and_encode_through_the_librarys_code_pages(codepage, data, text):
    assert ra_riz.decode(data, codepage) == text
    assert ra_riz.encode(text, codepage) == data


def test_every_byte_decodes_and_comes_back():
    every = bytes(range(256))
    for codepage in (852, 1250, "CWI", None):
        assert ra_riz.encode(ra_riz.decode(every, codepage), codepage) == every


@pytest.mark.parametrize("errors, expected", [("replace", b"a?b?"), ("ignore", b"ab")])
def test_a_character_the_page_lacks(errors, expected):
    text = "a€b\U0001F600"
    with pytest.raises(UnicodeEncodeError) as caught:
        ra_riz.encode(text, 852)
    assert (caught.value.start, caught.value.end) == (1, 2)
    assert isinstance(caught.value, ValueError)
    assert ra_riz.encode(text, 852, errors=errors) == expected


@pytest.mark.parametrize("codepage", ["NO-SUCH-PAGE", 99999, "UTF-8"])
def test_an_unknown_or_multibyte_code_page_is_refused(codepage):
    with pytest.raises(ValueError):
        ra_riz.decode(b"a", codepage)


@pytest.mark.parametrize("data", [b"\xa0rv\xa1z", bytearray(b"abc")])
def test_bytes_for_text_is_a_type_error_that_points_to_decode(mix, data):
    with pytest.raises(TypeError, match="decode") as caught:
        mix.fsDos2Win(data)
    assert "sDos" in str(caught.value), "it names the parameter"
