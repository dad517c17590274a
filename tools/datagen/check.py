#!/usr/bin/env python3
"""Checks the sample data in data/: reads every table with the fields and
column lists the library's readers declare (the same mapping as the host's
text database), then checks the files against each other: material codes,
chamber names, tap necks, fan numbers against the flexible-insert tables,
characteristic pictures and files (and their calibration), element pictures,
the .pbd title, the attribute library, the dictionary and the menu script;
terminals against the flow ranges of their chambers; and that every choice
the terminal, chamber and equipment dialogs offer has a row (COVERAGE).

    python3 tools/datagen/check.py [data folder]

Exit status 0 when everything holds; every fault is printed."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from aer import LogAxes, parse_aer  # noqa: E402
from tabledefs import TABLES, DB_NAME, JPG_FIELDS, table_file_name  # noqa: E402
from typecodes import element_codes  # noqa: E402

ERRORS = []
CHECKS = [0]


def check(cond, msg):
    CHECKS[0] += 1
    if not cond:
        ERRORS.append(msg)
    return cond


# --------------------------------------------------------------------------
# The text database as the host reads it

def read_lines(path):
    with open(path, "rb") as f:
        data = f.read()
    text = data.decode("cp1251")  # raises on bytes that are not cp1251
    return [ln[:-1] if ln.endswith("\r") else ln for ln in text.split("\n")]


def read_table(t, path):
    spec = TABLES[t]
    fields = spec["fields"]
    cl = spec["collist"].split()
    cols = [int(c) for c in cl] if cl else list(range(1, len(fields) + 1))
    rows = []
    for no, line in enumerate(read_lines(path), 1):
        if line == "" or line.startswith(";"):
            continue
        parts = line.split("\t")
        where = "%s line %d" % (os.path.basename(path), no)
        if not check(len(parts) >= max(cols), "%s: %d columns, %d needed"
                     % (where, len(parts), max(cols))):
            continue
        check(len(parts) == len(spec["file_columns"]),
              "%s: %d columns, the file layout has %d"
              % (where, len(parts), len(spec["file_columns"])))
        row = {"_line": no, "_where": where}
        for (name, key, kind, width), c in zip(fields, cols):
            v = parts[c - 1]
            if kind == "c":
                n = len(v.encode("cp1251"))
                check(n <= width - 1, "%s: %s %r is %d bytes, field holds %d"
                      % (where, name, v, n, width - 1))
                row[key] = v
            else:
                try:
                    row[key] = float(v)
                    check(math.isfinite(row[key]), "%s: %s not finite" % (where, name))
                except ValueError:
                    check(False, "%s: %s %r is not a number" % (where, name, v))
                    row[key] = 0.0
        rows.append(row)
    return rows


def atoi(s):
    """Text field read as a number: blanks, sign, leading digits; else 0."""
    s = s.lstrip(" ")
    sign, i = 1, 0
    if s[:1] in "+-" and s[:1]:
        sign = -1 if s[0] == "-" else 1
        i = 1
    j = i
    while j < len(s) and s[j].isdigit():
        j += 1
    return sign * int(s[i:j]) if j > i else 0


# --------------------------------------------------------------------------
# Materials file, read the way the documents read it (every record)

def read_mtr(path):
    mats = {}
    lines = read_lines(path)
    if lines and lines[-1] == "":
        lines.pop()
    counter, cur = 0, None
    for i, line in enumerate(lines):
        check(len(line.encode("cp1251")) <= 254, "Brisora.mtr line %d too long" % (i + 1))
        if i == 0 or ("//" in line and ":-----" in line):
            counter = 0
            continue
        counter += 1
        if counter == 1:
            cur = {"code": atoi(line), "thick": []}
            check(line.strip().isdigit(), "Brisora.mtr line %d: code %r" % (i + 1, line))
            check(cur["code"] not in mats, "Brisora.mtr: code %d twice" % cur["code"])
            mats[cur["code"]] = cur
        elif counter == 2:
            cur["name"] = line
        elif counter == 3:
            cur["second"] = line
        elif counter == 4:
            cur["value"] = float(line)
        elif counter == 5:
            cur["density"] = float(line)
        else:
            cur["thick"].append(float(line))
    for code, m in mats.items():
        check(m.get("density", 0) > 0 and m["thick"],
              "Brisora.mtr: material %d lacks density or thicknesses" % code)
    return mats


# --------------------------------------------------------------------------
# Pictures

def jpeg_size(path):
    """(width, height) of a baseline JPEG, or None when it is not one."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"\xff\xd8" or data[-2:] != b"\xff\xd9":
        return None
    i = 2
    while i + 4 <= len(data):
        if data[i] != 0xFF:
            return None
        marker = data[i + 1]
        seg = int.from_bytes(data[i + 2:i + 4], "big")
        if marker == 0xC0:  # baseline frame
            h = int.from_bytes(data[i + 5:i + 7], "big")
            w = int.from_bytes(data[i + 7:i + 9], "big")
            return w, h
        if marker in (0xC1, 0xC2, 0xDA):
            return None
        i += 2 + seg
    return None


