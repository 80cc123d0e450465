#!/usr/bin/env python3
"""Runs the real sonnenpfad-cli and reads back what it printed and wrote.

    cli_test.py PATH_TO_SONNENPFAD_CLI CASE

Each CASE is one CTest test; it prints what failed and exits non-zero on failure.
"""

import csv
import datetime
import json
import glob
import math
import os
import resource
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

CLI = sys.argv[1]
GPX_NS = {"gpx": "http://www.topografix.com/GPX/1/1", "sp": "urn:sonnenpfad:gpx:1"}

# The summary of the program's default walk (51.45° N, 7.0° E, 22.12.2004, 5 km/h,
# steps of 1 km), computed once by the walk engine. 40 steps of 0.2 h: a December
# day at this latitude, sunrise about 8:36 to the walk's end about 16:37.
DEFAULT_SUMMARY = [
    "ges. Wegstrecke:   40.0 km",
    "Gesamtzeit:    8.0 h",
    "Zielort: 51.14°,   7.00°",
    "Entfernung vom Startort:    34.3 km",
    "östl. Umkehrpunkt: 51.29°,   7.14°",
]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(*arguments, launcher=(), cwd=None, preexec_fn=None, timeout=120):
    result = subprocess.run([*launcher, CLI, *arguments], capture_output=True, timeout=timeout, cwd=cwd,
                            preexec_fn=preexec_fn)
    return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8")


# Starts the calculator so that permission bits hold for it even under root: without
# the capabilities with which root reads and writes any file. None where that cannot
# be done (root without util-linux's setpriv).
def permission_bound_launcher():
    if os.geteuid() != 0:
        return ()
    setpriv = shutil.which("setpriv")
    return (setpriv, "--bounding-set=-dac_override,-dac_read_search") if setpriv else None


def run_ok(*arguments):
    status, out, err = run(*arguments)
    check(status == 0, f"{arguments}: status {status}, stderr {err!r}")
    check(err == "", f"{arguments}: stderr {err!r}")
    return out


def walk_json(*arguments):
    return json.loads(run_ok("walk", "--json", *arguments))


def number_in(line):
    """The number between the label's colon and the unit of a summary line."""
    return float(line.split(":", 1)[1].split()[0].rstrip("°,"))


def case_default_walk():
    lines = run_ok("walk").splitlines()
    check(lines == DEFAULT_SUMMARY, f"summary lines {lines}")
    # Physically: about 8 h from sunrise to sunset at 5 km/h is about 40 km, and a
    # walk that follows the winter sun through the south ends well south of the start.
    distance, hours = number_in(lines[0]), number_in(lines[1])
    check(35 <= distance <= 45 and 7 <= hours <= 9, f"distance {distance} km in {hours} h")
    check(abs(distance - 5 * hours) < 1e-9, "distance = speed × time")
    check(number_in(lines[2]) < 51.45 - 0.2, "end point south of the start")
    # Every option given explicitly, with decimal commas as at the prompts.
    explicit = run_ok("walk", "--lat", "51,45", "--lon=7,0", "--date", "22.12.2004", "--speed", "5", "--step", "1")
    check(explicit.splitlines() == DEFAULT_SUMMARY, f"explicit default walk {explicit!r}")


def case_usage_errors():
    cases = [
        # arguments, status, start of the message after "sonnenpfad-cli: "
        ([], 2, "kein Befehl angegeben"),
        (["fly"], 2, "unbekannter Befehl fly"),
        (["walk", "--foo"], 2, "unbekannte Option --foo"),
        (["walk", "--lat"], 2, "--lat: Wert fehlt"),
        (["walk", "--lat", "95"], 2, "--lat 95: Die Breite muss zwischen -90° und 90° liegen"),
        (["walk", "--lat", "nan"], 2, "--lat nan: keine gültige Zahl (Fehler an Stelle 1)"),
        (["walk", "--lon", "inf"], 2, "--lon inf: keine gültige Zahl"),
        (["walk", "--speed", "1e5000"], 2, "--speed 1e5000: keine gültige Zahl (Fehler an Stelle 6)"),
        (["walk", "--step", "--5"], 2, "--step --5: keine gültige Zahl (Fehler an Stelle 2)"),
        (["walk", "--lat", "$"], 2, "--lat $: keine gültige Zahl"),
        (["walk", "--lat", ""], 2, '--lat "": keine gültige Zahl'),
        (["walk", "--lat", "9" * 100000], 2, "--lat 9999999999"),
        (["walk", "--date", "29.2.2003"], 2, "--date 29.2.2003: Diesen Tag gibt es"),
        (["walk", "--max-hours", "-1"], 2, "--max-hours -1: Die Höchstdauer muss größer als 0 h"),
        (["walk", "--lat", "80", "--date", "21.6.2004", "--step", "0.000024", "--max-hours", "10307"], 2,
         "--max-hours 10307: mehr als 100000000 Schritte (--max-hours × --speed / --step)"),
        (["walk", "--track", "weg.kml"], 2, "--track weg.kml: unbekanntes Format"),
        (["sun", "--time", "25.00"], 2, "--time 25.00: Die Uhrzeit muss"),
        (["sun", "--jd", "2451545", "--date", "1.1.2000"], 2, "--jd steht für Datum und Uhrzeit"),
    ]
    for arguments, expected_status, expected_start in cases:
        status, out, err = run(*arguments)
        label = " ".join(a[:20] for a in arguments)
        check(status == expected_status, f"{label}: status {status}")
        check(out == "", f"{label}: stdout {out[:80]!r}")
        lines = err.splitlines()
        check(len(lines) == 1 and err.endswith("\n"), f"{label}: stderr not one line: {err[:200]!r}")
        check(err.startswith("sonnenpfad-cli: " + expected_start), f"{label}: stderr {err[:200]!r}")
        check(len(err) < 300, f"{label}: stderr of {len(err)} characters")
    status, out, err = run("--help")
    check(status == 0 and err == "" and out.startswith("Aufruf:"), f"--help: {status} {err!r}")
    check("sonnenpfad-cli walk" in out and "sonnenpfad-cli sun" in out, "usage names both commands")


