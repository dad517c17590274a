#!/usr/bin/env python3
"""Writes the sample data of data/: the project database "Typical" (a .pbd and
one table per element type), Brisora.mtr, Brisora.lat, Brisora.dic,
graphic.pmn, element pictures and the characteristics (.jpg + .aer).

Every value comes from engineering rules written below (standard size series,
sheet thickness by size, mass = developed area x thickness x density factor,
fan laws).  Run from the repository root:

    g++ -O2 -o /tmp/ppm2jpg tools/datagen/ppm2jpg.cpp -ljpeg
    python3 tools/datagen/gen.py [--jpeg /tmp/ppm2jpg] [--no-pictures]
"""

import argparse
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import charts  # noqa: E402
import pictures  # noqa: E402
from tabledefs import TABLES, DB_NAME, table_file_name  # noqa: E402
from typecodes import element_codes  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DATA = os.path.join(ROOT, "data")
DBASE = os.path.join(DATA, "DBase")
AERO = os.path.join(DBASE, DB_NAME + "_AERO")

RHO_AIR = 1.2

# --------------------------------------------------------------------------
# Materials: code, name, second text, roughness (mm), density factor
# (kg per m2 per mm of sheet), sheet thicknesses (mm).
MATERIALS = [
    (1, "Сталь тонколистовая оцинкованная", "ГОСТ 14918", 0.1, 7.85,
     [0.5, 0.55, 0.6, 0.7, 0.8, 0.9, 1.0, 1.2, 1.4]),
    (2, "Сталь тонколистовая черная", "ГОСТ 19904", 0.1, 7.85,
     [0.7, 0.8, 1.0, 1.2, 1.4, 1.5, 2.0]),
    (3, "Сталь коррозионностойкая", "ГОСТ 5582", 0.1, 7.9,
     [0.5, 0.6, 0.8, 1.0, 1.2]),
    (7, "Металлопласт", "ТУ, сталь с полимерным покрытием", 0.05, 7.6,
     [0.5, 0.7, 0.9]),
    (13, "Алюминий", "ГОСТ 21631", 0.05, 2.7, [0.5, 0.7, 1.0, 1.2, 1.5]),
    (15, "Сталь оцинкованная с полимерным покрытием", "ГОСТ Р 52146", 0.05,
     7.85, [0.5, 0.55, 0.7, 0.9]),
    (101, "Полипропилен", "пластик, для вытяжных решеток", 0.05, 0.91,
     [2.0, 3.0]),
]
DENSITY = {m[0]: m[4] for m in MATERIALS}
PRICE_PER_KG = {1: 310.0, 2: 260.0, 3: 1150.0, 7: 420.0, 13: 900.0, 15: 380.0,
                101: 500.0}

ROUND = [100, 125, 140, 160, 180, 200, 225, 250, 280, 315, 355, 400, 450, 500,
         560, 630, 710, 800, 900, 1000, 1120, 1250]
RECT = [(100, 100), (150, 100), (150, 150), (200, 100), (200, 150), (200, 200),
        (250, 100), (250, 150), (250, 200), (250, 250), (300, 150), (300, 200),
        (300, 250), (300, 300), (400, 200), (400, 250), (400, 300), (400, 400),
        (500, 250), (500, 300), (500, 400), (500, 500), (600, 300), (600, 400),
        (600, 500), (600, 600), (800, 400), (800, 500), (800, 600), (800, 800),
        (1000, 500), (1000, 600), (1000, 800), (1000, 1000), (1200, 600),
        (1200, 800), (1200, 1000), (1600, 800), (1600, 1000), (2000, 1000)]


def t_round(d):
    """Sheet thickness of a round duct by diameter (air up to 80 °C)."""
    return 0.5 if d <= 200 else 0.6 if d <= 450 else 0.7 if d <= 800 else 1.0


def t_rect(a, b):
    """Sheet thickness of a rectangular duct by its larger side."""
    s = max(a, b)
    return 0.5 if s <= 250 else 0.7 if s <= 1000 else 0.9


def mass(area_m2, t, mk=1):
    return round(area_m2 * t * DENSITY[mk], 2)


def price(m, mk=1, extra=0.0):
    return round(m * PRICE_PER_KG[mk] + extra, 2)


def x(a, b):
    return "%dх%d" % (a, b)  # Cyrillic "х", as in Russian designations


# --------------------------------------------------------------------------
# Table writer

def fmt(v):
    if isinstance(v, str):
        return v
    if isinstance(v, int):
        return str(v)
    if abs(v - round(v)) < 1e-9:
        return str(int(round(v)))
    return ("%.4f" % v).rstrip("0").rstrip(".")