def check_picture(path, what):
    if not check(os.path.isfile(path), "%s: %s missing" % (what, path)):
        return None
    size = jpeg_size(path)
    check(size is not None, "%s: %s is not a baseline JPEG" % (what, path))
    return size


def check_fan_aer(where, path, row):
    """The two calibration points are the ends of the working range, and
    points of the drawn curve read back as the curve's flow and pressure."""
    with open(path, encoding="ascii") as f:
        text = f.read()
    check(text.count("\n") == 1 and text.endswith("\n"), "%s: %s not one line" % (where, path))
    a = parse_aer(text)
    check(a["linear"] == 0 and "positions" not in a,
          "%s: fan characteristic must be a logarithmic base line" % where)
    q1, p1, q2, p2 = a["values"]
    check(abs(q1 - row["Min_Work"]) < 0.5 and abs(p1 - row["Max_Pres"]) < 0.5 and
          abs(q2 - row["Max_Work"]) < 0.5 and abs(p2 - row["Min_Pres"]) < 0.5,
          "%s: %s points are not the working range of the row" % (where, path))
    ax = LogAxes(q1, p1, q2, p2, *a["pixels"])
    # P = P0 (1 - (Q/Qf)^2) through both points
    qf2 = (q2 * q2 * p1 - q1 * q1 * p2) / (p1 - p2)
    p0 = p1 / (1 - q1 * q1 / qf2)
    for i in range(6):
        q = q1 + (q2 - q1) * i / 5.0
        p = p0 * (1 - q * q / qf2)
        x, y = math.floor(ax.u(q)), math.floor(ax.v(p))
        rq, rp = ax.flow_at_pixel(x), ax.pressure_at_pixel(y)
        check(abs(rq - q) / q < 0.03 and abs(rp - p) / p < 0.03,
              "%s: %s reads (%d, %.0f) at a curve point (%.0f, %.0f)"
              % (where, path, rq, rp, q, p))


def check_loss_aer(where, path, qmin, qmax):
    with open(path, encoding="ascii") as f:
        text = f.read()
    a = parse_aer(text)
    if not check("positions" in a, "%s: %s has no regulator tail" % (where, path)):
        return
    q1, p1, q2, p2 = a["values"]
    check(abs(q1 - qmin) < 0.5 and abs(q2 - qmax) < 0.5,
          "%s: %s points are not the flow range" % (where, path))
    check(abs(math.log(p2 / p1) - 2 * math.log(q2 / q1)) < 0.02,
          "%s: %s points 1-2 do not lie on dP = k Q^2" % (where, path))
    x1, y1, x2, y2 = a["pixels"]
    x3, y3, x4, y4 = a["tail_pixels"]
    check(min(x3, y3, x4, y4) >= 0 and 0 <= x3 <= 250 and 0 <= y4 <= y3 <= 250,
          "%s: %s regulator points %s" % (where, path, a["tail_pixels"]))
    smin, smid, smax = a["positions"]
    check(smin < smid < smax, "%s: %s positions %s" % (where, path, a["positions"]))
    LogAxes(q1, p1, q2, p2, x1, y1, x2, y2)