def check_degrees_beside_radians(data, label):
    """Every "_rad" member has a "_deg" member right after it with the same angle."""
    keys = list(data)
    for i, key in enumerate(keys):
        if key.endswith("_rad"):
            twin = key[:-4] + "_deg"
            check(keys[i + 1:i + 2] == [twin], f"{label}: {twin} does not follow {key}")
            check(math.isclose(data.get(twin, math.nan), math.degrees(data[key]), rel_tol=1e-15, abs_tol=1e-15),
                  f"{label}: {twin} {data.get(twin)} is not {key} {data[key]}")


def case_walk_json():
    data = walk_json()
    check_degrees_beside_radians(data, "walk")
    text_lines = run_ok("walk").splitlines()
    expected_keys = {"steps", "sunrise", "sunset", "start_azimuth_rad", "sunset_reached", "distance_km", "hours",
                     "start", "end", "great_circle_km", "extremes", "summary", "max_hours", "notice"}
    check(expected_keys <= data.keys(), f"keys {sorted(data)}")
    steps = data["steps"]
    check(isinstance(steps, int) and steps == 40, f"steps {steps}")
    check(data["sunset_reached"] is True and data["notice"] is None, "the sun set")
    check(math.isclose(data["distance_km"], steps * 1.0, rel_tol=1e-15), f"distance {data['distance_km']}")
    check(math.isclose(data["hours"], steps * 0.2, rel_tol=1e-15), f"hours {data['hours']}")
    check(data["summary"] == text_lines, "summary equals the text output")
    check(8.5 < data["sunrise"] < 8.7 and 16.3 < data["sunset"] < 16.5, f"{data['sunrise']}–{data['sunset']}")
    check(-math.pi <= data["start_azimuth_rad"] < -0.5, "first step towards the south-east")
    check(data["start"] == {"lat_deg": 51.45, "lon_deg": 7.0}, f"start {data['start']}")
    end = data["end"]
    check(f"{end['lat_deg']:.2f}" == "51.14" and f"{end['lon_deg']:.2f}" == "7.00", f"end {end}")
    check(f"{data['great_circle_km']:.1f}" == "34.3", f"great circle {data['great_circle_km']}")
    check(data["great_circle_km"] <= data["distance_km"], "no shorter way than the great circle")
    extremes = data["extremes"]
    check(set(extremes) == {"north", "south", "east", "west"}, f"extremes {sorted(extremes)}")
    check(extremes["south"]["lat_deg"] <= end["lat_deg"] + 0.01, "southern extreme")
    check(f"{extremes['east']['lat_deg']:.2f},{extremes['east']['lon_deg']:.2f}" == "51.29,7.14", "eastern extreme")
    # The reals carry the full double, not the summary's rounding.
    raw = run_ok("walk", "--json")
    end_text = raw.split('"end"')[1].split('"lat_deg":')[1].split(",")[0].strip()
    check(len(end_text.replace(".", "")) >= 15, f"end latitude written as {end_text}")


def case_tracks():
    data = walk_json()
    steps, sunrise = data["steps"], data["sunrise"]
    with tempfile.TemporaryDirectory() as folder:
        for extension in ("gpx", "geojson", "csv"):
            path = os.path.join(folder, "weg." + extension)
            for attempt in range(2):  # the second run replaces the first file
                check(walk_json("--track", path)["steps"] == steps, f"{extension}: same walk with a track")
            points = read_track(path, extension)
            check(len(points) == steps + 1, f"{extension}: {len(points)} points for {steps} steps")
            check(all(-90 <= lat <= 90 and -180 <= lon <= 180 for _, lat, lon, _, _ in points),
                  f"{extension}: coordinates in range")
            step0, lat0, lon0, clock0, ut0 = points[0]
            check((step0, lat0, lon0) == (0, 51.45, 7.0), f"{extension}: start {points[0][:3]}")
            check(abs(clock0 - sunrise) < 1e-12, f"{extension}: start at sunrise")
            # The clock is UT + 1 h.
            ut_hours = ut0.hour + ut0.minute / 60 + (ut0.second + ut0.microsecond / 1e6) / 3600
            check(abs((ut_hours + 1) - clock0) < 1e-6, f"{extension}: clock {clock0} vs UT {ut0}")
            for (s1, _, _, c1, u1), (s2, _, _, c2, u2) in zip(points, points[1:]):
                if not (s2 == s1 + 1 and abs(c2 - c1 - 0.2) < 1e-9
                        and abs((u2 - u1).total_seconds() - 720) <= 0.002):
                    check(False, f"{extension}: step {s1} → {s2} at {c1} {u1} → {c2} {u2}")
                    break
        check(sorted(os.listdir(folder)) == ["weg.csv", "weg.geojson", "weg.gpx"],
              f"files left: {os.listdir(folder)}")


def parse_ut(text):
    return datetime.datetime.fromisoformat(text.replace("Z", "+00:00"))


J2000 = datetime.datetime(2000, 1, 1, 12, tzinfo=datetime.timezone.utc)  # Julian date 2451545


def julian_date(instant):
    """The Julian date of an aware datetime, proleptic Gregorian as Python counts."""
    return 2451545 + (instant - J2000) / datetime.timedelta(days=1)


