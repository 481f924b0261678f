#!/usr/bin/python3
"""traverse: a plain Python host of ra_riz.

Reads a traverse, one station a line ("NUMBER Y X" in metres, # starts a comment),
checks each point number as a typed field would (1 to 99999), and prints every
leg's length and bearing, in degrees-minutes-seconds and in gon. Then converts a
small Hungarian DOS text (code page 852) to Windows-1250 with the library's
converter and prints it.

    PYTHONPATH=build/python python3 examples/python/traverse.py [FILE]

FILE defaults to examples/traverse/sample.txt. A bad point number shows the
library's message (on stderr without a desktop) and its line is skipped.
"""
import pathlib
import sys
import tempfile

import ra_riz

SAMPLE = pathlib.Path(__file__).resolve().parent.parent / "traverse" / "sample.txt"
KOORDSYS_GEOD = 1  # survey bearings: from +X (north) turning toward +Y (east)

# The character sets of clsHunCharConv.eCHAR_SET_FROM / eCHAR_SET_TO.
DOS_IBM_852, WIN_1250_CE = 2, 3

# The library reads 8-bit text through the user's code page, Windows-1250 unless
# the host installs another: each byte is one character, and the five bytes that
# 1250 leaves undefined stand for the C1 control of the same number, so every
# byte comes back as itself. These two tables do the same on the Python side.
_BYTE_TO_CHAR = {}
for _byte in range(256):
    try:
        _BYTE_TO_CHAR[_byte] = bytes([_byte]).decode("cp1250")
    except UnicodeDecodeError:
        _BYTE_TO_CHAR[_byte] = chr(_byte)
_CHAR_TO_BYTE = {ord(char): byte for byte, char in _BYTE_TO_CHAR.items()}


def from_8bit(data: bytes) -> str:
    """Bytes as the library sees them: one character of the code page each."""
    return data.decode("latin-1").translate(_BYTE_TO_CHAR)


def to_8bit(text: str) -> bytes:
    """The library's 8-bit text back to its bytes."""
    return text.translate(_CHAR_TO_BYTE).encode("latin-1")


def read_stations(lines, mix):
    """(number, y, x) for each good line."""
    stations = []
    for line_no, line in enumerate(lines, 1):
        fields = line.split()
        if not fields or fields[0].startswith("#"):
            continue
        ok = ra_riz.Ref(False)
        # The library's typed-number check: on failure its message box, captioned
        # with the rejected text, in the user's language.
        number = mix.fStr2Long(ok, fields[0], 1, 99999, True)
        if not ok.value:
            continue
        try:
            y, x = (float(field) for field in fields[1:])
        except ValueError:
            print(f"line {line_no}: expected NUMBER Y X", file=sys.stderr)
            continue
        stations.append((number, y, x))
    return stations


def print_legs(stations, mix):
    total = 0.0
    for (n1, y1, x1), (n2, y2, x2) in zip(stations, stations[1:]):
        rad, dist = ra_riz.Ref(None), ra_riz.Ref(None)
        # Y before X, as surveyors write them; by-reference results come back in Refs.
        mix.fGetAngle_Dist(y1, x1, y2, x2, KOORDSYS_GEOD, rad, dist)
        if dist.value is None:  # a leg of length 0 has no bearing: nothing is written
            print(f"{n1} -> {n2}  same point")
            continue
        total += dist.value
        dms = mix.fvRadFok(rad.value, True)  # 36° 40' 23.01"
        gon = mix.fvRad400(rad.value, True)  # 40g 74c 78.42cc
        print(f"{n1} -> {n2}  {dist.value:.3f} m  {dms}  {gon}")
    print(f"total {total:.3f} m over {len(stations)} stations")


def convert_dos_text(folder: pathlib.Path, mix):
    """Writes a DOS 852 sample, converts it to Windows-1250 beside it, and returns
    the text of the result."""
    expected = "Győr, Szőlő utca 12.\r\nÁrvíztűrő tükörfúrógép: ő ű á é ü\r\n"
    dos_file = folder / "points-852.txt"
    dos_file.write_bytes(expected.encode("cp852"))  # what a DOS program left behind

    converter = ra_riz.clsHunCharConv()
    converter.eCHAR_SET_FROM = DOS_IBM_852
    converter.eCHAR_SET_TO = WIN_1250_CE
    converted = converter.sConvertText(from_8bit(dos_file.read_bytes()))
    win_file = folder / "points-1250.txt"
    win_file.write_bytes(to_8bit(converted))

    # Read back as Windows-1250 it must be the text the DOS program meant.
    text = win_file.read_bytes().decode("cp1250")
    if text != expected:
        raise RuntimeError(f"{win_file.name} reads {text!r}, expected {expected!r}")
    # fsDos2Win does the same in one call, for one-line fields: line feeds become
    # spaces, carriage returns stay.
    one_line = mix.fsDos2Win(from_8bit(dos_file.read_bytes()))
    if one_line != expected.replace("\n", " "):
        raise RuntimeError(f"fsDos2Win gave {one_line!r}")
    return text


def main(argv):
    if len(argv) > 2:
        print("usage: traverse.py [FILE]", file=sys.stderr)
        return 2
    path = pathlib.Path(argv[1]) if len(argv) == 2 else SAMPLE
    try:
        lines = path.read_text(encoding="utf-8").splitlines()
    except OSError as e:
        print(f"traverse: cannot read {path}: {e.strerror}", file=sys.stderr)
        return 1
    except UnicodeDecodeError:
        print(f"traverse: {path} is not UTF-8 text", file=sys.stderr)
        return 1

    mix = ra_riz.clsMix()  # the thread's implicit instance
    print_legs(read_stations(lines, mix), mix)

    with tempfile.TemporaryDirectory(prefix="traverse-") as folder:
        text = convert_dos_text(pathlib.Path(folder), mix)
    print(text.replace("\r\n", "\n"), end="")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (ra_riz.Error, OSError, RuntimeError) as e:
        print(f"traverse: {e}", file=sys.stderr)
        sys.exit(1)