# --------------------------------------------------------------------------
# Choices the dialogs offer, each of which needs a row

NO_CAMERA = ("", "0", " ", " 0")
PURPOSES = set(range(13))   # the purpose list of the equipment dialogs
ANGLES = (0, 45, 90, 135, 180, 270, 315)


def chamber_choices(r):
    """(connection kind, execution code) of every available execution."""
    kind = (1 if r["h1"] > 0.1 else 0) * 2 + (1 if r["h2"] > 0.1 else 0)
    fit = chamber_fits(r)
    return {(kind, code) for k, code in ((1, 1), (2, 2), (3, 0))
            if fit[k - 1] and atoi(r["Isp%d" % k]) == 1}


def chamber_fits(r):
    return [r["s1"] <= r["s3"] + 0.1 and r["h1"] <= r["h3"] + 0.1 and
            r["s2"] <= r["dL"] + 0.1 and r["h2"] <= r["h3"] + 0.1,
            r["s1"] <= r["s3"] + 0.1 and r["h1"] <= r["h3"] + 0.1 and
            r["s2"] <= r["s3"] + 0.1 and r["h2"] <= r["dL"] + 0.1,
            r["s1"] <= r["s3"] + 0.1 and r["h1"] <= r["h3"] + 0.1 and
            r["s2"] <= r["s3"] + 0.1 and r["h2"] <= r["h3"] + 0.1]


def diffuser_shape(r):
    if r["s2"] < 0.1:
        return "round"
    return "square" if abs(r["h2"] - r["s2"]) < 0.1 else "rectangular"


def casing_choices(r):
    """(rotation, casing angle) pairs a radial fan row offers."""
    out = set()
    rot = int(round(r["Dir_Rot"]))
    for side, key, ok in (("right", "R_%d", rot in (1, 2)),
                          ("left", "L_%d", rot in (0, 2))):
        if ok:
            out |= {(side, a) for a in ANGLES if r[key % a] > 0.5}
    return out


def fire_limits(r):
    return {lim for lim, key in (("0.25", "nFire025"), ("0.5", "nFire05"),
                                 ("1", "nFire1"), ("2", "nFire2"))
            if r[key] > 0.1}


def silencer_variant(r):
    """Round silencer execution as the dialog reads it (same diameters:
    coaxial whatever the column says)."""
    return 0 if r["s3"] - r["s"] < 0.1 else atoi(r["Isp"])


def one(v):
    return {v}