def read_track(path, extension):
    """(step, lat, lon, clock_hours, ut) of every walked point in a track file."""
    if extension == "gpx":
        root = ET.parse(path).getroot()
        check(root.tag == "{http://www.topografix.com/GPX/1/1}gpx" and root.get("version") == "1.1", "GPX 1.1")
        points = []
        for p in root.findall("gpx:trk/gpx:trkseg/gpx:trkpt", GPX_NS):
            lon = float(p.get("lon"))
            check(-180 <= lon < 180, f"GPX longitude {lon}")
            points.append((int(p.find("gpx:extensions/sp:step", GPX_NS).text), float(p.get("lat")), lon,
                           float(p.find("gpx:extensions/sp:clock_hours", GPX_NS).text),
                           parse_ut(p.find("gpx:time", GPX_NS).text)))
        return points
    if extension == "geojson":
        with open(path, encoding="utf-8") as f:
            feature = json.load(f)
        check(feature["type"] == "Feature" and feature["geometry"]["type"] == "MultiLineString", "GeoJSON Feature")
        properties = feature["properties"]
        points = []
        for part, steps, clocks, uts in zip(feature["geometry"]["coordinates"], properties["step"],
                                            properties["clock_hours"], properties["ut"]):
            check(len(part) == len(steps) == len(clocks) == len(uts) and len(part) >= 2, "GeoJSON part shape")
            for (lon, lat), step, clock, ut in zip(part, steps, clocks, uts):
                if step is not None:  # not an inserted ±180° crossing
                    points.append((step, lat, lon, clock, parse_ut(ut)))
        return points
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    check(rows and list(rows[0]) == ["step", "clock_hours", "ut", "jd", "lat_deg", "lon_deg"], "CSV header")
    for r in rows:
        if r["ut"] and not check(abs(julian_date(parse_ut(r["ut"])) - float(r["jd"])) < 2e-8,
                                 f"CSV ut {r['ut']} is not jd {r['jd']}"):
            break
    return [(int(r["step"]), float(r["lat_deg"]), float(r["lon_deg"]), float(r["clock_hours"]), parse_ut(r["ut"]))
            for r in rows]


def case_antimeridian_track():
    with tempfile.TemporaryDirectory() as folder:
        geojson, gpx = os.path.join(folder, "weg.geojson"), os.path.join(folder, "weg.gpx")
        steps = walk_json("--lon", "179.9", "--track", geojson)["steps"]
        walk_json("--lon", "179.9", "--track", gpx)
        with open(geojson, encoding="utf-8") as f:
            parts = json.load(f)["geometry"]["coordinates"]
        check(len(parts) >= 2, f"the walk from 179.9° E crosses 180°: {len(parts)} part(s)")
        for i, part in enumerate(parts):
            check(len(part) >= 2, f"part {i} has {len(part)} position(s)")
            jumps = [abs(b[0] - a[0]) for a, b in zip(part, part[1:])]
            check(max(jumps) <= 180, f"part {i} jumps {max(jumps)}° in longitude")
        for earlier, later in zip(parts, parts[1:]):
            check(abs(earlier[-1][0]) == 180 and later[0][0] == -earlier[-1][0]
                  and later[0][1] == earlier[-1][1], "parts meet at the crossing")
        check(len(read_track(geojson, "geojson")) == steps + 1, "every step once")
        gpx_points = read_track(gpx, "gpx")
        check(len(gpx_points) == steps + 1, "GPX has every step")
        check(any(lon < 0 for _, _, lon, _, _ in gpx_points), "the GPX track reaches the western side")


def case_sun_never_sets():
    # 80° N at midsummer: the live walk would go on for ever.
    # The warning goes to the standard error, the summary alone to the output.
    notice = "Die Sonne ist nach 72 h nicht untergegangen; der Weg wurde abgebrochen."
    status, text, err = run("walk", "--lat", "80", "--date", "21.6.2004")
    out = text.splitlines()
    check(status == 0 and err == f"sonnenpfad-cli: {notice}\n", f"status {status}, stderr {err!r}")
    check(out[0:2] == ["ges. Wegstrecke:  360.0 km", "Gesamtzeit:   72.0 h"], f"summary {out[0:2]}")
    check(any(line.startswith("Zielort:") for line in out), "end point in the summary")
    status, text, err = run("walk", "--json", "--lat", "80", "--date", "21.6.2004")
    data = json.loads(text)
    check(status == 0 and err == f"sonnenpfad-cli: {notice}\n", f"JSON: status {status}, stderr {err!r}")
    check(data["sunset_reached"] is False and data["steps"] == 360, f"{data['sunset_reached']} {data['steps']}")
    check(math.isclose(data["hours"], 72.0, rel_tol=1e-15), f"hours {data['hours']}")
    check(data["notice"] == notice and data["summary"] == out, "JSON notice and summary")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "weg.csv")
        status, text, err = run("walk", "--json", "--lat", "80", "--date", "21.6.2004", "--max-hours", "5",
                                "--track", path)
        short = json.loads(text)
        check(short["steps"] == 25 and short["max_hours"] == 5, f"5 h: {short['steps']} steps")
        check(len(read_track(path, "csv")) == 26, "5 h track")


def case_track_write_failure():
    with tempfile.TemporaryDirectory() as folder:
        missing = os.path.join(folder, "fehlt", "weg.gpx")
        status, out, err = run("walk", "--track", missing)
        check(status == 1 and out == "", f"missing folder: status {status}")
        check(err.startswith("sonnenpfad-cli: --track ") and len(err.splitlines()) == 1, f"stderr {err!r}")
        check(not os.path.exists(os.path.dirname(missing)), "nothing created")

        # A folder in the file's place: the rename fails, the folder stays.
        occupied = os.path.join(folder, "weg.csv")
        os.mkdir(occupied)
        status, out, err = run("walk", "--track", occupied)
        check(status == 1 and os.path.isdir(occupied), f"folder in the way: status {status}")
        check(os.listdir(folder) == ["weg.csv"], f"left behind: {os.listdir(folder)}")

        # A refused walk does not touch an existing track.
        old = os.path.join(folder, "alt.geojson")
        with open(old, "w") as f:
            f.write("alt")
        status, _, _ = run("walk", "--lat", "95", "--track", old)
        check(status == 2 and open(old).read() == "alt", "refused walk kept the old track")

        launcher = permission_bound_launcher()
        if launcher is None:
            print("read-only folder: skipped, root may write anywhere and setpriv is missing")
        else:
            locked = os.path.join(folder, "gesperrt")
            os.mkdir(locked)
            kept = os.path.join(locked, "weg.gpx")
            with open(kept, "w") as f:
                f.write("alt")
            os.chmod(locked, 0o555)
            try:
                status, _, err = run("walk", "--track", kept, launcher=launcher)
                check(status == 1 and err.count("\n") == 1, f"read-only folder: status {status}")
                check(open(kept).read() == "alt" and os.listdir(locked) == ["weg.gpx"], "old file untouched")
            finally:
                os.chmod(locked, 0o755)