def write_table(t, rows, notes=()):
    spec = TABLES[t]
    cols = spec["file_columns"]
    path = os.path.join(DBASE, table_file_name(t))
    lines = ["; %s: %s" % (table_file_name(t), spec["title"]),
             "; Таблица каталога, Windows-1251, столбцы через табуляцию, "
             "десятичный разделитель - точка."]
    decl = " ".join(f[0] + ":" + f[2] + (str(f[3]) if f[2] == "c" else "")
                    for f in spec["fields"])
    lines.append("; Поля читателя: " + decl)
    lines.append('; Список столбцов: "%s"' % spec["collist"])
    for n in notes:
        lines.append("; " + n)
    lines.append("; " + "\t".join(
        "%d:%s" % (i + 1, c.lstrip("#") + ("(-)" if c.startswith("#") else ""))
        for i, c in enumerate(cols)))
    for r in rows:
        missing = [c for c in cols if c not in r]
        assert not missing, (t, missing, r)
        lines.append("\t".join(fmt(r[c]) for c in cols))
    with open(path, "w", encoding="cp1251", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return path


# --------------------------------------------------------------------------
# Characteristics: name -> builder, filled while the tables are made.
CHARS = {}


def fan_char(name, title, qf, p0, row):
    if name in CHARS:  # rows of one size and speed share one curve
        return name
    CHARS[name] = ("fan", title, qf, p0, row["Min_Work"], row["Max_Work"],
                   row["Min_Pres"], row["Max_Pres"])
    return name


def loss_char(name, title, qmin, qmax, k0, regulated):
    if name in CHARS:  # rows of one size share one characteristic
        return name
    CHARS[name] = ("loss", title, qmin, qmax, k0, regulated)
    return name


def k_of(zeta, area_m2):
    """Pressure-loss factor: dP = k * Q^2, Q in m3/h, area in m2."""
    return zeta * RHO_AIR / 2 / (3600.0 * area_m2) ** 2


# --------------------------------------------------------------------------
# Ducts and fittings

def t01():
    rows = []
    for a, b in RECT:
        t = t_rect(a, b)
        m = mass(2 * (a + b) / 1000.0, t)
        rows.append({"#Обозн": "ВП " + x(a, b), "s": a, "h": b, "l": 1250,
                     "Mk": "1", "t": t, "m": m, "p": price(m)})
    write_table(1, rows, ["l - длина звена, мм; m - масса 1 м, кг; "
                          "p - цена 1 м, руб."])


def t06():
    rows = []
    for d in ROUND:
        t = t_round(d)
        m = mass(math.pi * d / 1000.0, t)
        rows.append({"#Обозн": "ВК %d" % d, "d": d, "l": 2500, "Mk": "1",
                     "t": t, "m": m, "p": price(m)})
    for d in (200, 250, 315):  # stainless rows for the same diameters
        m = mass(math.pi * d / 1000.0, 0.5, 3)
        rows.append({"#Обозн": "ВК %d нерж." % d, "d": d, "l": 2500, "Mk": "3",
                     "t": 0.5, "m": m, "p": price(m, 3)})
    write_table(6, rows, ["l - длина звена, мм; m - масса 1 м, кг; "
                          "p - цена 1 м, руб.; нержавеющие строки - в конце"])


def bend_radius(w):
    """Inner radius of a rectangular elbow by the side in the bend plane."""
    return 100 if w <= 250 else 150 if w <= 500 else 250 if w <= 1000 else 400


def rect_elbow_area(w, hgt, r, ang):
    f = ang / 360.0
    cheeks = 2 * f * math.pi * ((r + w) ** 2 - r ** 2)
    strips = f * 2 * math.pi * (r + (r + w)) * hgt
    return (cheeks + strips) / 1e6


ELBOW_RECT = [(100, 100), (200, 100), (200, 200), (250, 150), (300, 200),
              (300, 300), (400, 200), (400, 300), (500, 300), (500, 400),
              (600, 300), (600, 400), (800, 400), (800, 500), (1000, 500),
              (1000, 800), (1200, 600), (1600, 800), (2000, 1000)]


def t02_13():
    for t_code, ang in ((2, 90), (13, 45)):
        rows = []
        for a, b in ELBOW_RECT:
            execs = [0] if a == b else [0, 1]
            for isp in execs:
                w, hh = (a, b) if isp == 0 else (b, a)
                r = bend_radius(w)
                t = t_rect(a, b)
                m = mass(rect_elbow_area(w, hh, r, ang), t)
                rows.append({"#Обозн": "О%d %s-%d" % (ang, x(a, b), isp),
                             "s": a, "h": b, "l": r, "Isp": str(isp),
                             "Mk": "1", "t": t, "m": m, "p": price(m, 1, 150)})
        write_table(t_code, rows, [
            "Отвод %d°; l - внутренний радиус R, мм; Isp: 0 - AxB (гнется "
            "сторона A), 1 - BxA; квадратные сечения - одна строка" % ang])


def t03():
    rows = []
    # The last branch of each section is the equal tee (branch = run width).
    spec = [(200, 100, [100, 150, 200], "2"),
            (300, 200, [100, 150, 200, 250, 300], "2"),
            (400, 300, [200, 300, 400], "2"), (500, 300, [250, 400, 500], "0"),
            (500, 300, [250, 400, 500], "1"), (600, 400, [300, 500, 600], "2"),
            (800, 500, [400, 600, 800], "2"),
            (1000, 500, [500, 800, 1000], "2")]
    for a, b, branches, isp in spec:
        for s2 in branches:
            dr = 100
            t = t_rect(a, b)
            lm = s2 + 2 * dr + 100
            area = 2 * (a + b) * lm / 1e6 + 2 * (s2 + b) * (dr + 100) / 1e6
            m = mass(area, t)
            rows.append({"#Обозн": "ТП %s/%d-%s" % (x(a, b), s2, isp), "s": a,
                         "h": b, "s2": s2, "dR": dr, "Isp": isp, "Mk": "1",
                         "t": t, "m": m, "p": price(m, 1, 250)})
    write_table(3, rows, ["s2 - размер ответвления, dR - радиус скругления; "
                          "Isp: 0 - AxB, 1 - BxA, 2 - любое"])


def t04():
    pairs = [(300, 200, 200, 100), (300, 200, 250, 150), (400, 200, 300, 200),
             (400, 300, 300, 200), (500, 300, 400, 300), (500, 300, 350, 350),
             (500, 400, 400, 300),
             (600, 300, 500, 300), (600, 400, 500, 300), (800, 400, 600, 400),
             (800, 500, 600, 400), (1000, 500, 800, 500), (1000, 800, 800, 500),
             (1200, 600, 1000, 500), (1600, 800, 1200, 600),
             (2000, 1000, 1600, 800)]
    rows = []
    for s1, h1, s2, h2 in pairs:
        dd = max(s1 - s2, h1 - h2)
        dl = 300 if dd <= 200 else 400 if dd <= 400 else 600
        t = t_rect(s1, h1)
        m = mass((s1 + h1 + s2 + h2) * dl / 1e6 * 1.05, t)
        rows.append({"#Обозн": "ПП %s/%s" % (x(s1, h1), x(s2, h2)), "s1": s1,
                     "h1": h1, "s2": s2, "h2": h2, "dL": dl, "Mk": "1", "t": t,
                     "m": m, "p": price(m, 1, 200)})
    write_table(4, rows)


def t05():
    spec = [(200, 100, 160, 200), (200, 200, 200, 200), (300, 150, 200, 250),
            (300, 200, 250, 250), (400, 200, 315, 300), (400, 300, 355, 300),
            (500, 250, 400, 300), (500, 300, 400, 350), (600, 300, 450, 350),
            (600, 400, 500, 400), (800, 400, 630, 400), (800, 500, 630, 450),
            (1000, 500, 800, 500)]
    rows = []
    for s, h, d, dl in spec:
        t = t_rect(s, h)
        m = mass((2 * (s + h) + math.pi * d) / 2 * dl / 1e6 * 1.05, t)
        rows.append({"#Обозн": "ПК %s/%d" % (x(s, h), d), "s": s, "h": h,
                     "d": d, "dL": dl, "Mk": "1", "t": t, "m": m,
                     "p": price(m, 1, 250)})
    write_table(5, rows)


def t07_14():
    for t_code, ang in ((7, 90), (14, 45)):
        rows = []
        for d in ROUND:
            dr = d  # centre-line radius 1.0 D
            t = t_round(d)
            m = mass(math.pi * d * (math.radians(ang) * dr + 100) / 1e6, t)
            rows.append({"#Обозн": "ОК%d %d" % (ang, d), "s": d, "dR": dr,
                         "#Угол": ang, "Mk": "1", "t2": t, "m": m,
                         "p": price(m, 1, 100)})
        write_table(t_code, rows, [
            "Отвод %d°; dR - радиус по оси, мм; столбец 4 (угол) не читается"
            % ang])


def t08():
    spec = [(160, [100, 125, 160]), (200, [100, 160, 200]),
            (250, [125, 160, 200, 250]), (315, [160, 200, 250, 315]),
            (400, [200, 250, 315, 400]), (500, [250, 315, 400, 500]),
            (630, [315, 400, 500, 630]), (800, [400, 500, 630])]
    rows = []
    for big, smalls in spec:
        for d in smalls:
            length = d + 200
            s = big // 2 + 100
            t = t_round(big)
            m = mass((math.pi * big * length + math.pi * d * 100) / 1e6, t)
            rows.append({"#Обозн": "ТК %d/%d" % (big, d), "D": big, "d": d,
                         "L": length, "S": s, "#l": 100, "Mk": "1", "t": t,
                         "m": m, "p": price(m, 1, 200)})
    write_table(8, rows, ["L - длина по магистрали, S - расстояние от оси до "
                          "торца ответвления; столбец 6 (длина патрубка) "
                          "не читается"])


def t09():
    rows = []
    pairs = list(zip(ROUND[1:], ROUND[:-1])) + [(200, 125), (250, 160),
                                                (315, 200), (400, 250),
                                                (500, 315), (630, 400)]
    for big, d in pairs:
        length = max(200, int(math.ceil((big - d) * 1.5 / 50.0)) * 50)
        t = t_round(big)
        m = mass(math.pi * (big + d) / 2 * (length + 100) / 1e6, t)
        rows.append({"#Обозн": "ПКК %d/%d" % (big, d), "D": big, "d": d,
                     "L": length, "#L1": 50, "#L2": 50, "Mk": "1", "t2": t,
                     "m": m, "p": price(m, 1, 120)})
    write_table(9, rows, ["столбцы 5 и 6 (длины цилиндрических концов) "
                          "не читаются"])


# --------------------------------------------------------------------------
# Dampers, inserts, taps, S-offsets

DAMPER_RECT = [(200, 100), (300, 150), (300, 200), (400, 200), (400, 300),
               (500, 300), (500, 400), (600, 300), (600, 400), (800, 500),
               (1000, 500)]
DRIVE_LETTER = {0: "Р", 1: "Э", 2: "П"}


def t11():
    rows = []
    for a, b in DAMPER_RECT:
        drives = [0, 1] + ([2] if (a, b) in ((400, 300), (600, 400),
                                             (800, 500)) else [])
        length = 200 if max(a, b) <= 600 else 250
        for pr in drives:
            body = 2 * (a + b) * length / 1e6 * 1.0 * 7.85
            blades = a * b / 1e6 * 0.8 * 7.85 * 1.2
            m = round(body + blades + (1.6 if pr else 0.4), 2)
            rows.append({"MK": "КРП %s-%s" % (x(a, b), DRIVE_LETTER[pr]),
                         "s": a, "h": b, "L": length, "Pr": str(pr), "m": m,
                         "p": price(m, 2, {0: 600, 1: 9800, 2: 7400}[pr])})
    write_table(11, rows, ["Pr - привод: 0 ручной, 1 электро, 2 пневмо"])


def t12():
    rows = []
    for d in (100, 125, 160, 200, 250, 315, 400, 500, 630):
        variants = []
        if d <= 315:
            variants += [(0, 1), (1, 1)]
        if d >= 250:
            variants += [(0, 0), (1, 0)]
        for pr, con in variants:
            length = 200 if con == 1 else 250
            m = round(math.pi * d * length / 1e6 * 0.8 * 7.85 +
                      math.pi * d * d / 4e6 * 1.0 * 7.85 + (1.6 if pr else 0.3), 2)
            rows.append({"Mk": "КРК %d-%s%s" % (d, DRIVE_LETTER[pr],
                                                "Ф" if con == 0 else "Н"),
                         "s": d, "L": length, "Pr": str(pr), "Con": str(con),
                         "m": m, "p": price(m, 1, 8900 if pr else 450)})
    write_table(12, rows, ["Pr - привод: 0 ручной, 1 электро; Con - "
                           "присоединение: 0 фланец, 1 ниппель"])


def nv_text(n):
    return ("%g" % n).replace(",", ".")


# Fan numbers, radial fan ports: number -> (inlet d, outlet side)
RADIAL_PORTS = {2.5: (250, 175), 3.15: (315, 220), 4: (400, 280),
                5: (500, 350), 6.3: (630, 440), 8: (800, 560), 10: (1000, 700)}
AXIAL_D = {4: 400, 5: 500, 6.3: 630, 8: 800, 10: 1000, 12.5: 1250}
ROOF_D = {4: 400, 5: 500, 6.3: 630}
NO_INSERT = {(12.5, 1250)}  # deliberately missing: axial fan No 12.5


def t16_17():
    rect, rnd = [], []
    for n, (d, s) in sorted(RADIAL_PORTS.items()):
        m = round(4 * s * 150 / 1e6 * 1.5 * 7.85 * 0.6 + 4 * s / 1000 * 0.6, 2)
        rect.append({"MK": "ВГП %s №%s" % (x(s, s), nv_text(n).replace(".", ",")),
                     "s": s, "h": s, "L": 150, "Nv": nv_text(n), "m": m,
                     "p": price(m, 1, 900)})
    diam = {}
    for table in (RADIAL_PORTS, AXIAL_D, ROOF_D):
        for n, v in table.items():
            d = v[0] if isinstance(v, tuple) else v
            if (n, d) not in NO_INSERT:
                diam[(n, d)] = True
    for n, d in sorted(diam):
        m = round(math.pi * d * 150 / 1e6 * 1.5 * 7.85 * 0.6 +
                  math.pi * d / 1000 * 0.6, 2)
        rnd.append({"MK": "ВГК %d №%s" % (d, nv_text(n).replace(".", ",")),
                    "s": d, "L": 150, "Nv": nv_text(n), "m": m,
                    "p": price(m, 1, 800)})
    write_table(16, rect, ["Nv - номер вентилятора (3.15 -> 315)"])
    write_table(17, rnd, ["Nv - номер вентилятора; для осевого №12.5 "
                          "вставки нет (намеренно)"])


# Grille connection sizes, used by taps (necks) and grilles.
GRILLE_NECKS = [(200, 100), (300, 100), (300, 150), (400, 150), (400, 200),
                (500, 200), (600, 200), (600, 300)]


def t18():
    rows = []
    for a, b in GRILLE_NECKS + [(250, 150), (500, 300)]:
        t = t_rect(a, b)
        m = mass(2 * (a + b) * 150 / 1e6, t)
        rows.append({"#Обозн": "ВРП %s" % x(a, b), "S": a, "H": b, "D": 0,
                     "R": 100, "L": 100, "Isp": "2", "Mk": "1", "t": t, "m": m,
                     "p": price(m, 1, 150)})
        if (a, b) == (600, 300):
            continue  # no round-duct tap for this neck (a real miss)
        for d in (250, 315, 400, 500, 630):
            if d < b + 50 or d > 4 * b:
                continue
            for isp in ("0", "1"):
                along = a if isp == "0" else b
                if along > 2 * d:
                    continue
                length = 150 if d >= 400 else 120
                m = mass(2 * (a + b) * (length + 50) / 1e6, t)
                rows.append({"#Обозн": "ВРК %s/%d-%s" % (x(a, b), d, isp),
                             "S": a, "H": b, "D": d, "R": 100, "L": length,
                             "Isp": isp, "Mk": "1", "t": t, "m": m,
                             "p": price(m, 1, 180)})
    write_table(18, rows, ["D=0 - врезка в прямоугольный воздуховод, иначе "
                           "диаметр круглого; Isp: 0 AxB, 1 BxA, 2 любое"])


def t19():
    rows = []
    for d in (100, 125, 160, 200, 250):
        for big in [0] + [v for v in (160, 200, 250, 315, 400, 500, 630)
                          if v > d]:
            if big and big > 4 * d:
                continue
            length = 100 if big == 0 else 120
            t = t_round(d)
            m = mass(math.pi * d * (length + 50) / 1e6, t)
            rows.append({"#Обозн": "ВКР %d/%d" % (d, big), "d": d, "D": big,
                         "L": 50, "R": length, "#Исп": 0, "Mk": "1", "t": t,
                         "m": m, "p": price(m, 1, 120)})
    write_table(19, rows, ["D=0 - врезка в прямоугольный воздуховод; "
                           "столбец L - размер R, столбец R - длина врезки; "
                           "столбец 6 не читается"])


def t20():
    rows = []
    ranges = [(50, 150, 300), (150, 300, 450), (300, 500, 600)]
    for a, b in [(200, 100), (300, 200), (400, 200), (500, 300), (600, 300),
                 (800, 400)]:
        execs = ["0", "1"] if (a, b) in ((400, 200), (600, 300)) else ["0"]
        for isp in execs:
            for r1, r2, dl in ranges:
                t = t_rect(a, b)
                m = mass(2 * (a + b) * math.hypot(dl, r2) / 1e6, t)
                rows.append({"#Обозн": "У %s-%d-%s" % (x(a, b), dl, isp),
                             "s": a, "h": b, "dR": r1, "dR2": r2, "dL": dl,
                             "Isp": isp, "Mk": "1", "t": t, "m": m,
                             "p": price(m, 1, 200)})
    write_table(20, rows, ["dR..dR2 - смещение S, мм; dL - длина для этого "
                           "смещения; Isp: 0 AxB, 1 BxA"])


# --------------------------------------------------------------------------
# Air terminals and plenum chambers

REG_K = (1.0, 2.5, 6.5)      # loss factor of the regulator positions
REG_POS = (0, 50, 75)        # regulator positions, % closed

CHAMBERS = []  # filled by t22, used to check grille names

# Appended chambers: designation, inlet (a diameter or width x height),
# outlet, body (length L, width C, height H), characteristic base name.
# Designations stay within 24 characters, as the grille and diffuser
# blocks store the chamber's name.
NEW_CHAMBERS = [
    ("КСП %s/%s" % (x(300, 150), x(250, 100)), (250, 100), 300, 150,
     (320, 340, 250), "ksp_300x150_250x100"),
    ("КСП %s/%s" % (x(400, 150), x(300, 100)), (300, 100), 400, 150,
     (420, 440, 260), "ksp_400x150_300x100"),
    ("КСП %s/%s" % (x(400, 200), x(300, 150)), (300, 150), 400, 200,
     (420, 440, 300), "ksp_400x200_300x150"),
    ("КСП %s/%s" % (x(600, 300), x(500, 200)), (500, 200), 600, 300,
     (620, 640, 400), "ksp_600x300_500x200"),
    ("КСП %s" % x(500, 200), 250, 500, 200, (520, 540, 300), "ksp_500x200"),
    ("КСД 160/%s" % x(200, 100), (200, 100), 160, 0, (250, 300, 250),
     "ksd_160_200x100"),
    ("КСД 200/%s" % x(250, 100), (250, 100), 200, 0, (300, 350, 280),
     "ksd_200_250x100"),
    ("КСД 250/%s" % x(300, 150), (300, 150), 250, 0, (350, 400, 320),
     "ksd_250_300x150"),
    ("КСД 315/%s" % x(400, 150), (400, 150), 315, 0, (400, 450, 380),
     "ksd_315_400x150"),
]
CHAMBER_ZETA_EXHAUST = 1.2
# The chamber each ceiling grille (neck) and diffuser sits on; the chamber's
# flow range holds the terminal's.
GRILLE_CHAMBER = {(300, 150): NEW_CHAMBERS[0][0], (400, 150): NEW_CHAMBERS[1][0],
                  (400, 200): NEW_CHAMBERS[2][0], (600, 300): NEW_CHAMBERS[3][0]}
DIFFUSER_CHAMBER = {160: NEW_CHAMBERS[5][0], 200: NEW_CHAMBERS[6][0],
                    250: NEW_CHAMBERS[7][0], 315: NEW_CHAMBERS[8][0]}


def chamber_range(inlet):
    """Flow range of a chamber: 1 to 9 m/s in its inlet, rounded to 10."""
    if isinstance(inlet, tuple):
        area = inlet[0] * inlet[1] / 1e6
    else:
        area = math.pi * inlet * inlet / 4e6
    return round(area * 3600 * 1.0, -1), round(area * 3600 * 9.0, -1)


def t21():
    rows = []

    def add(marka, a, b, face, over, potok, set_, wp, cam, mt, zeta, vmin, vmax,
            jpg, m_extra=0.0):
        ar = round(0.75 * a * b / 1e6, 4)
        qmin = round(ar * 3600 * vmin, -1)
        qmax = round(ar * 3600 * vmax, -1)
        m = round(2 * (face[0] + face[1]) / 1000 * 0.25 + m_extra, 2)
        name = loss_char(jpg, marka, qmin, qmax, k_of(zeta, ar), True)
        rows.append({"Marka": marka, "s": a, "h": b, "s1": face[0],
                     "h1": face[1], "s2": over[0], "h2": over[1], "dL": 60,
                     "Potok": potok, "Set": set_, "WP": wp, "Cam": cam,
                     "Smin": round(ar * 0.9, 4), "Smax": ar, "dAr": ar,
                     "IdMt": str(mt), "Qmin": qmin, "Qmax": qmax, "JPG": name,
                     "m": m, "p": price(m, mt, 350)})

    for a, b in GRILLE_NECKS:
        add("АРС %s" % x(a, b), a, b, (a + 25, b + 25), (a + 50, b + 50), "2",
            "2", "1", "0", 13, 3.0, 1.0, 3.5, "ars_%dx%d.jpg" % (a, b))
    for a, b in [(300, 150), (400, 150), (400, 200), (600, 300)]:
        add("РП %s" % x(a, b), a, b, (a + 25, b + 25), (a + 50, b + 50), "1",
            "2", "0", GRILLE_CHAMBER[(a, b)], 13, 2.5, 1.5, 4.0,
            "rp_%dx%d.jpg" % (a, b))
    for a, b in [(200, 100), (400, 200), (600, 300)]:
        add("РВ %s" % x(a, b), a, b, (a + 20, b + 20), (a + 40, b + 40), "0",
            "-1", "2", "0", 101 if a == 200 else 1, 2.0, 1.0, 4.0,
            "rv_%dx%d.jpg" % (a, b))
    # Appended: a supply grille on a round-inlet chamber whose body takes
    # the outlet on its side, an exhaust grille on a chamber, and wall
    # grilles whose mounting set fixes the rotation on a tap (0 and 1).
    add("РП %s" % x(500, 200), 500, 200, (525, 225), (550, 250), "1", "2",
        "0", "КСП %s" % x(500, 200), 13, 2.5, 1.5, 4.0, "rp_500x200.jpg")
    add("РПВ %s" % x(400, 200), 400, 200, (425, 225), (450, 250), "0", "2",
        "0", "КСП %s" % x(400, 200), 13, 2.5, 2.0, 5.3, "rpv_400x200.jpg")
    add("АРС-Г %s" % x(400, 150), 400, 150, (425, 175), (450, 200), "2", "0",
        "1", "0", 13, 3.0, 1.0, 3.5, "arsg_400x150.jpg")
    add("АРС-В %s" % x(300, 150), 300, 150, (325, 175), (350, 200), "2", "1",
        "1", "0", 13, 3.0, 1.0, 3.5, "arsv_300x150.jpg")
    write_table(21, rows, [
        "Potok: 0 вытяжка, 1 приток, 2 оба; Set: 0/1 на врезке в одном "
        "положении, 2 любое, -1 нет; WP: 0 потолок, 1 стена, 2 оба",
        "Cam - марка камеры из .l22 (\"0\" или пусто - нет); второй Qmin - "
        "наибольший расход; dAr - живое сечение, м2"])
    return rows


def chamber_execs(r):
    fit1 = (r["s1"] <= r["s3"] + 0.1 and r["h1"] <= r["h3"] + 0.1 and
            r["s2"] <= r["dL"] + 0.1 and r["h2"] <= r["h3"] + 0.1)
    fit2 = (r["s1"] <= r["s3"] + 0.1 and r["h1"] <= r["h3"] + 0.1 and
            r["s2"] <= r["s3"] + 0.1 and r["h2"] <= r["dL"] + 0.1)
    fit3 = (r["s1"] <= r["s3"] + 0.1 and r["h1"] <= r["h3"] + 0.1 and
            r["s2"] <= r["s3"] + 0.1 and r["h2"] <= r["h3"] + 0.1)
    return fit1, fit2, fit3


def t22():
    rows = []

    def add(marka, inlet, s2, h2, body, qmin, qmax, jpg, want, jpg_v=None):
        """inlet: a diameter, or (width, height) for a rectangular inlet;
        jpg_v: the exhaust characteristic when it differs from the supply."""
        s1, h1 = inlet if isinstance(inlet, tuple) else (inlet, 0)
        dl, s3, h3 = body
        r = {"Marka": marka, "s1": s1, "h1": h1, "s2": s2, "h2": h2,
             "dL": dl, "s3": s3, "h3": h3, "dR": 50, "dR2min": 0,
             "dR2max": 30, "Qmin": qmin, "Qmax": qmax, "idMarka": "1"}
        fits = chamber_execs(r)
        area = 2 * (dl * s3 + dl * h3 + s3 * h3) / 1e6
        r["m"] = mass(area, 0.5)
        r["p"] = price(r["m"], 1, 400)
        outlet = max(s2 * (h2 or s2), 1) / 1e6
        name = loss_char(jpg, marka, qmin, qmax, k_of(1.6, outlet), True)
        name_v = name
        if jpg_v:
            name_v = loss_char(jpg_v, marka + " ВЫТЯЖКА", qmin, qmax,
                               k_of(CHAMBER_ZETA_EXHAUST, outlet), True)
        for k, flag in zip((1, 2, 3), ("Isp1", "Isp2", "Isp3")):
            on = fits[k - 1] and k in want
            r[flag] = "1" if on else "0"
            r["JPG_P%d" % k] = name if on else "-"
            r["JPG_V%d" % k] = name_v if on else "-"
        assert any(r[f] == "1" for f in ("Isp1", "Isp2", "Isp3")), marka
        rows.append(r)
        CHAMBERS.append(r)

    # under ceiling grilles: outlet at the bottom (execution 2) or side
    add("КСП %s" % x(300, 150), 160, 300, 150, (200, 340, 250), 240, 650,
        "ksp_300x150.jpg", (2, 3))
    add("КСП %s" % x(400, 150), 200, 400, 150, (220, 440, 260), 320, 860,
        "ksp_400x150.jpg", (2, 3))
    add("КСП %s" % x(400, 200), 200, 400, 200, (250, 440, 300), 430, 1150,
        "ksp_400x200.jpg", (1, 2, 3))
    add("КСП %s" % x(600, 300), 315, 600, 300, (350, 640, 400), 970, 2590,
        "ksp_600x300.jpg", (1, 2, 3))
    # under round diffusers: round outlet
    for d, inlet, body, q in ((160, 125, (250, 300, 250), (150, 400)),
                              (200, 160, (300, 350, 280), (230, 620)),
                              (250, 200, (350, 400, 320), (360, 980)),
                              (315, 250, (400, 450, 380), (560, 1500))):
        add("КСД %d" % d, inlet, d, 0, body, q[0], q[1], "ksd_%d.jpg" % d,
            (1, 2, 3))
    # Appended chambers, their flow range from the inlet velocity: those
    # with a rectangular inlet that the ceiling grilles and diffusers sit
    # on, and a round-inlet one whose body is long enough for the outlet on
    # its side.  Supply and exhaust have their own characteristics.
    for marka, inlet, s2, h2, body, jpg in NEW_CHAMBERS:
        qmin, qmax = chamber_range(inlet)
        add(marka, inlet, s2, h2, body, qmin, qmax, jpg + "_p.jpg", (1, 2, 3),
            jpg + "_v.jpg")
    write_table(22, rows, [
        "s1/h1 - вход (h1=0 - круглый, s1 - диаметр); s2/h2 - выход под "
        "решетку/плафон; dL, s3, h3 - длина, ширина, высота корпуса",
        "Isp1 слева/справа, Isp2 сверху/снизу, Isp3 сзади; JPG \"-\" - "
        "исполнения нет"])
    return rows


def check_terminal_ranges(terminals):
    """A grille or diffuser sits on a chamber whose flow range holds its
    own, so that every flow of the terminal finds its chamber."""
    by_name = {}
    for c in CHAMBERS:
        by_name.setdefault(c["Marka"], c)
    for t in terminals:
        if t["Cam"] in ("", "0", " ", " 0"):
            continue
        c = by_name[t["Cam"]]
        assert c["Qmin"] <= t["Qmin"] and t["Qmax"] <= c["Qmax"], (t, c)


def t10():
    rows = []

    def add(mk, d, h2, s2, length, cam, zeta, q, jpg, mt=13, tip="2",
            set_="0"):
        ar = round(math.pi * d * d / 4e6 * 0.8, 4)
        m = round((h2 * (s2 or h2)) / 1e6 * 1.0 * 2.7 * 2.2 + 0.3, 2)
        name = loss_char(jpg, mk, q[0], q[1], k_of(zeta, ar), True)
        rows.append({"MK": mk, "D": d, "h2": h2, "s2": s2, "L": length,
                     "Tip": tip, "Set": set_, "Cam": cam,
                     "Smin": round(ar * 0.9, 4), "Smax": ar, "dAr": ar,
                     "IdMt": str(mt), "Qmin": q[0], "Qmax": q[1], "JPG": name,
                     "m": m, "p": price(m, mt, 600)})

    add("ДПУ 100", 100, 160, 0, 60, "0", 4.0, (40, 120), "dpu_100.jpg")
    add("ДПУ 125", 125, 200, 0, 70, "0", 4.0, (60, 190), "dpu_125.jpg")
    cam = DIFFUSER_CHAMBER
    add("ДПУ 160", 160, 250, 0, 80, cam[160], 4.0, (100, 310), "dpu_160.jpg")
    add("ДПУ 200", 200, 300, 0, 90, cam[200], 4.0, (160, 480), "dpu_200.jpg")
    add("ДПУ 250", 250, 360, 0, 100, cam[250], 4.0, (250, 750), "dpu_250.jpg")
    add("ДК 300х300", 160, 300, 300, 90, cam[160], 3.5, (120, 360),
        "dk_300.jpg")
    add("ДК 450х450", 250, 450, 450, 110, cam[250], 3.5, (280, 850),
        "dk_450.jpg")
    add("ДК 600х600", 315, 600, 600, 130, cam[315], 3.5, (450, 1350),
        "dk_600.jpg")
    add("ДЩ 600х150", 160, 600, 150, 120, "0", 5.0, (90, 280), "dsh_600.jpg",
        1)
    # Appended: supply-only and exhaust-only diffusers on round-inlet
    # chambers, a wall diffuser and one for ceiling or wall.
    add("ДПП 200", 200, 300, 0, 90, "КСД 200", 4.0, (240, 600), "dpp_200.jpg",
        tip="1")
    add("ДПВ 250", 250, 360, 0, 100, "КСД 250", 4.0, (360, 900),
        "dpv_250.jpg", tip="0")
    add("ДС 125", 125, 200, 0, 70, "0", 4.5, (60, 190), "ds_125.jpg",
        set_="1")
    add("ДКУ 300х300", 160, 300, 300, 90, cam[160], 3.5, (120, 360),
        "dku_300.jpg", set_="2")
    write_table(10, rows, [
        "D - диаметр присоединения; h2, s2 - размеры лицевой панели (s2=0 - "
        "круглая); Tip: 0 вытяжка, 1 приток, 2 оба; Set: 0 потолок, 1 стена, "
        "2 оба"])
    return rows


# --------------------------------------------------------------------------
# Fans

MOTORS = {  # poles -> [(kW, frame)]
    2: [(0.18, "56A2"), (0.25, "56B2"), (0.37, "63A2"), (0.55, "63B2"),
        (0.75, "71A2"), (1.1, "71B2"), (1.5, "80A2"), (2.2, "80B2"),
        (3.0, "90L2"), (4.0, "100S2"), (5.5, "100L2"), (7.5, "112M2"),
        (11.0, "132M2"), (15.0, "160S2"), (18.5, "160M2"), (22.0, "180S2")],
    4: [(0.12, "56A4"), (0.18, "56B4"), (0.25, "63A4"), (0.37, "63B4"),
        (0.55, "71A4"), (0.75, "71B4"), (1.1, "80A4"), (1.5, "80B4"),
        (2.2, "90L4"), (3.0, "100S4"), (4.0, "100L4"), (5.5, "112M4"),
        (7.5, "132S4"), (11.0, "132M4"), (15.0, "160S4"), (18.5, "160M4"),
        (22.0, "180S4")],
    6: [(0.18, "63A6"), (0.25, "63B6"), (0.37, "71A6"), (0.55, "71B6"),
        (0.75, "80A6"), (1.1, "80B6"), (1.5, "90L6"), (2.2, "100L6"),
        (3.0, "112MA6"), (4.0, "112MB6"), (5.5, "132S6"), (7.5, "132M6"),
        (11.0, "160S6"), (15.0, "160M6")],
    8: [(0.75, "90LA8"), (1.1, "90LB8"), (1.5, "100L8"), (2.2, "112MA8"),
        (3.0, "112MB8"), (4.0, "132S8"), (5.5, "132M8"), (7.5, "160S8"),
        (11.0, "160M8"), (15.0, "180M8")],
}
SPEED = {2: 2850, 4: 1420, 6: 940, 8: 710}


def motor_for(q, p, poles, eff=0.6, reserve=1.15):
    need = q * p / 3600.0 / 1000.0 / eff * reserve
    for kw, frame in MOTORS[poles]:
        if kw >= need:
            return kw, "АИР" + frame
    raise ValueError("no motor for %.1f kW" % need)


def duty(qf, p0):
    """Working range of a fan curve P = P0 (1 - (Q/Qf)^2)."""
    qmin = round(0.35 * qf, -1)
    qmax = round(0.85 * qf, -1)
    pmax = round(p0 * (1 - (qmin / qf) ** 2), -1)
    pmin = round(p0 * (1 - (qmax / qf) ** 2), -1)
    return qmin, qmax, pmin, pmax


def curve_of(diam_m, rpm, psi, phi):
    u = math.pi * diam_m * rpm / 60.0
    return phi * math.pi * diam_m ** 2 / 4 * u * 3600.0, psi * RHO_AIR * u * u


def fan_row(mk, n, rpm, poles, qf, p0, jpg, **extra):
    qmin, qmax, pmin, pmax = duty(qf, p0)
    kw, motor = motor_for(0.65 * qf, p0 * (1 - 0.65 ** 2), poles)
    r = {"MK_VENT": mk, "N_Vent": n, "MK_Motor": motor, "P": kw, "n": rpm,
         "Min_Work": qmin, "Max_Work": qmax, "Min_Pres": pmin,
         "Max_Pres": pmax}
    r.update(extra)
    r["JPG"] = fan_char(jpg, "%s n=%d" % (mk, rpm), qf, p0, r)
    return r


def nkey(n):
    return nv_text(n).replace(".", "")


def reserve_motor(rows, mk, jpg, price_of):
    """Appends a copy of the row of model mk with characteristic jpg, driven
    by the next larger motor of the same speed: a model offered with two
    motors on one curve, between which the characteristic window chooses."""
    base = next(r for r in rows if r["MK_VENT"] == mk and r["JPG"] == jpg)
    r = dict(base)
    if base["MK_Motor"].startswith("АИ"):
        poles = int(base["MK_Motor"][-1])
        kws = [kw for kw, _ in MOTORS[poles]]
        kw, frame = MOTORS[poles][kws.index(base["P"]) + 1]
        r["MK_Motor"], r["P"] = base["MK_Motor"][:3] + frame, kw
    else:
        r["MK_Motor"], r["P"] = base["MK_Motor"] + "М", round(base["P"] * 1.5, 3)
    r["price"] = price_of(r)
    rows.append(r)


# Purposes of equipment (the index is the purpose code of the catalogues):
# general, heat-resistant, corrosion-resistant, ..., dust, smoke exhaust.
PURPOSE_SUFFIX = {0: "", 1: " Ж", 2: " К", 3: " КЖ", 4: " В", 5: " ВЖ",
                  6: " ВК", 7: " ВКЖ", 8: " П", 9: " ПВ", 10: " ПК",
                  11: " ПВК", 12: " ДУ"}
HEAT = {1, 3, 5, 7}              # air up to 200 °C
CORROSION = {2, 3, 6, 7, 10, 11}  # stainless casing
EXPLOSION = {4, 5, 6, 7, 9, 11}   # explosion-proof motor
DUST = {8, 9, 10, 11}            # fewer, stronger blades


def purpose_traits(knazn, t0=40):
    """(material code, temperature, motor prefix) of a purpose."""
    mat = 3 if knazn in CORROSION else 2 if knazn == 12 else 1
    temp = 400 if knazn == 12 else 200 if knazn in HEAT else t0
    return mat, temp, "АИМ" if knazn in EXPLOSION else "АИР"


def explosion_motor(r, knazn):
    """The row's motor of the explosion-proof series for such a purpose."""
    if knazn in EXPLOSION:
        r["MK_Motor"] = r["MK_Motor"].replace("АИР", "АИМ", 1)
    return r


def t15():
    rows = []
    angles = (0, 45, 90, 135, 180, 270, 315)

    def add(n, rpm, poles, kisp=1, knazn=0, mat=1, suffix="", dir_rot=2,
            t0=80, every_position=False):
        d_imp = n / 10.0
        qf, p0 = curve_of(d_imp, rpm, 1.0, 0.25)
        inlet, out = RADIAL_PORTS[n]
        mk = "ВРС-%s%s" % (nv_text(n).replace(".", ","), suffix)
        jpg = "vrs%s_%d.jpg" % (nkey(n), rpm)
        mm = round(2.4 * (n ** 2.2), 1)
        r = fan_row(mk, n, rpm, poles, qf, p0, jpg, kIsp=kisp, kNazn=knazn,
                    Mat=mat, N_lop=12, t0=t0, m=mm,
                    tip_vizol="ВИ-%d" % (1 if n < 5 else 2 if n < 8 else 3),
                    kol_vizol=4, Dir_Rot=dir_rot)
        for a in angles:
            r["R_%d" % a] = 1 if every_position or a != 315 else 0
            r["L_%d" % a] = 1 if every_position or a not in (135, 315) else 0
        dim = n * 100.0
        r.update({"d": inlet, "s2": out, "h2": out, "h": round(1.1 * dim),
                  "_H": round(2.1 * dim), "D": round(1.5 * dim),
                  "a1": round(1.2 * dim), "b1": round(0.9 * dim),
                  "L": round(1.3 * dim)})
        r["price"] = round(mm * 900 + r["P"] * 9000, -2)
        rows.append(r)

    add(2.5, 2850, 2, dir_rot=1)
    add(2.5, 1420, 4, dir_rot=1)
    add(3.15, 2850, 2)
    add(3.15, 1420, 4)
    add(4, 2850, 2)
    add(4, 1420, 4)
    add(5, 1420, 4)
    add(5, 940, 6)
    add(6.3, 1420, 4)
    add(6.3, 940, 6)
    add(8, 940, 6)
    add(4, 1420, 4, knazn=2, mat=3, suffix=" К")    # corrosion-resistant
    add(5, 1420, 4, knazn=4, suffix=" В")           # explosion-proof
    add(10, 710, 8, kisp=5, suffix=" Р")            # belt drive: design 5
    # Appended: one row for each further purpose.  The small sizes stand on
    # a frame that allows every casing position; the heat-resistant №3,15
    # turns left only.
    sizes = [(3.15, 1420, 4), (4, 1420, 4), (5, 1420, 4), (4, 2850, 2),
             (6.3, 940, 6)]
    for i, knazn in enumerate((1, 3, 5, 6, 7, 8, 9, 10, 11, 12)):
        n, rpm, poles = sizes[i % len(sizes)]
        mat, t0, _ = purpose_traits(knazn, 80)
        add(n, rpm, poles, knazn=knazn, mat=mat, t0=t0,
            suffix=PURPOSE_SUFFIX[knazn], dir_rot=0 if knazn == 1 else 2,
            every_position=True)
        explosion_motor(rows[-1], knazn)
        if knazn in DUST:
            rows[-1]["N_lop"] = 6
    reserve_motor(rows, "ВРС-4", "vrs4_1420.jpg",
                  lambda r: round(r["m"] * 900 + r["P"] * 9000, -2))
    write_table(15, rows, [
        "kIsp - конструктивное исполнение (читаются только строки kIsp=1); "
        "kNazn - назначение 0..12; Dir_Rot: 0 левое, 1 правое, 2 оба",
        "R_*/L_* > 0.5 - допустимые положения корпуса при правом/левом "
        "вращении; d - вход, s2 x h2 - выход"])
    return rows


def t23():
    rows = []
    base = ((4, 2850, 2), (4, 1420, 4), (5, 2850, 2), (5, 1420, 4),
            (6.3, 1420, 4), (6.3, 940, 6), (8, 1420, 4), (8, 940, 6),
            (10, 940, 6), (12.5, 710, 8))
    # Appended: a second design (motor outside the air stream) and one row
    # for each further purpose, on sizes that have a flexible insert.
    more = [(5, 1420, 4, 2, 0), (8, 940, 6, 2, 0)]
    more += [(base[i % 9][0], base[i % 9][1], base[i % 9][2], 1, knazn)
             for i, knazn in enumerate(range(1, 13))]
    for n, rpm, poles, kisp, knazn in [b + (1, 0) for b in base] + more:
        d = AXIAL_D[n]
        qf, p0 = curve_of(d / 1000.0, rpm, 0.25, 0.45)
        mm = round(1.6 * n ** 2, 1)
        mk = "ВО-%s%s%s" % (nv_text(n).replace(".", ","),
                            " исп.2" if kisp == 2 else "",
                            PURPOSE_SUFFIX[knazn])
        mat, t0, _ = purpose_traits(knazn)
        r = fan_row(mk, n, rpm, poles, qf, p0,
                    "vo%s_%d.jpg" % (nkey(n), rpm), kIsp=kisp, kNazn=knazn,
                    Mat=mat, N_lop=25, t0=t0, m=mm, tip_vizol="ВИ-1",
                    kol_vizol=4,
                    H=round(0.5 * d + 100), D=d, L=round(1.2 * d),
                    B=round(0.8 * d))
        r["price"] = round(mm * 700 + r["P"] * 8000, -2)
        rows.append(explosion_motor(r, knazn))
    reserve_motor(rows, "ВО-5", "vo5_1420.jpg",
                  lambda r: round(r["m"] * 700 + r["P"] * 8000, -2))
    write_table(23, rows, ["H - длина корпуса, D - диаметр, L - высота, "
                           "B - ширина опоры, мм; для №12,5 гибкой вставки "
                           "в .l17 нет (намеренно)"])
    return rows


def t24():
    rows = []
    spec = [(4, 1420, 4, 0, 0, 40), (4, 1420, 4, 1, 0, 40),
            (5, 940, 6, 0, 0, 40), (5, 940, 6, 1, 0, 40),
            (6.3, 940, 6, 1, 0, 40), (5, 1420, 4, 1, 12, 400)]
    # Appended: one row for each further purpose, both discharges.
    for i, knazn in enumerate(range(1, 12)):
        n, rpm, poles = spec[i % 5][:3]
        spec.append((n, rpm, poles, i % 2, knazn, purpose_traits(knazn)[1]))
    for n, rpm, poles, vbros, knazn, t0 in spec:
        d = ROOF_D[n]
        qf, p0 = curve_of(n / 10.0, rpm, 0.7, 0.2)
        mm = round(3.0 * n ** 2, 1)
        mk = "ВКР%s-%s%s" % ("Б" if vbros == 0 else "В",
                             nv_text(n).replace(".", ","),
                             PURPOSE_SUFFIX[knazn])
        r = fan_row(mk, n, rpm, poles, qf, p0,
                    "vkr%s_%d.jpg" % (nkey(n), rpm), kNazn=knazn, Vbros=vbros,
                    Mat=1 if knazn in (0, 12) else purpose_traits(knazn)[0],
                    N_lop=12, t0=t0, m=mm,
                    H=round(2.2 * d), H2=round(0.6 * d), H1=round(0.4 * d),
                    D=round(2.0 * d), D1=round(1.6 * d), D2=round(1.8 * d),
                    d=d)
        r["price"] = round(mm * 800 + r["P"] * 9000, -2)
        rows.append(explosion_motor(r, knazn))
    reserve_motor(rows, "ВКРБ-5", "vkr5_940.jpg",
                  lambda r: round(r["m"] * 800 + r["P"] * 9000, -2))
    write_table(24, rows, [
        "Столбец kNazn - назначение (0..12), столбец Vbros - выброс: "
        "0 боковой, 1 верхний (читатель меняет их местами после чтения)"])
    return rows


def t25():
    rows = []
    spec = [(400, 200, 2.25, 1700, 520), (500, 250, 2.5, 2500, 600),
            (500, 300, 2.8, 3100, 680), (600, 300, 3.15, 4000, 760),
            (600, 350, 3.55, 5000, 820), (700, 400, 4, 6800, 900),
            (800, 500, 4.5, 9500, 980), (1000, 500, 5, 13000, 1050)]
    # Appended: one row for each further purpose (the Orient column).
    purposes = [0] * len(spec) + list(range(1, 13))
    spec += [spec[i % len(spec)] for i in range(12)]
    for (a, b, n, qf, p0), orient in zip(spec, purposes):
        mm = round(2 * (a + b) * (a + 200) / 1e6 * 1.0 * 7.85 + 6, 1)
        mk = "ВКП %d-%d-4%s" % (a // 10, b // 10, PURPOSE_SUFFIX[orient])
        mat, t0, _ = purpose_traits(orient)
        r = fan_row(mk, n, 1420, 4, qf, p0, "vkp%d%d.jpg" % (a // 10, b // 10),
                    kNazn=1, Orient=orient, Mat=mat, N_lop=42, t0=t0, m=mm,
                    L=a + 200, A=a, B=b)
        r["price"] = round(mm * 700 + r["P"] * 9000, -2)
        rows.append(explosion_motor(r, orient))
    reserve_motor(rows, "ВКП 50-25-4", "vkp5025.jpg",
                  lambda r: round(r["m"] * 700 + r["P"] * 9000, -2))
    write_table(25, rows, [
        "Столбец kNazn - конструктивное исполнение, столбец Orient - "
        "назначение (так их читает диалог); L x A x B - габарит, мм"])
    return rows


def t26():
    rows = []
    spec = [(100, 320, 380), (125, 450, 430), (160, 700, 520),
            (200, 1100, 600), (250, 1600, 700), (315, 2300, 760)]
    # Appended: one duct-mounted row for each further purpose.
    todo = [(d, qf, p0, wall, 0) for d, qf, p0 in spec
            for wall in ((0, 1) if d == 200 else (0,))]
    todo += [spec[i % len(spec)] + (0, knazn)
             for i, knazn in enumerate(range(1, 13))]
    for d, qf, p0, wall, knazn in todo:
        qmin, qmax, pmin, pmax = duty(qf, p0)
        w = qf * 0.65 * p0 * (1 - 0.65 ** 2) / 3600.0 / 0.35
        kw = round(max(0.04, math.ceil(w / 10.0) * 10 / 1000.0), 3)
        casing = round(1.6 * d + 60)
        mm = round(0.02 * d + 0.8, 1)
        mk = "ВКК-%d%s%s" % (d, " С" if wall else "",
                             PURPOSE_SUFFIX[knazn])
        mat, t0, prefix = purpose_traits(knazn)
        r = {"MK_VENT": mk, "kNazn": knazn, "Set": wall, "Orient": 0,
             "Mat": mat, "N_Vent": d / 100.0, "N_lop": 7, "t0": t0,
             "MK_Motor": "ЭД-%dЕ%s" % (d // 5 * 5,
                                      " Ex" if prefix == "АИМ" else ""),
             "P": kw, "n": 2500,
             "Min_Work": qmin, "Max_Work": qmax, "Min_Pres": pmin,
             "Max_Pres": pmax, "m": mm, "L1": 40, "L2": round(0.3 * d),
             "L3": round(0.3 * d), "L4": 40, "d": d, "D": casing,
             "A": casing + 20}
        r["L"] = r["L1"] + r["L2"] + r["L3"] + r["L4"] + round(0.8 * d)
        r["price"] = round(mm * 1500 + 4500 + (1500 if wall else 0), -2)
        r["JPG"] = fan_char("vkk%d.jpg" % d, "ВКК-%d n=2500" % d, qf, p0, r)
        rows.append(r)
    reserve_motor(rows, "ВКК-160", "vkk160.jpg",
                  lambda r: round(r["m"] * 1500 + 4500 + 1000, -2))
    write_table(26, rows, [
        "Set: 0 - в разрыв воздуховода, 1 - настенный; Orient не "
        "используется; L = L1+L2+корпус+L3+L4"])
    return rows


# --------------------------------------------------------------------------
# Fire dampers and silencers

def t27_28():
    rect, rnd = [], []
    drives = [(0, "Термозамок 72 °С"),
              (2, "Электропривод 230 В с возвратной пружиной")]
    for a, b in [(200, 200), (300, 200), (400, 300), (500, 400), (600, 500),
                 (800, 500), (1000, 600)]:
        for limit in ((1, 0) if max(a, b) <= 600 else (1,)):
            for nm, mtext in drives:
                series = "КОП-60" if limit == 1 else "КОП-120"
                area = a * b / 1e6
                m = round(2 * (a + b) * 300 / 1e6 * 1.5 * 7.85 + area * 12 +
                          (1.8 if nm else 0.3), 1)
                jpg = loss_char("kop_%dx%d.jpg" % (a, b),
                                "КОП %s" % x(a, b), round(area * 3600 * 1, -1),
                                round(area * 3600 * 8, -1), k_of(0.5, area),
                                False)
                rect.append({
                    "MK_STOP": "%s %s-%s" % (series, x(a, b),
                                             "Т" if nm == 0 else "Э"),
                    "nIsp": 0, "nSet": 0 if nm else 1,
                    "nFire025": 1, "nFire05": 1, "nFire1": 1,
                    "nFire2": 0 if limit == 1 else 1, "To": "72",
                    "Мат": 2, "nMotor": nm, "MK_Motor": mtext,
                    "Min_Work": round(area * 3600 * 1, -1),
                    "Max_Work": round(area * 3600 * 8, -1),
                    "Min_Less": 5, "Max_Less": 40, "m": m, "A": a, "B": b,
                    "L": 300 if limit == 1 else 500, "L1": 150,
                    "price": round(m * 600 + (14000 if nm else 2500), -2),
                    "JPG": jpg})
    for d in (100, 125, 160, 200, 250, 315, 400, 500):
        for nm, mtext in drives:
            if d < 160 and nm == 2:
                continue  # no electric drive on the smallest sizes
            area = math.pi * d * d / 4e6
            m = round(math.pi * d * 300 / 1e6 * 1.5 * 7.85 + area * 12 +
                      (1.8 if nm else 0.3), 1)
            jpg = loss_char("kok_%d.jpg" % d, "КОК %d" % d,
                            round(area * 3600 * 1, -1),
                            round(area * 3600 * 8, -1), k_of(0.5, area), False)
            rnd.append({
                "MK_STOP": "КОК-60 %d-%s" % (d, "Т" if nm == 0 else "Э"),
                "nIsp": 0, "nSet": 0, "nFire025": 1, "nFire05": 1,
                "nFire1": 1, "nFire2": 0, "To": "72", "Мат": 1, "nMotor": nm,
                "MK_Motor": mtext, "Min_Work": round(area * 3600 * 1, -1),
                "Max_Work": round(area * 3600 * 8, -1), "Min_Less": 3,
                "Max_Less": 35, "m": m, "A": d + 60, "B": d + 60, "D": d,
                "L": 300, "L1": 0,
                "price": round(m * 600 + (13000 if nm else 2000), -2),
                "JPG": jpg})
    notes = ["nIsp - назначение; nSet: 0 любая, 1 горизонтальная, 2 "
             "вертикальная установка; nFire* > 0.1 - есть предел 0.25/0.5/1/2 "
             "ч; nMotor: 0 термозамок, 2 электропривод",
             "Мат - код материала корпуса; Min_Less/Max_Less - потери "
             "давления, Па (не вычисляются библиотекой)"]
    fire_dampers_more(rect, rnd, drives)
    write_table(27, rect, notes)
    write_table(28, rnd, notes)
    return rect, rnd


# Drives 0..4 of the fire-damper dialogs: thermal fuse, manual spring return,
# electric spring return, solenoid, pneumatic; the mark's letter, the drive's
# text and its extra price.
FIRE_DRIVES = {0: ("Т", "Термозамок 72 °С", 2500),
               1: ("Р", "Ручной взвод с возвратной пружиной", 3500),
               2: ("Э", "Электропривод 230 В с возвратной пружиной", 14000),
               3: ("С", "Электромагнитный привод 24 В", 9000),
               4: ("П", "Пневмопривод 0,6 МПа", 11000)}
FIRE_SET_LETTER = {0: "", 1: "Г", 2: "В"}


def fire_dampers_more(rect, rnd, drives):
    """Rows appended to the fire-damper tables so that every choice of the
    dialogs has a row: further drives, vertical (and, round, horizontal)
    installation, the 2 h limit for round dampers, every purpose.  They
    share the characteristic of their size."""
    def variant(base, limit2, n_set, nm, knazn, series):
        r = dict(base)
        letter, mtext, extra = FIRE_DRIVES[nm]
        size = base["MK_STOP"].split(" ", 1)[1].rsplit("-", 1)[0]
        r["MK_STOP"] = "%s %s-%s%s%s" % (series, size, letter,
                                         FIRE_SET_LETTER[n_set],
                                         PURPOSE_SUFFIX[knazn])
        r.update({"nIsp": knazn, "nSet": n_set, "nMotor": nm,
                  "MK_Motor": mtext, "nFire2": 1 if limit2 else 0,
                  "Мат": 3 if knazn in CORROSION else base["Мат"]})
        if limit2:
            r["L"] = 500
        m = round(r["m"] - (1.8 if base["nMotor"] else 0.3) +
                  (0.3 if nm == 0 else 1.8), 1)
        r["m"] = m
        r["price"] = round(m * 600 + extra, -2)
        return r

    def thermal(rows, size):
        return next(r for r in rows if r["nMotor"] == 0 and
                    r["MK_STOP"].split(" ", 1)[1].startswith(size + "-"))

    # rectangular: drives 1, 3, 4; vertical installation; every purpose
    base = thermal(rect, x(400, 300))
    for nm in (1, 3, 4):
        rect.append(variant(base, False, 0, nm, 0, "КОП-60"))
    rect.append(variant(thermal(rect, x(500, 400)), False, 2, 2, 0, "КОП-60"))
    sizes = [x(300, 200), x(400, 300), x(500, 400), x(600, 500)]
    for i, knazn in enumerate(range(1, 13)):
        rect.append(variant(thermal(rect, sizes[i % 4]), False, 0, 2, knazn,
                            "КОП-60"))
    # round: the 2 h limit, drives 1, 3, 4, horizontal and vertical
    # installation, every purpose
    for d in ("200", "315"):
        rnd.append(variant(thermal(rnd, d), True, 0, 0, 0, "КОК-120"))
    for nm in (1, 3, 4):
        rnd.append(variant(thermal(rnd, "250"), False, 0, nm, 0, "КОК-60"))
    rnd.append(variant(thermal(rnd, "200"), False, 1, 0, 0, "КОК-60"))
    rnd.append(variant(thermal(rnd, "250"), False, 2, 2, 0, "КОК-60"))
    sizes = ["160", "200", "250", "315"]
    for i, knazn in enumerate(range(1, 13)):
        rnd.append(variant(thermal(rnd, sizes[i % 4]), False, 0, 2, knazn,
                           "КОК-60"))


def t29_30():
    rect, rnd = [], []
    for a, b in [(300, 150), (400, 200), (500, 250), (500, 300), (600, 300),
                 (600, 400), (800, 500), (1000, 500)]:
        for kon, length in ((0, 1000), (1, 1500)):
            if kon == 1 and a < 500:
                continue
            ar = round(0.5 * a * b / 1e6, 4)
            m = round(2 * (a + 100 + b + 100) * length / 1e6 * 0.8 * 7.85 +
                      ar * length / 1000 * 20, 1)
            qmin, qmax = round(ar * 3600 * 2, -1), round(ar * 3600 * 8, -1)
            jpg = loss_char("shp_%dx%d_%d.jpg" % (a, b, length),
                            "ШП %s-%d" % (x(a, b), length), qmin, qmax,
                            k_of(1.2 + 0.4 * kon, ar), False)
            rect.append({"MK": "ШП %s-%d" % (x(a, b), length), "IspNaz": "0",
                         "IspKon": str(kon), "IdMt": "1", "M": m,
                         "Qmin": qmin, "Qmax": qmax, "dL": length,
                         "dL2": length - 100, "s": a, "h": b, "s3": a + 100,
                         "h3": b + 100, "dAr": ar,
                         "p": round(m * 500 + 1500, -2), "JPG": jpg})
    for d in (100, 125, 160, 200, 250, 315, 400, 500):
        for isp, big in ((0, 2 * d), (1, round(1.6 * d))):
            if isp == 1 and d > 250:
                continue
            length = 600 if d <= 160 else 900
            ar = round(math.pi * d * d / 4e6, 4)
            m = round(math.pi * big * length / 1e6 * 0.6 * 7.85 + 0.8, 1)
            qmin, qmax = round(ar * 3600 * 2, -1), round(ar * 3600 * 8, -1)
            jpg = loss_char("shk_%d_%d.jpg" % (d, isp),
                            "ШК %d-%d" % (d, length), qmin, qmax,
                            k_of(0.8 + 0.3 * isp, ar), False)
            rnd.append({"MK": "ШК %d-%d%s" % (d, length, " Н" if isp else ""),
                        "IspNaz": "0", "IspKon": "0", "Isp": str(isp),
                        "IdMt": "1", "M": m, "Qmin": qmin, "Qmax": qmax,
                        "dL": length, "dL2": length - 100, "s": d, "s3": big,
                        "dAr": ar, "p": round(m * 500 + 1200, -2),
                        "JPG": jpg})
    silencers_more(rect, rnd)
    write_table(29, rect, ["IspNaz - назначение, IspKon - конструктивное "
                           "исполнение 0..3; второй Qmin - наибольший "
                           "расход; dAr - площадь свободного сечения, м2"])
    write_table(30, rnd, ["Isp: 0 соосный, 1 несоосный, 2 любой; s - "
                          "диаметр присоединения, s3 - диаметр активной "
                          "части; IspKon: 0 трубчатый, 1 цилиндрический, "
                          "2 комбинированный, 3 пластинчатый"])
    return rect, rnd


def silencers_more(rect, rnd):
    """Rows appended to the silencer tables so that every choice of the
    dialogs has a row: the further designs (with their own free section and
    characteristic), the round silencer that fits coaxial or offset, and
    every purpose (sharing the characteristic of their size)."""
    def purpose_row(base, knazn):
        r = dict(base)
        r["MK"] = base["MK"] + PURPOSE_SUFFIX[knazn]
        r["IspNaz"] = str(knazn)
        if knazn in CORROSION:
            r["IdMt"] = "3"
            r["p"] = round(r["M"] * 1500 + 1500, -2)
        return r

    # rectangular: combined (2) and plate (3) designs, 1000 mm
    for kon, prefix, share, zeta in ((2, "ШПК", 0.45, 1.4),
                                     (3, "ШПП", 0.4, 1.0)):
        for a, b in ((500, 250), (600, 400), (800, 500)):
            ar = round(share * a * b / 1e6, 4)
            m = round(2 * (a + 100 + b + 100) * 1000 / 1e6 * 0.8 * 7.85 +
                      ar * 20 + 2.5 * kon, 1)
            qmin, qmax = round(ar * 3600 * 2, -1), round(ar * 3600 * 8, -1)
            mk = "%s %s-1000" % (prefix, x(a, b))
            rect.append({"MK": mk, "IspNaz": "0", "IspKon": str(kon),
                         "IdMt": "1", "M": m, "Qmin": qmin, "Qmax": qmax,
                         "dL": 1000, "dL2": 900, "s": a, "h": b,
                         "s3": a + 100, "h3": b + 100, "dAr": ar,
                         "p": round(m * 500 + 1500, -2),
                         "JPG": loss_char("shp_%dx%d_1000_k%d.jpg" % (a, b, kon),
                                          mk, qmin, qmax, k_of(zeta, ar),
                                          False)})
    bases = [r for r in rect if r["IspNaz"] == "0" and r["IspKon"] == "0"]
    for i, knazn in enumerate(range(1, 13)):
        rect.append(purpose_row(bases[i % len(bases)], knazn))

    # round: cylindrical (1), combined (2), plate (3) designs, coaxial
    for kon, prefix, share, zeta in ((1, "ШКЦ", 1.0, 0.9),
                                     (2, "ШКК", 0.8, 1.2),
                                     (3, "ШКП", 0.6, 1.5)):
        for d in (200, 315, 400):
            big = 2 * d
            ar = round(share * math.pi * d * d / 4e6, 4)
            m = round(math.pi * big * 900 / 1e6 * 0.6 * 7.85 + 0.8 + kon, 1)
            qmin, qmax = round(ar * 3600 * 2, -1), round(ar * 3600 * 8, -1)
            mk = "%s %d-900" % (prefix, d)
            rnd.append({"MK": mk, "IspNaz": "0", "IspKon": str(kon),
                        "Isp": "0", "IdMt": "1", "M": m, "Qmin": qmin,
                        "Qmax": qmax, "dL": 900, "dL2": 800, "s": d,
                        "s3": big, "dAr": ar, "p": round(m * 500 + 1500, -2),
                        "JPG": loss_char("shk_%d_k%d.jpg" % (d, kon), mk, qmin,
                                         qmax, k_of(zeta, ar), False)})
    # a silencer that is mounted coaxial or offset alike (Isp 2)
    for d in (160, 250):
        big = round(1.6 * d)
        length = 600 if d <= 160 else 900
        ar = round(math.pi * d * d / 4e6, 4)
        m = round(math.pi * big * length / 1e6 * 0.6 * 7.85 + 1.2, 1)
        qmin, qmax = round(ar * 3600 * 2, -1), round(ar * 3600 * 8, -1)
        mk = "ШК %d-%d У" % (d, length)
        rnd.append({"MK": mk, "IspNaz": "0", "IspKon": "0", "Isp": "2",
                    "IdMt": "1", "M": m, "Qmin": qmin, "Qmax": qmax,
                    "dL": length, "dL2": length - 100, "s": d, "s3": big,
                    "dAr": ar, "p": round(m * 500 + 1400, -2),
                    "JPG": loss_char("shk_%d_2.jpg" % d, mk, qmin, qmax,
                                     k_of(0.95, ar), False)})
    bases = [r for r in rnd if r["IspNaz"] == "0" and r["IspKon"] == "0" and
             r["Isp"] == "0"]
    for i, knazn in enumerate(range(1, 13)):
        rnd.append(purpose_row(bases[i % len(bases)], knazn))


# --------------------------------------------------------------------------
# Characteristic pictures and files

def make_characteristics(converter):
    os.makedirs(AERO, exist_ok=True)
    for name, spec in sorted(CHARS.items()):
        base = os.path.join(AERO, name)
        aer_path = os.path.splitext(base)[0] + ".aer"
        if spec[0] == "fan":
            _, title, qf, p0, qmin, qmax, pmin, pmax = spec
            ch = charts.fan_chart((qf, p0), qmin, qmax, pmin, pmax)
            text = ch.line_text()
            if converter:
                ch.draw(base, converter, title,
                        charts.fan_curves(qf, p0, qmin, qmax), "P, Па",
                        marks=[(qmin, pmax), (qmax, pmin)])
        else:
            _, title, qmin, qmax, k0, regulated = spec
            ks = [k0 * f for f in REG_K] if regulated else [k0, k0, k0]
            ch = charts.loss_chart(qmin, qmax, ks[0], ks[2])
            positions = REG_POS if regulated else (0, 50, 100)
            tail = charts.loss_tail(ch, ks, positions)
            text = ch.line_text(tail)
            if converter:
                labels = ["%d%%" % p for p in REG_POS] if regulated else None
                curves = charts.loss_curves(ch, ks if regulated else ks[:1],
                                            labels)
                ch.draw(base, converter, title, curves, "dP, Па",
                        marks=[(qmin, k0 * qmin ** 2), (qmax, k0 * qmax ** 2)])
        with open(aer_path, "w", encoding="ascii", newline="\n") as f:
            f.write(text)


# --------------------------------------------------------------------------
# The other files

def write_cp1251(path, lines):
    with open(path, "w", encoding="cp1251", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def write_pbd():
    head = "Проект Базы Данных"
    head = head + " " * (22 - len(head))
    assert len(head) == 22
    lines = [head + "Типовые изделия систем вентиляции (образец)",
             "; Образец базы данных каталогов. Первая строка: заголовок с "
             "23-го символа.",
             "; Таблицы лежат рядом: %s ... %s, характеристики - в "
             "%s_AERO." % (table_file_name(min(TABLES)),
                           table_file_name(max(TABLES)), DB_NAME)]
    for t in sorted(TABLES):
        lines.append("; %s\t%s" % (table_file_name(t), TABLES[t]["title"]))
    write_cp1251(os.path.join(DBASE, DB_NAME + ".pbd"), lines)


def write_mtr():
    lines = ["// Материалы воздуховодов и оборудования (Brisora.mtr)"]
    for code, name, second, rough, dens, thick in MATERIALS:
        lines.append("//:----- %s" % name)
        lines += [str(code), name, second, fmt(rough), fmt(dens)]
        lines += [fmt(t) for t in thick]
    write_cp1251(os.path.join(DATA, "Brisora.mtr"), lines)


LAT = [
    (109618999521, 0, 0, 0, 8, "Идентификатор элемента"),
    (122144853040, 10, 20, 30, 5104, "Конфигурация проекта"),
    (245630801007, 11, 21, 31, 327, "Описание слоя"),
    (208082549576, 12, 22, 32, 510, "Список баз данных каталогов"),
    (275373833049, 15, 25, 35, 267, "Вид документа"),
    (156881913793, 103, 104, 105, 12, "Аэродинамический узел"),
]


def write_lat():
    lines = ["; Brisora.lat - библиотека типов атрибутов (формат заменителя "
             "хоста)",
             "; номер типа\tключ1\tключ2\tключ3\tразмер строки, байт\t"
             "название"]
    for row in LAT:
        lines.append("\t".join(str(v) for v in row))
    write_cp1251(os.path.join(DATA, "Brisora.lat"), lines)


DIC = [
    ("Элементы систем вентиляции", "Элементы систем вентиляции (словарь)"),
    ("Плафон/Диффузор", "Диффузор потолочный"),
    ("Сообщение библиотеки", "Сообщение Brisora"),
    ("Аэродинамические характеристики не найдены",
     "Нет аэродинамической характеристики в базе данных"),
    ("Выбрать", "Подобрать"),
]


def write_dic():
    lines = ["Словарь замены текстов библиотеки: \"исходный текст\" "
             "\"замена\". Строки без трех кавычек не читаются."]
    for k, v in DIC:
        lines.append('"%s"\t"%s"' % (k, v))
    write_cp1251(os.path.join(DATA, "Brisora.dic"), lines)


def write_pmn():
    lines = [
        "// graphic.pmn - меню хоста: должности (33) и фамилии (35)",
        "MENU 31",
        "BEGIN",
        ' MENUITEM "Масштаб 1:100|100"',
        "END",
        "MENU 33",
        "BEGIN",
        ' MENUITEM "ГИП|Главный инженер проекта"',
        ' MENUITEM "ГАП|Главный архитектор проекта"',
        ' MENUITEM "Нач. отд.|Начальник отдела"',
        ' MENUITEM "Разраб.|Разработал"',
        ' MENUITEM "Пров.|Проверил"',
        ' MENUITEM "Н. контр.|Нормоконтроль"',
        ' POPUP "Прочие"',
        " BEGIN",
        '  MENUITEM "Утв.|Утвердил"',
        "  MENUITEM SEPARATOR",
        '  MENUITEM "Согл.|Согласовано"',
        ' MENUITEM "Т. контр.|Технический контроль" GRAYED',
        " END",
        "END",
        "MENU 35",
        "BEGIN",
        ' MENUITEM "Белов|Белов А.С."',
        ' MENUITEM "Воронцова|Воронцова Е.П."',
        ' MENUITEM "Гришин|Гришин Д.В."',
        ' MENUITEM "Зуева|Зуева О.Н."',
        ' MENUITEM "Колосов|Колосов И.Г."',
        ' POPUP "Отдел ОВ"',
        " BEGIN",
        '  MENUITEM "Лапин|Лапин С.Ю."',
        '  MENUITEM "Мельникова|Мельникова Т.А."',
        " END",
        ' MENUITEM "Сафонов|Сафонов Р.К." GRAYED',
        "END",
    ]
    write_cp1251(os.path.join(DATA, "graphic.pmn"), lines)


def table_section():
    """The per-table field list of data/README.md, made from the declarations."""
    out = ["| file | declared fields in order (d double, f float, cN text of N "
           "bytes) | column list | file columns (\"(-)\" = read by no reader) |",
           "|---|---|---|---|"]
    done = set()
    for t in sorted(TABLES):
        spec = TABLES[t]
        if id(spec) in done:
            continue
        done.add(id(spec))
        files = ", ".join("`%s`" % table_file_name(k) for k in spec["types"])
        decl = " ".join(f[0] + ":" + (f[2] + str(f[3]) if f[2] == "c" else f[2])
                        for f in spec["fields"])
        cols = " ".join("%d:%s" % (i + 1, c.lstrip("#") + ("(-)" if c[0] == "#"
                                                          else ""))
                        for i, c in enumerate(spec["file_columns"]))
        out.append("| %s | %s | `\"%s\"` | %s |" % (files, decl, spec["collist"],
                                                 cols))
    return "\n".join(out)


def update_readme():
    path = os.path.join(DATA, "README.md")
    if not os.path.isfile(path):
        return
    with open(path, encoding="utf-8") as f:
        text = f.read()
    a, b = "<!-- tables -->", "<!-- /tables -->"
    if a in text and b in text:
        head, rest = text.split(a, 1)
        tail = rest.split(b, 1)[1]
        with open(path, "w", encoding="utf-8") as f:
            f.write(head + a + "\n" + table_section() + "\n" + b + tail)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--jpeg", default="/tmp/ppm2jpg",
                    help="ppm2jpg converter built from ppm2jpg.cpp")
    ap.add_argument("--no-pictures", action="store_true",
                    help="write tables and .aer files only")
    args = ap.parse_args()
    converter = None if args.no_pictures else args.jpeg
    if converter and not os.access(converter, os.X_OK):
        sys.exit("no converter %s: g++ -O2 -o %s tools/datagen/ppm2jpg.cpp "
                 "-ljpeg" % (converter, converter))
    missing = sorted(set(element_codes()) - set(TABLES))
    if missing:
        sys.exit("no table in tabledefs.py for the element types %s"
                 % ", ".join(map(str, missing)))
    os.makedirs(DBASE, exist_ok=True)
    t01(), t02_13(), t03(), t04(), t05(), t06(), t07_14(), t08(), t09()
    diffusers = t10()
    t11(), t12(), t15(), t16_17(), t18(), t19(), t20()
    grilles = t21()
    t22()
    check_terminal_ranges(grilles + diffusers)
    t23(), t24(), t25(), t26(), t27_28(), t29_30()
    write_pbd(), write_mtr(), write_lat(), write_dic(), write_pmn()
    make_characteristics(converter)
    update_readme()
    if converter:
        pictures.make_all(DATA, converter)
    print("%d tables, %d characteristics written" % (len(TABLES), len(CHARS)))


if __name__ == "__main__":
    main()