# table -> [(what, the choices a row offers, the choices that need a row)];
# a row offering None offers nothing.
COVERAGE = {
    10: [("flow kind Tip", lambda r: one(atoi(r["Tip"])), {0, 1, 2}),
         ("placement Set", lambda r: one(atoi(r["Set"])), {0, 1, 2}),
         ("face shape", lambda r: one(diffuser_shape(r)),
          {"round", "square", "rectangular"}),
         ("plenum chamber", lambda r: one(r["Cam"] not in NO_CAMERA),
          {True, False})],
    21: [("flow kind Potok", lambda r: one(atoi(r["Potok"])), {0, 1, 2}),
         ("mounting set on a tap Set", lambda r: one(atoi(r["Set"])),
          {-1, 0, 1, 2}),
         ("placement WP", lambda r: one(atoi(r["WP"])), {0, 1, 2}),
         ("plenum chamber", lambda r: one(r["Cam"] not in NO_CAMERA),
          {True, False})],
    22: [("(connection kind, execution)", chamber_choices,
          {(k, e) for k in range(4) for e in range(3)})],
    # the radial fan dialog reads design 1 only
    15: [("purpose kNazn", lambda r: one(int(r["kNazn"])) if r["kIsp"] == 1
          else set(), PURPOSES),
         ("rotation Dir_Rot", lambda r: one(int(r["Dir_Rot"])) if r["kIsp"] == 1
          else set(), {0, 1, 2}),
         ("(rotation, casing position)", lambda r: casing_choices(r)
          if r["kIsp"] == 1 else set(),
          {(s, a) for s in ("right", "left") for a in ANGLES})],
    23: [("purpose kNazn", lambda r: one(int(r["kNazn"])), PURPOSES),
         ("design kIsp", lambda r: one(int(r["kIsp"])), {1, 2})],
    # the roof fan's column kNazn is the purpose, Vbros the discharge
    24: [("purpose kNazn", lambda r: one(int(r["kNazn"])), PURPOSES),
         ("discharge Vbros", lambda r: one(int(r["Vbros"])), {0, 1})],
    # the rectangular duct fan's column Orient is the purpose
    25: [("purpose Orient", lambda r: one(int(r["Orient"])), PURPOSES)],
    26: [("purpose kNazn", lambda r: one(int(r["kNazn"])), PURPOSES),
         ("mounting surface Set", lambda r: one(int(r["Set"])), {0, 1})],
    29: [("purpose IspNaz", lambda r: one(atoi(r["IspNaz"])), PURPOSES),
         ("design IspKon", lambda r: one(atoi(r["IspKon"])), {0, 1, 2, 3})],
    30: [("purpose IspNaz", lambda r: one(atoi(r["IspNaz"])), PURPOSES),
         ("design IspKon", lambda r: one(atoi(r["IspKon"])), {0, 1, 2, 3}),
         ("execution Isp", lambda r: one(silencer_variant(r)), {0, 1, 2})],
}
for _t in (27, 28):
    COVERAGE[_t] = [
        ("purpose nIsp", lambda r: one(int(r["nIsp"])), PURPOSES),
        ("installation nSet", lambda r: one(int(r["nSet"])), {0, 1, 2}),
        ("fire-resistance limit", fire_limits, {"0.25", "0.5", "1", "2"}),
        ("drive nMotor", lambda r: one(int(r["nMotor"])), {0, 1, 2, 3, 4})]


def motor_choices(rows):
    """Models offered with more than one motor on one characteristic: the
    motor choice of the fan characteristic window."""
    motors = {}
    for r in rows:
        motors.setdefault((r["MK_VENT"], r["JPG"]), set()).add(r["MK_Motor"])
    return {k for k, v in motors.items() if len(v) > 1}


def check_coverage(tables):
    for t in (15, 23, 24, 25, 26):
        check(motor_choices(tables.get(t, [])),
              "table %d: no model with two motors on one characteristic" % t)
    for t, items in sorted(COVERAGE.items()):
        for what, offers, needed in items:
            got = set()
            for r in tables.get(t, []):
                got |= offers(r)
            missing = sorted(needed - got, key=str)
            check(not missing, "table %d: no row offers %s %s"
                  % (t, what, ", ".join(str(m) for m in missing)))


# --------------------------------------------------------------------------