def case_sun_report():
    data = json.loads(run_ok("sun", "--json", "--date", "22.12.2004", "--time", "12.00", "--lat", "51.45",
                             "--lon", "7.0"))
    keys = {"jd", "ecl_lon_rad", "ecl_lat_rad", "distance_au", "ra_rad", "dec_rad", "azimuth_rad", "altitude_rad",
            "day_class", "sunrise", "sunset"}
    check(keys <= data.keys(), f"keys {sorted(data)}")
    check_degrees_beside_radians(data, "sun")
    check(sum(key.endswith("_deg") for key in data) == 6, f"the six angles in degrees: {sorted(data)}")
    check(abs(data["jd"] - 2453361.958333333) < 1e-8, f"jd {data['jd']}")
    check(0 <= data["ecl_lon_rad"] < 2 * math.pi and 0 <= data["ra_rad"] < 2 * math.pi, "angles in range")
    check(0.98 < data["distance_au"] < 0.99, "perihelion is near in December")
    check(abs(math.degrees(data["dec_rad"]) + 23.45) < 0.1, f"solstice declination {data['dec_rad']}")
    check(data["day_class"] == 1 and data["sunrise"] < 12 < data["sunset"], "day at Essen")
    check(-0.2 < data["azimuth_rad"] < 0 and 0.2 < data["altitude_rad"] < 0.3, "low in the south-south-east")
    # The same instant given as a Julian date: the same Sun, the same day.
    by_jd = json.loads(run_ok("sun", "--json", "--jd", repr(data["jd"])))
    for key in keys:
        check(math.isclose(by_jd[key], data[key], rel_tol=1e-9, abs_tol=1e-9), f"--jd {key}: {by_jd[key]}")
    text = run_ok("sun").splitlines()
    labels = [line.split(":", 1)[0] for line in text]
    check(labels == ["Zeitpunkt", "Julianisches Datum", "Ekliptikale Länge", "Ekliptikale Breite", "Entfernung",
                     "Rektaszension", "Deklination", "Azimut", "Höhe", "Tagesart", "Sonnenaufgang",
                     "Sonnenuntergang"], f"labels {labels}")
    check(any(line.startswith("Sonnenaufgang:") and "8:36:43" in line for line in text), "sunrise as h:mm:ss")
    for date, day_class in (("21.6.2004", 2), ("21.12.2004", 0)):
        arctic = json.loads(run_ok("sun", "--json", "--lat", "80", "--date", date))
        check(arctic["day_class"] == day_class, f"80° N on {date}: class {arctic['day_class']}")


# The shipped map files, which the pictures read from the working directory.
MAP_DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")


def run_in(folder, *arguments, timeout=120):
    # As on a machine without a display, or with one the calculator must not use.
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    environment["QT_QPA_PLATFORM"] = "xcb"
    result = subprocess.run([CLI, *arguments], capture_output=True, timeout=timeout, cwd=folder, env=environment)
    return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8")


def picture_size(path):
    """Width and height from a PNG's or BMP's header; None for anything else."""
    with open(path, "rb") as f:
        head = f.read(26)
    if head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR":
        return struct.unpack(">II", head[16:24])
    if head[:2] == b"BM":
        width, height = struct.unpack("<ii", head[18:26])
        return width, abs(height)
    return None


def case_pictures():
    with tempfile.TemporaryDirectory() as folder:
        for name in ("ERDE_1.BIN", "grenze_1.bin", "CITY.DAT"):
            shutil.copy(os.path.join(MAP_DATA, name), folder)
        status, out, err = run_in(folder, "walk", "--png", "walk.png", "--bmp", "walk.bmp", "--size", "640x360",
                                  "--cities")
        check(status == 0 and err == "", f"pictures: status {status}, stderr {err!r}")
        check(out.splitlines() == DEFAULT_SUMMARY, f"pictures: summary {out!r}")
        check(picture_size(os.path.join(folder, "walk.png")) == (640, 360), "PNG of 640 x 360")
        check(picture_size(os.path.join(folder, "walk.bmp")) == (640, 360), "BMP of 640 x 360")
        status, _, err = run_in(folder, "walk", "--png", "full.png")
        check(status == 0 and err == "", f"default size: status {status}, stderr {err!r}")
        check(picture_size(os.path.join(folder, "full.png")) == (1920, 1080), "PNG of 1920 x 1080 by default")
        expected = ["CITY.DAT", "ERDE_1.BIN", "full.png", "grenze_1.bin", "walk.bmp", "walk.png"]
        check(sorted(os.listdir(folder)) == expected, f"files left: {sorted(os.listdir(folder))}")
        # "-" is the standard output, which then carries the picture alone.
        for option, name in (("--png", "walk.png"), ("--bmp", "walk.bmp")):
            result = subprocess.run([CLI, "walk", option, "-", "--size", "640x360", "--cities"], capture_output=True,
                                    cwd=folder, env={**os.environ, "QT_QPA_PLATFORM": "offscreen"}, timeout=120)
            with open(os.path.join(folder, name), "rb") as f:
                check(result.returncode == 0 and result.stdout == f.read(), f"{option} -: not the picture of the file")
        check(sorted(os.listdir(folder)) == expected, f"files left after -: {sorted(os.listdir(folder))}")

        os.remove(os.path.join(folder, "ERDE_1.BIN"))
        status, out, err = run_in(folder, "walk", "--png", "none.png", "--world-map")
        check(status == 3, f"missing coastlines: status {status}")
        check(err == 'sonnenpfad-cli: "ERDE_1.BIN" nicht gefunden !\n', f"missing coastlines: stderr {err!r}")
        check(out == "" and not os.path.exists(os.path.join(folder, "none.png")), "nothing written without the map")


MAP_FILES = ("ERDE_1.BIN", "grenze_1.bin", "CITY.DAT")

# A walk under the midnight sun of 3.6 million steps: its track takes some seconds.
LONG_WALK = ("walk", "--lat", "80", "--date", "21.6.2004", "--step", "0.0001")


def one_line_about(err, start, label):
    """The message is one line of UTF-8 (run decodes it strictly) that starts so."""
    check(err.count("\n") == 1 and err.endswith("\n"), f"{label}: not one line: {err!r}")
    return check(err.startswith("sonnenpfad-cli: " + start), f"{label}: stderr {err!r}")


