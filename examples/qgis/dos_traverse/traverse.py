"""The plugin's work, apart from its window: read a DOS traverse file, compute the
stations' coordinates with ra_riz, and put them into a point layer.

A traverse file, as the DOS survey programs wrote it (code page 852, CRLF):

    ; Sokszögvonal -- Kőbánya       <- a line from ';' on is a comment
    Kő-1    650000.000  240000.000  <- the start: NAME  E  N   (surveyors' Y, X)
    Kő-2    36°52'11.63"   100.000  <- each next station: NAME  BEARING  DISTANCE
    Kő-3    150g            50.000     from the station before it
    Kő-4    300g00c00cc     20,000

A bearing is a whole-circle bearing (from north, clockwise) in degrees, minutes
and seconds (36°52'11.63", 36 52 11.63, 36-52-11.63) or, with a g, in gon
(150g, 150g00c00cc, 150.0000g). Distances are metres; a decimal comma is read
as a point. Fields are split at blanks, so a bearing written with blanks goes
between double quotes or uses its marks without blanks.
"""
import re
from dataclasses import dataclass

import ra_riz

CODE_PAGE = 852
EAT_DMS, EAT_GON = 0, 1  # ra_riz.EAngleText
TITLE = "Traverse from a DOS point list"

# msgBoxWithChkAll's coded answers: the button, plus 10 with "Same for all".
OVERWRITE, KEEP, SAME_FOR_ALL = 1, 2, 10


class TraverseError(Exception):
    """A file the plugin cannot read: the message names the line."""


@dataclass(frozen=True)
class Station:
    name: str
    east: float
    north: float


def _fields(line):
    # Blanks split; "..." keeps a field with blanks in it whole.
    return [quoted or plain for quoted, plain in re.findall(r'"([^"]*)"|(\S+)', line)]


def _number(text, what, line_no):
    try:
        return float(text.replace(",", "."))
    except ValueError:
        raise TraverseError(f"line {line_no}: {what} {text!r} is not a number") from None


def read_traverse(data: bytes, mix=None):
    """The stations of a traverse file's bytes, the start first. Raises
    TraverseError naming the first line it cannot read; nothing is half-read."""
    mix = mix or ra_riz.clsMix()
    text = ra_riz.decode(data, CODE_PAGE)
    stations = []
    for line_no, line in enumerate(text.splitlines(), 1):  # CRLF, LF or CR alike
        fields = _fields(line.split(";", 1)[0])
        if not fields:
            continue
        if len(fields) != 3:
            raise TraverseError(f"line {line_no}: expected NAME and two values, "
                                f"found {len(fields)} field(s)")
        name, first, second = fields
        if not stations:
            stations.append(Station(name, _number(first, "E", line_no),
                                    _number(second, "N", line_no)))
            continue
        kind = EAT_GON if "g" in first.lower() else EAT_DMS
        ok, bearing, _failure = mix.fbAngleFromText(first, kind)
        if not ok:
            raise TraverseError(f"line {line_no}: bearing {first!r} is not an angle in "
                                + ("gon" if kind == EAT_GON else "degrees-minutes-seconds"))
        distance = _number(second, "distance", line_no)
        if distance < 0:
            raise TraverseError(f"line {line_no}: distance {second!r} is negative")
        before = stations[-1]
        # The library's polar point: x east, y north, bearing from north clockwise.
        east, north = mix.fPolarPt(before.east, before.north, bearing, distance)
        stations.append(Station(name, east, north))
    if not stations:
        raise TraverseError("the file holds no station")
    return stations


def misclosure(stations):
    """(dE, dN) from the start to where a closed traverse (its last station named
    as its first) came back, or None for an open one."""
    if len(stations) < 2 or stations[-1].name != stations[0].name:
        return None
    return stations[-1].east - stations[0].east, stations[-1].north - stations[0].north


def ask_overwrite(name, layer_name, mix=None):
    """The library's check-all box: OVERWRITE or KEEP, plus SAME_FOR_ALL when the
    user ticked it; 0 when the box was closed with Escape (cancel)."""
    mix = mix or ra_riz.clsMix()
    return mix.msgBoxWithChkAll(f'Point "{name}" already exists in {layer_name}. Overwrite?',
                                TITLE, True, "Same for all", 2, "Overwrite", "Keep", "", 2)


def _point(station):
    from qgis.core import QgsGeometry, QgsPointXY
    return QgsGeometry.fromPointXY(QgsPointXY(station.east, station.north))


def _ids_by_name(layer):
    ids = {}
    for feature in layer.getFeatures():
        ids.setdefault(feature["name"], []).append(feature.id())
    return ids


def add_to_layer(layer, stations, ask=ask_overwrite):
    """Adds the stations to layer (a point layer with a text field "name") and
    returns (added, overwritten, kept). A name the layer holds already is asked
    about; every answer comes first and the layer changes only after, so a
    cancelled question (None) leaves it as it was."""
    from qgis.core import QgsFeature

    existing = _ids_by_name(layer)
    for_all = None
    added, moved, kept = [], [], 0
    seen = set()
    for station in stations:
        if station.name in seen:  # a closed traverse ends where it started
            continue
        seen.add(station.name)
        if station.name not in existing:
            added.append(station)
            continue
        answer = for_all
        if answer is None:
            coded = ask(station.name, layer.name())
            if coded == 0:
                return None
            answer = coded % SAME_FOR_ALL
            if coded > SAME_FOR_ALL:
                for_all = answer
        if answer == OVERWRITE:
            moved.append(station)
        else:
            kept += 1

    # The questions are over: the layer as it is now (a host's ask may change it).
    alive = _ids_by_name(layer)
    geometries, overwritten = {}, 0
    for station in moved:
        if station.name not in alive:  # gone while asking: nothing to move, so add it
            added.append(station)
            continue
        overwritten += 1
        for fid in alive[station.name]:
            geometries[fid] = _point(station)
    new = []
    for station in added:
        feature = QgsFeature(layer.fields())
        feature["name"] = station.name
        feature.setGeometry(_point(station))
        new.append(feature)
    provider = layer.dataProvider()
    if geometries and not provider.changeGeometryValues(geometries):
        raise TraverseError(f"{layer.name()}: the points could not be moved: "
                            + "; ".join(provider.errors()))
    if new and not provider.addFeatures(new)[0]:
        raise TraverseError(f"{layer.name()}: the points could not be added: "
                            + "; ".join(provider.errors()))
    layer.updateExtents()
    layer.triggerRepaint()
    return len(new), overwritten, kept