def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "data")
    data = os.path.normpath(data)
    dbase = os.path.join(data, "DBase")
    aero = os.path.join(dbase, DB_NAME + "_AERO")

    # project database
    check(len(DB_NAME) < 20, "database name too long")
    pbd = os.path.join(dbase, DB_NAME + ".pbd")
    if check(os.path.isfile(pbd), "no %s" % pbd):
        first = read_lines(pbd)[0]
        check(len(first) >= 23 and len(first.encode("cp1251")) <= 254 and
              first[22] != " ", ".pbd first line has no title at index 22")

    tables = {}
    for t in element_codes():
        path = os.path.join(dbase, table_file_name(t))
        if not check(t in TABLES, "type %d has no table in tabledefs.py" % t):
            continue
        if check(os.path.isfile(path), "table %d missing: %s" % (t, path)):
            tables[t] = read_table(t, path)
            check(len(tables[t]) >= 2, "table %d has fewer than 2 rows" % t)

    mats = read_mtr(os.path.join(data, "Brisora.mtr"))
    check(any(c > 100 for c in mats), "no material above 100 (dialog filter)")

    def mat(t, r, key, as_text):
        code = atoi(r[key]) if as_text else int(round(r[key]))
        check(code in mats, "%s: material %s=%d not in Brisora.mtr"
              % (r["_where"], key, code))
        return code

    for t in (1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 18, 19, 20):
        for r in tables.get(t, []):
            code = mat(t, r, "Mk", True)
            if code in mats:
                thick = r.get("t", r.get("t2"))
                check(any(abs(thick - v) < 1e-6 for v in mats[code]["thick"]),
                      "%s: thickness %g not listed for material %d"
                      % (r["_where"], thick, code))
                check(code <= 100, "%s: duct material above 100" % r["_where"])
            check(r["m"] > 0 and r["p"] > 0, "%s: mass or p not positive" % r["_where"])
    for t, key, as_text in ((10, "IdMt", True), (21, "IdMt", True),
                            (22, "idMarka", True), (29, "IdMt", True),
                            (30, "IdMt", True), (27, "Мат", False),
                            (28, "Мат", False), (15, "Mat", False),
                            (23, "Mat", False), (24, "Mat", False),
                            (25, "Mat", False), (26, "Mat", False)):
        for r in tables.get(t, []):
            mat(t, r, key, as_text)

    # straight-duct masses follow perimeter x thickness x density
    for r in tables.get(1, []):
        m = 2 * (r["s"] + r["h"]) / 1000.0 * r["t"] * mats[atoi(r["Mk"])]["density"]
        check(abs(m - r["m"]) < 0.011, "%s: mass %g, expected %.2f" % (r["_where"], r["m"], m))
    for r in tables.get(6, []):
        m = math.pi * r["d"] / 1000.0 * r["t"] * mats[atoi(r["Mk"])]["density"]
        check(abs(m - r["m"]) < 0.011, "%s: mass %g, expected %.2f" % (r["_where"], r["m"], m))

    # plenum chambers: flags agree with the fit checks
    available = {}
    for r in tables.get(22, []):
        fit = chamber_fits(r)
        execs = []
        for k in (1, 2, 3):
            on = r["Isp%d" % k].strip() == "1"
            check(not on or fit[k - 1], "%s: execution %d flagged but does not fit"
                  % (r["_where"], k))
            if on and fit[k - 1]:
                execs.append(k)
        check(r["Qmin"] < r["Qmax"], "%s: flow range" % r["_where"])
        # a grille finds its chamber by name: the first row with an execution
        if execs and not available.get(r["Marka"], ([], None))[0]:
            available[r["Marka"]] = (execs, r)

    none_cam = NO_CAMERA
    for t in (10, 21):
        for r in tables.get(t, []):
            check(r["Qmin"] < r["Qmax"], "%s: flow range" % r["_where"])
            if r["Cam"] in none_cam:
                continue
            if check(r["Cam"] in available and available[r["Cam"]][0],
                     "%s: chamber %r not in .l22 with an execution"
                     % (r["_where"], r["Cam"])):
                ch = available[r["Cam"]][1]
                # every flow of the terminal finds its chamber
                check(ch["Qmin"] <= r["Qmin"] + 0.1 and r["Qmax"] <= ch["Qmax"] + 0.1,
                      "%s: flow range %g-%g not inside %r's %g-%g"
                      % (r["_where"], r["Qmin"], r["Qmax"], r["Cam"], ch["Qmin"],
                         ch["Qmax"]))
                # the terminal's block keeps the chamber name in 24 characters
                check(len(r["Cam"].encode("cp1251")) <= 24,
                      "%s: chamber name %r longer than 24" % (r["_where"], r["Cam"]))
                if t == 21:
                    check(abs(ch["s2"] - r["s"]) < 0.1 and abs(ch["h2"] - r["h"]) < 0.1,
                          "%s: chamber outlet differs from the grille" % r["_where"])
                else:
                    check(abs(ch["s2"] - r["D"]) < 0.1 and ch["h2"] < 0.1,
                          "%s: chamber outlet differs from the diffuser" % r["_where"])

    # designations the terminals' blocks keep: grille 24, diffuser 39 characters
    for t, key, n in ((21, "Marka", 24), (10, "MK", 39)):
        for r in tables.get(t, []):
            check(len(r[key].encode("cp1251")) <= n,
                  "%s: designation %r longer than %d" % (r["_where"], r[key], n))

    # grille necks exist as rectangular taps
    for r in tables.get(21, []):
        if atoi(r["Set"]) < 0:
            continue
        necks = [n for n in tables.get(18, []) if n["L"] >= 0.1 and
                 abs(n["S"] - r["s"]) < 0.5 and abs(n["H"] - r["h"]) < 0.5]
        check(necks, "%s: no .l18 tap for the neck %gx%g" % (r["_where"], r["s"], r["h"]))

    # fan numbers against the flexible-insert tables
    rect_ins = {(int(math.trunc(atoi_f(r["Nv"]) * 100 + 0.5)), r["s"], r["h"])
                for r in tables.get(16, [])}
    round_ins = {(int(math.trunc(atoi_f(r["Nv"]) * 100 + 0.5)), r["s"])
                 for r in tables.get(17, [])}
    expected_missing = {(23, 1250)}  # axial fan No 12.5: no insert, on purpose

    def has_round(t, r, d):
        key = (int(math.trunc(r["N_Vent"] * 100 + 0.5)), d)
        if (t, d) in expected_missing:
            check(key not in round_ins, "%s: the missing insert exists" % r["_where"])
            return
        check(key in round_ins, "%s: no round insert No %g d=%g"
              % (r["_where"], r["N_Vent"], d))

    for r in tables.get(15, []):
        has_round(15, r, r["d"])
        key = (int(math.trunc(r["N_Vent"] * 100 + 0.5)), r["s2"], r["h2"])
        check(key in rect_ins, "%s: no rectangular insert No %g %gx%g"
              % (r["_where"], r["N_Vent"], r["s2"], r["h2"]))
    for r in tables.get(23, []):
        has_round(23, r, r["D"])
    # the axial fan dialog's insert box: models with and without an insert
    COVERAGE[23].append(
        ("round flexible insert", lambda r: one(
            (int(math.trunc(r["N_Vent"] * 100 + 0.5)), r["D"]) in round_ins),
         {True, False}))
    for r in tables.get(24, []):
        has_round(24, r, r["d"])
    check(any(r["kIsp"] == 1.0 for r in tables.get(15, [])) and
          any(r["kIsp"] != 1.0 for r in tables.get(15, [])),
          ".l15 needs rows of design 1 and of another design")

    # fans: ranges and characteristics
    for t in (15, 23, 24, 25, 26):
        for r in tables.get(t, []):
            check(0 < r["Min_Work"] < r["Max_Work"] and 0 < r["Min_Pres"] < r["Max_Pres"],
                  "%s: ranges" % r["_where"])
            jpg = r["JPG"]
            if check(jpg.endswith(".jpg") and jpg.strip(), "%s: JPG %r" % (r["_where"], jpg)):
                check_picture(os.path.join(aero, jpg), r["_where"])
                aer = os.path.join(aero, jpg[:-4] + ".aer")
                if check(os.path.isfile(aer), "%s: no %s" % (r["_where"], aer)):
                    check_fan_aer(r["_where"], aer, r)

    # the other characteristics
    for t in (10, 21, 22, 27, 28, 29, 30):
        for r in tables.get(t, []):
            names = [r[k] for k in JPG_FIELDS[t] if r[k] != "-"]
            check(names, "%s: no characteristic" % r["_where"])
            if t in (27, 28):
                qmin, qmax = r["Min_Work"], r["Max_Work"]
            else:
                qmin, qmax = r["Qmin"], r["Qmax"]
            for jpg in set(names):
                if not check(jpg.endswith(".jpg"), "%s: JPG %r" % (r["_where"], jpg)):
                    continue
                check_picture(os.path.join(aero, jpg), r["_where"])
                aer = os.path.join(aero, jpg[:-4] + ".aer")
                if check(os.path.isfile(aer), "%s: no %s" % (r["_where"], aer)):
                    check_loss_aer(r["_where"], aer, qmin, qmax)

    # every choice of the dialogs has a row
    check_coverage(tables)
    # a rotation a radial fan offers has a casing position to go with it
    for r in tables.get(15, []):
        rots = {0: ["left"], 1: ["right"], 2: ["left", "right"]}.get(
            int(round(r["Dir_Rot"])), [])
        have = {side for side, _ in casing_choices(r)}
        check(rots and set(rots) <= have,
              "%s: a rotation without an allowed casing position" % r["_where"])

    # silencers: free section below the connection
    for r in tables.get(29, []):
        check(r["dAr"] <= r["s"] * r["h"] / 1e6, "%s: free section" % r["_where"])
    for r in tables.get(30, []):
        check(r["dAr"] <= math.pi * r["s"] ** 2 / 4e6 + 1e-4, "%s: free section" % r["_where"])

    # element pictures
    for t in [0] + element_codes():
        size = check_picture(os.path.join(data, "Picture_%d.jpg" % t), "element picture")
        if size:
            check(size[0] <= 200 and size[1] <= 200, "Picture_%d.jpg larger than 200" % t)

    # attribute library
    want = {109618999521: (0, 0, 0, 8), 122144853040: (10, 20, 30, 5104),
            245630801007: (11, 21, 31, 327), 208082549576: (12, 22, 32, 510),
            275373833049: (15, 25, 35, 267), 156881913793: (103, 104, 105, 12)}
    got = {}
    for line in read_lines(os.path.join(data, "Brisora.lat")):
        if not line or line.startswith(";"):
            continue
        p = line.split("\t")
        if check(len(p) == 6, "Brisora.lat: %r" % line):
            got[int(p[0])] = tuple(int(v) for v in p[1:5])
            check(p[5].strip() != "", "Brisora.lat: no title in %r" % line)
    check(got == want, "Brisora.lat types differ: %s" % got)

    # dictionary: every entry line has at least three quotes
    entries = 0
    for line in read_lines(os.path.join(data, "Brisora.dic")):
        if line.count('"') >= 3:
            entries += 1
            check(len(line.encode("cp1251")) <= 1019, "Brisora.dic line too long")
    check(entries >= 3, "Brisora.dic has %d entries" % entries)

    # menu script: blocks 33 and 35 with items
    blocks, cur = {}, None
    for line in read_lines(os.path.join(data, "graphic.pmn")):
        u = line.upper()
        if "MENU" in u and "MENUITEM " not in u and "MENU " in u:
            num = u.split("MENU ", 1)[1].split()[0] if u.split("MENU ", 1)[1].split() else ""
            cur = blocks.setdefault(num, [])
            continue
        if cur is not None:
            cur.append(line)
    for num in ("33", "35"):
        items = [ln for ln in blocks.get(num, []) if "MENUITEM" in ln.upper() and '"' in ln]
        check(len(items) >= 3 and blocks[num][0].strip().upper() == "BEGIN",
              "graphic.pmn: menu %s" % num)

    for e in ERRORS:
        print("FAIL:", e)
    print("%d rows in %d tables, %d materials, %d checks" % (
        sum(len(v) for v in tables.values()), len(tables), len(mats), CHECKS[0]))
    print("%d passed, %d failed" % (CHECKS[0] - len(ERRORS), len(ERRORS)))
    return 1 if ERRORS else 0


def atoi_f(s):
    try:
        return float(s)
    except ValueError:
        return 0.0


if __name__ == "__main__":
    sys.exit(main())