def case_hostile_targets():
    """Targets that are no plain new file, for a track and both pictures alike."""
    with tempfile.TemporaryDirectory() as folder:
        for name in MAP_FILES:
            shutil.copy(os.path.join(MAP_DATA, name), folder)
        outputs = [("--track", "weg.csv"), ("--png", "bild.png"), ("--bmp", "bild.bmp")]

        def write(option, target, **kwargs):
            extra = ("--size", "64x36") if option != "--track" else ()
            return run("walk", option, target, *extra, cwd=folder, **kwargs)

        def at(name):
            return os.path.join(folder, name)

        for option, name in outputs:
            label = f"{option} {name}"
            # The user's 0600 stays 0600.
            with open(at(name), "w") as f:
                f.write("alt")
            os.chmod(at(name), 0o600)
            status, _, err = write(option, name)
            check(status == 0 and err == "", f"{label}: status {status}, {err!r}")
            check(stat.S_IMODE(os.stat(at(name)).st_mode) == 0o600, f"{label}: mode not kept")
            # A link stays a link; the file it leads to is replaced.
            os.mkdir(at("echt"))
            os.symlink(os.path.join("echt", name), at("link" + name))
            status, _, err = write(option, "link" + name)
            check(status == 0 and os.path.islink(at("link" + name)), f"{label} by a link: {status} {err!r}")
            check(os.path.getsize(at(os.path.join("echt", name))) > 100, f"{label}: the linked file not written")
            # A FIFO, a folder and a device are refused with one line and stay.
            os.mkfifo(at("fifo" + name))
            os.mkdir(at("ordner" + name))
            os.symlink("/dev/null", at("null" + name))
            for hostile in ("fifo", "ordner", "null"):
                status, out, err = write(option, hostile + name)
                check(status == 1 and out == "", f"{label} {hostile}: status {status}")
                one_line_about(err, f"{option} {hostile}{name}: Datei kann nicht geschrieben werden "
                                    "(keine reguläre Datei)", f"{label} {hostile}")
            check(stat.S_ISFIFO(os.stat(at("fifo" + name)).st_mode) and os.path.isdir(at("ordner" + name)),
                  f"{label}: the FIFO or the folder was replaced")
            # A name of 255 bytes, the file system's limit.
            longest = "w" * (255 - len(name)) + name
            status, _, err = write(option, longest)
            check(status == 0 and os.path.isfile(at(longest)), f"{label} of 255 bytes: {status} {err!r}")
            for entry in set(os.listdir(folder)) - set(MAP_FILES):
                path = at(entry)
                shutil.rmtree(path) if os.path.isdir(path) and not os.path.islink(path) else os.remove(path)

        # A read-only file is not overwritten, though its folder takes new files.
        launcher = permission_bound_launcher()
        if launcher is None:
            print("read-only file: skipped, root may write anywhere and setpriv is missing")
        else:
            with open(at("fest.csv"), "w") as f:
                f.write("alt")
            os.chmod(at("fest.csv"), 0o444)
            status, _, err = run("walk", "--track", "fest.csv", launcher=launcher, cwd=folder)
            check(status == 1 and open(at("fest.csv")).read() == "alt", f"read-only file: status {status}")
            one_line_about(err, "--track fest.csv: Datei kann nicht geschrieben werden (keine Berechtigung)",
                           "read-only file")
            os.remove(at("fest.csv"))

        # A path with a line break, a terminal escape and a byte that is no UTF-8 is
        # named escaped, in one line.
        hostile = os.path.join(folder.encode(), b"a\nb\x1b[2J\xff", b"weg.csv")
        result = subprocess.run([CLI, "walk", "--track", hostile], capture_output=True, timeout=120)
        err = result.stderr.decode("utf-8")
        check(result.returncode == 1, f"hostile path: status {result.returncode}")
        one_line_about(err, "--track " + folder + "/a\\x0Ab\\x1B[2J\\xFF/weg.csv: Datei kann nicht geschrieben "
                            "werden (Datei oder Ordner nicht gefunden)", "hostile path")


def limit_file_size(size):
    def limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))
    return limit


def case_file_size_limit():
    """Under ulimit -f the writes fail: status 1 and a message, not death by SIGXFSZ."""
    with tempfile.TemporaryDirectory() as folder:
        for name in MAP_FILES:
            shutil.copy(os.path.join(MAP_DATA, name), folder)
        for option, name in (("--track", "weg.csv"), ("--png", "bild.png"), ("--bmp", "bild.bmp")):
            target = os.path.join(folder, name)
            with open(target, "w") as f:
                f.write("alt")
            # 50 million steps, minutes of walking: the track's first failed write ends it.
            arguments = (*LONG_WALK, "--max-hours", "1000") if option == "--track" else ("walk", "--size", "640x360")
            status, out, err = run(*arguments, option, name, cwd=folder, preexec_fn=limit_file_size(16384),
                                   timeout=30)
            check(status == 1 and out == "", f"{option} under ulimit -f: status {status}")
            one_line_about(err, f"{option} {name}: Datei kann nicht geschrieben werden (Datei zu groß)\n", option)
            check(open(target).read() == "alt", f"{option}: the old file changed")
            check(sorted(os.listdir(folder)) == sorted([*MAP_FILES, name]),
                  f"{option}: left behind {sorted(os.listdir(folder))}")
            os.remove(target)


def case_signal_during_track():
    """SIGTERM, SIGINT or SIGHUP in the middle of a long track write: the program ends
    by the signal, the temporary file goes with it, the old track stays."""
    with tempfile.TemporaryDirectory() as folder:
        target = os.path.join(folder, "weg.csv")
        with open(target, "w") as f:
            f.write("alt")
        for ending in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            child = subprocess.Popen([CLI, *LONG_WALK, "--track", target], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL,
                                     preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
            deadline = time.monotonic() + 30
            temporaries = []
            while time.monotonic() < deadline and child.poll() is None:
                temporaries = [t for t in glob.glob(target + ".*.tmp") if os.path.getsize(t) > 100000]
                if temporaries:
                    break
                time.sleep(0.01)
            check(temporaries != [], f"{ending.name}: no temporary file seen while writing")
            child.send_signal(ending)
            status = child.wait(timeout=60)
            check(status == -ending, f"{ending.name}: status {status}")
            check(os.listdir(folder) == ["weg.csv"], f"{ending.name}: left behind {os.listdir(folder)}")
            check(open(target).read() == "alt", f"{ending.name}: the old track changed")

def case_hostile_map_files():
    """A map file that is no regular file is a damaged one: status 3 and one line, at once."""
    hostile = [
        ("ERDE_1.BIN", "pipe", ()),
        ("grenze_1.bin", "device", ()),
        ("CITY.DAT", "pipe", ("--cities",)),
    ]
    for name, kind, options in hostile:
        with tempfile.TemporaryDirectory() as folder:
            for shipped in ("ERDE_1.BIN", "grenze_1.bin", "CITY.DAT"):
                if shipped != name:
                    shutil.copy(os.path.join(MAP_DATA, shipped), folder)
            path = os.path.join(folder, name)
            if kind == "pipe":
                os.mkfifo(path)  # its writer side is opened nowhere
            else:
                os.symlink("/dev/zero", path)
            try:
                # The world map reads these files; the default walk would get the detail map.
                status, out, err = run_in(folder, "walk", "--png", "walk.png", "--world-map", *options, timeout=20)
            except subprocess.TimeoutExpired:
                check(False, f"{name} as a {kind}: no end within 20 s")
                continue
            expected = f'sonnenpfad-cli: Datei "{name}" konnte nicht gelesen werden: keine reguläre Datei\n'
            check(status == 3, f"{name} as a {kind}: status {status}")
            check(err == expected, f"{name} as a {kind}: stderr {err!r}")
            check(out == "" and not os.path.exists(os.path.join(folder, "walk.png")), f"{name}: nothing written")


def case_conventions():
    version = run_ok("--version")
    check(version.startswith("sonnenpfad-cli ") and version.count("\n") == 1, f"--version {version!r}")
    check(run_ok("walk", "-V") == version and run_ok("sun", "-jV") == version, "-V as --version")
    long_form = run_ok("walk", "--json", "--lat", "30")
    for arguments in (("walk", "-j", "--lat", "30"), ("walk", "--lat=30", "-j", "--")):
        check(run_ok(*arguments) == long_form, f"{arguments}: not the JSON of --json")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "weg.csv")
        run_ok("walk", "-o", path)
        with open(path, encoding="utf-8") as f:
            track = f.read()
        for arguments in (("-o", "-", "--track-format", "csv"), ("--track-format=csv", "-o-")):
            check(run_ok("walk", *arguments) == track, f"{arguments}: the standard output is not the track")
    with open("/dev/full", "wb") as full:
        result = subprocess.run([CLI, "walk", "-o", "-", "--track-format", "gpx"], stdout=full, stderr=subprocess.PIPE,
                                timeout=120)
    check(result.returncode == 1 and result.stderr == "sonnenpfad-cli: die Ausgabe konnte nicht geschrieben werden\n"
          .encode(), f"a track to a full standard output: {result.returncode} {result.stderr!r}")
    cases = [
        (["walk", "-o", "-"], "--track -: die Standardausgabe hat keine Endung"),
        (["walk", "-j", "-o", "-", "--track-format", "gpx"], "--track -: die Standardausgabe nimmt schon"),
        (["walk", "--track-format", "gpx"], "--track-format gilt nur mit --track"),
        (["walk", "--", "--json"], "unerwartetes Argument --json nach --"),
        (["walk", "-"], "unerwartetes Argument -"),
        (["walk", "-x"], "unbekannte Option -x für walk"),
        (["sun", "--zone", "Europe/Essen"], "--zone Europe/Essen: unbekannte Zeitzone"),
    ]
    for arguments, expected_start in cases:
        status, out, err = run(*arguments)
        check(status == 2 and out == "" and err.startswith("sonnenpfad-cli: " + expected_start),
              f"{arguments}: status {status}, stderr {err!r}")


def case_zone():
    tokyo = ("--lat", "35.68", "--lon", "139.69")
    plain = walk_json(*tokyo)
    check(plain["sunset"] < 12 and "zone" not in plain, f"Tokyo in UT + 1 h: sunset {plain['sunset']}")
    for zone, offset in (("Asia/Tokyo", 9), ("UTC", 0)):
        walk = walk_json(*tokyo, "--zone", zone)
        sun = json.loads(run_ok("sun", "--json", *tokyo, "--zone", zone))
        for data, what in ((walk, "walk"), (sun, "sun")):
            check(data["zone"] == {"name": zone, "utc_offset_hours": offset}, f"{zone} {what}: {data.get('zone')}")
            check(abs(data["sunset"] - (plain["sunset"] + offset - 1)) < 1e-9, f"{zone} {what}: {data['sunset']}")
        check(abs(sun["clock_hours"] - (12 + offset - 1)) < 1e-9, f"{zone}: the instant at {sun['clock_hours']}")
    tokyo_walk = walk_json(*tokyo, "--zone", "Asia/Tokyo")
    check(0 <= tokyo_walk["sunrise"] < tokyo_walk["sunset"] < 24, f"Tokyo's day {tokyo_walk['sunrise']}–"
          f"{tokyo_walk['sunset']}")
    text = run_ok("sun", *tokyo, "--zone", "Asia/Tokyo").splitlines()
    check(text[0] == "Zeitpunkt:           22.12.2004, 20:00:00 Asia/Tokyo (UT + 9 h)", f"instant {text[0]!r}")
    check(text[-1].startswith("Sonnenuntergang:     16:3"), f"sunset {text[-1]!r}")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "weg.csv")
        run_ok("walk", *tokyo, "--zone", "Asia/Tokyo", "--track", path)
        first = read_track(path, "csv")[0]
        check(abs(first[3] - tokyo_walk["sunrise"]) < 1e-12, f"CSV clock_hours {first[3]} in Tokyo's time")


def case_early_tracks():
    with tempfile.TemporaryDirectory() as folder:
        # 4 October 1582, the last day of the Julian calendar, is 14 October of the
        # proleptic Gregorian one, in which ISO 8601 stamps are read.
        csv_path, gpx_path = os.path.join(folder, "weg.csv"), os.path.join(folder, "weg.gpx")
        run_ok("walk", "--date", "4.10.1582", "--track", csv_path)
        with open(csv_path, newline="", encoding="utf-8") as f:
            first = next(csv.DictReader(f))
        start = parse_ut(first["ut"])
        check(start.date() == datetime.date(1582, 10, 14), f"first stamp {first['ut']}")
        sunrise = json.loads(run_ok("sun", "--json", "--date", "4.10.1582"))["sunrise"]
        expected_jd = json.loads(run_ok("sun", "--json", "--date", "4.10.1582", "--time", "0.00"))["jd"] + sunrise / 24
        check(abs(julian_date(start) - expected_jd) < 2e-8, f"first stamp {first['ut']} is not JD {expected_jd}")
        # Gregorian year 0: GPX (xsd:dateTime) has no such year, the CSV writes it.
        run_ok("walk", "--date", "1.6.0", "--track", gpx_path)
        run_ok("walk", "--date", "1.6.0", "--track", csv_path)
        root = ET.parse(gpx_path).getroot()
        points = root.findall("gpx:trk/gpx:trkseg/gpx:trkpt", GPX_NS)
        check(points and all(p.find("gpx:time", GPX_NS) is None for p in points), "GPX points of year 0 without time")
        with open(csv_path, newline="", encoding="utf-8") as f:
            rows = list(csv.DictReader(f))
        check(all(r["ut"].startswith("0000-05-30T") and r["jd"] for r in rows), f"CSV of year 0: {rows[0]}")


# The picture program as built beside the calculator, and the version of both.
PICTURE_PROGRAM = os.environ["SONNENPFAD_PICTURE_PROGRAM"]
VERSION = os.environ["SONNENPFAD_VERSION"]
# Whether the calculator links the C++ runtime in (all builds but the sanitizers').
OWN_RUNTIME = os.environ["SONNENPFAD_CLI_OWN_RUNTIME"] == "ON"


def loaded_libraries(*arguments, cwd=None):
    """The shared libraries that the dynamic loader loaded for a run, by its own
    report, the picture program's included."""
    environment = {**os.environ, "LD_DEBUG": "libs", "QT_QPA_PLATFORM": "offscreen"}
    result = subprocess.run([CLI, *arguments], capture_output=True, timeout=120, cwd=cwd, env=environment)
    check(result.returncode == 0, f"{arguments}: status {result.returncode}")
    report = result.stderr.decode("utf-8", "replace")
    check("calling init:" in report, f"{arguments}: the loader did not report its libraries")
    return {line.rsplit("/", 1)[-1] for line in report.splitlines() if "calling init:" in line}


def case_toolkit_only_for_pictures():
    linked = subprocess.run(["ldd", CLI], capture_output=True, text=True, check=True).stdout
    check("libQt6" not in linked, f"the calculator links the toolkit:\n{linked}")
    # Where it has its own C++ runtime, it starts with the C library alone: no shared
    # C++ library, whose loading would cost more than the default walk.
    if OWN_RUNTIME:
        names = {line.split()[0] for line in linked.splitlines() if line.strip()}
        check(names <= {"linux-vdso.so.1", "libm.so.6", "libc.so.6", "/lib64/ld-linux-x86-64.so.2"},
              f"the calculator links more than the C library:\n{linked}")
    with tempfile.TemporaryDirectory() as folder:
        for arguments in (("walk",), ("walk", "--json", "--track", os.path.join(folder, "weg.gpx")), ("sun",),
                          ("atlas", "--lat-step", "60", "--lon-step", "120")):
            loaded = {name for name in loaded_libraries(*arguments) if "libQt6" in name}
            check(not loaded, f"{arguments} loaded {sorted(loaded)}")
        for name in MAP_FILES:
            shutil.copy(os.path.join(MAP_DATA, name), folder)
        loaded = loaded_libraries("walk", "--png", "walk.png", "--size", "64x48", cwd=folder)
        check("libQt6Gui.so.6" in loaded, f"a picture loaded {sorted(loaded)}")


def case_picture_program_faults():
    """A calculator whose picture program is missing, unusable or of another version:
    status 3, one line naming it, nothing written."""
    other_version = f'#!/bin/sh\nshift\nexec "{PICTURE_PROGRAM}" --calculator-version=0.0.0 "$@"\n'
    faults = [
        # what lies where the picture program belongs, whether it may be run, the reason named
        (None, False, "No such file or directory"),
        ("kein Programm\n", False, "Permission denied"),
        ("kein Programm\n", True, "Exec format error"),
        (other_version, True, f"Version {VERSION} statt 0.0.0"),
    ]
    relative = os.path.relpath(PICTURE_PROGRAM, os.path.dirname(CLI))
    for content, runnable, reason in faults:
        with tempfile.TemporaryDirectory() as folder:
            program = os.path.join(folder, "bin", "sonnenpfad-cli")
            os.makedirs(os.path.dirname(program))
            shutil.copy(CLI, program)
            pictures = os.path.normpath(os.path.join(folder, "bin", relative))
            os.makedirs(os.path.dirname(pictures))
            if content is not None:
                with open(pictures, "w") as f:
                    f.write(content)
                os.chmod(pictures, 0o755 if runnable else 0o644)
            for name in MAP_FILES:
                shutil.copy(os.path.join(MAP_DATA, name), folder)
            before = sorted(os.listdir(folder))
            result = subprocess.run([program, "walk", "--png", "walk.png", "--track", "weg.csv"], capture_output=True,
                                    timeout=60, cwd=folder)
            err = result.stderr.decode("utf-8")
            label = reason
            check(result.returncode == 3, f"{label}: status {result.returncode}, stderr {err!r}")
            named = PICTURE_PROGRAM if content == other_version else pictures
            if one_line_about(err, f"Bildprogramm {named} kann nicht gestartet werden (", label):
                check(err.endswith(f"({reason})\n"), f"{label}: reason not named: {err!r}")
            check(result.stdout == b"" and sorted(os.listdir(folder)) == before, f"{label}: something was written")
    # Started by hand, not by the calculator, the picture program refuses too.
    result = subprocess.run([PICTURE_PROGRAM, "walk", "--png", "walk.png"], capture_output=True, timeout=60)
    check(result.returncode == 3 and result.stderr.decode("utf-8") ==
          f"sonnenpfad-cli: Bildprogramm {PICTURE_PROGRAM} kann nicht gestartet werden "
          "(es wird nur von sonnenpfad-cli gestartet)\n", f"picture program by hand: {result}")


def run_with_input(table, *arguments):
    result = subprocess.run([CLI, *arguments], input=table.encode(), capture_output=True, timeout=120)
    return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8")


def case_walks():
    # A grid of walks from pole to pole over a year, with one row refused on line 40
    # (the 38th data row, index 37: a latitude beyond the pole).
    rows = [f"{lat},{lon},{day}.{month}.2005,5,1" for lat in range(-85, 90, 10) for lon in (-170, 10)
            for day, month in ((21, 3), (21, 6), (21, 12))]
    rows[37] = "95,10,21.6.2005,5,1"
    table = "lat,lon,date,speed,step\n" + "\n".join(rows) + "\n"
    status, whole, err = run_with_input(table, "walks", "--jobs", "1")
    check(status == 2, f"walks with a refused row: status {status}")
    check(err == "sonnenpfad-cli: Zeile 39: lat 95: Die Breite muss zwischen -90° und 90° liegen, ohne die Pole.\n",
          f"walks: stderr {err!r}")
    lines = whole.splitlines()
    check(len(lines) == 1 + len(rows), f"walks: {len(lines)} lines for {len(rows)} rows")
    parsed = list(csv.DictReader(lines))
    check([int(r["index"]) for r in parsed] == list(range(len(rows))), "walks: rows out of order")
    check(parsed[37]["error"].startswith("lat 95:") and parsed[37]["steps"] == "", f"refused row {parsed[37]}")
    # Every row as `walk --json` gives it, for a sample of the rows.
    for r in parsed[::25]:
        walk = json.loads(run("walk", "--json", "--lat", r["lat"], "--lon", r["lon"], "--date", r["date"])[1])
        check(r["end_lat_deg"] == json.dumps(walk["end"]["lat_deg"]) and r["steps"] == str(walk["steps"]) and
              r["notice"] == (walk["notice"] or ""), f"row {r['index']} is not walk's: {r} {walk}")
    # More threads, the same bytes; three shards merged, the same rows.
    status, threaded, _ = run_with_input(table, "walks", "--jobs", "8")
    check(status == 2 and threaded == whole, "walks --jobs 8 differs from --jobs 1")
    shards = [run_with_input(table, "walks", "--shard", f"{k}/3")[1].splitlines() for k in range(3)]
    check(all(shard[0] == lines[0] for shard in shards), "shards: headers differ")
    merged = sorted((line for shard in shards for line in shard[1:]), key=lambda line: int(line.split(",")[0]))
    check(merged == lines[1:], "shards merged by index differ from the whole")
    check(all(int(line.split(",")[0]) % 3 == 1 for line in shards[1][1:]), "shard 1/3 holds other rows")
    # A full disk stops the batch with its message.
    with open("/dev/full", "wb") as full:
        result = subprocess.run([CLI, "walks"], input=table.encode(), stdout=full, stderr=subprocess.PIPE, timeout=120)
    check(result.returncode == 1 and result.stderr.decode().endswith(
        "sonnenpfad-cli: die Ausgabe konnte nicht geschrieben werden\n"), f"walks to a full disk: {result}")
    # JSON lines hold the walk's object.
    status, out, _ = run_with_input(table, "walks", "--json", "--input", "-")
    first = json.loads(out.splitlines()[0])
    check(first["index"] == 0 and first["summary"] and first["end"]["lat_deg"] == float(parsed[0]["end_lat_deg"]),
          f"walks --json: {first}")


def case_atlas():
    status, out, err = run("atlas", "--lat-step", "30", "--lon-step", "60", "--date", "21.6.2005")
    check(status == 0 and err == "", f"atlas: status {status}, stderr {err!r}")
    rows = list(csv.DictReader(out.splitlines()))
    check([(r["lat"], r["lon"]) for r in rows[:7]] ==
          [("-75", str(lon)) for lon in (-150, -90, -30, 30, 90, 150)] + [("-45", "-150")], "atlas: grid order")
    check(len(rows) == 36 and rows[-1]["index"] == "35", f"atlas: {len(rows)} rows")
    # Midsummer: night at 75° S (one step), the midnight sun at 75° N stops after 72 h.
    check(rows[0]["steps"] == "1" and rows[-1]["sunset_reached"] == "false" and rows[-1]["hours"] == "72.0",
          f"atlas: the poles {rows[0]} {rows[-1]}")
    with tempfile.TemporaryDirectory() as folder:
        for name in ("ERDE_1.BIN", "grenze_1.bin"):
            shutil.copy(os.path.join(MAP_DATA, name), folder)
        status, out, err = run_in(folder, "atlas", "--lat-step", "30", "--lon-step", "60", "--png", "atlas.png",
                                  "--size", "800x460")
        check(status == 0 and err == "" and len(out.splitlines()) == 37, f"atlas --png: status {status} {err!r}")
        check(picture_size(os.path.join(folder, "atlas.png")) == (800, 460), "atlas PNG of 800 x 460")
        result = subprocess.run([CLI, "atlas", "--lat-step", "30", "--lon-step", "60", "--png", "-", "--size",
                                 "800x460"], capture_output=True, cwd=folder, timeout=120)
        with open(os.path.join(folder, "atlas.png"), "rb") as f:
            check(result.returncode == 0 and result.stdout == f.read(), "atlas --png -: not the picture alone")
        os.remove(os.path.join(folder, "grenze_1.bin"))
        status, out, err = run_in(folder, "atlas", "--lat-step", "30", "--lon-step", "60", "--png", "none.png")
        check(status == 3 and err == 'sonnenpfad-cli: "grenze_1.bin" nicht gefunden !\n',
              f"atlas without borders: status {status}, stderr {err!r}")
        check(out == "" and not os.path.exists(os.path.join(folder, "none.png")),
              "atlas walked or its picture written without its map")


CASES = {name[len("case_"):]: f for name, f in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    CASES[sys.argv[2]]()
    for failure in failures:
        print("FAILED:", failure)
    sys.exit(1 if failures else 0)
