"""Field declarations of the catalogue tables, as the library's readers declare them.

Each table lists its declared fields in declaration order and the column list the
reader hands to the text database.  A field is (declared name, key, kind, width):
kind 'd' double, 'f' float, 'c' text of the given width.  The key is the name the
generator and the checker use; it differs from the declared name only where a
reader declares the same name twice (the second "Qmin" is the highest flow).

`file_columns` gives what every file column holds, column 1 first: a field key, or
a dummy column "#name" that no reader maps (column 1 and the skipped columns).
"""

D, F, C = "d", "f", "c"


def fld(name, kind, width=0, key=None):
    return (name, key or name, kind, width if kind == C else (8 if kind == D else 4))


# Fan head shared by the fan tables: the fields up to the motor.
def _fan_block(second, third, extra_before_mat=()):
    out = [fld("MK_VENT", C, 40), fld(second, F), fld(third, F)]
    out += [fld(n, F) for n in extra_before_mat]
    out += [fld("Mat", F), fld("N_Vent", F), fld("N_lop", F), fld("t0", F),
            fld("MK_Motor", C, 40), fld("P", F), fld("n", F),
            fld("Min_Work", F), fld("Max_Work", F), fld("Min_Pres", F),
            fld("Max_Pres", F), fld("m", F)]
    return out


TABLES = {}


def table(types, title, fields, collist, file_columns=None):
    if file_columns is None:
        file_columns = [f[1] for f in fields]
    spec = {"types": types, "title": title, "fields": fields,
            "collist": collist, "file_columns": file_columns}
    # the column list must map exactly the declared fields
    if collist.strip():
        nums = [int(x) for x in collist.split()]
        assert len(nums) == len(fields), title
        for n, f in zip(nums, fields):
            assert file_columns[n - 1] == f[1], (title, n, f)
    else:
        assert file_columns == [f[1] for f in fields], title
    for t in types:
        TABLES[t] = spec
    return spec


table([1], "Воздуховод прямой прямоугольного сечения",
      [fld("s", D), fld("h", D), fld("l", D), fld("Mk", C, 10), fld("t", D),
       fld("m", D), fld("p", D)],
      "2 3 4 5 6 7 8 ", ["#Обозн", "s", "h", "l", "Mk", "t", "m", "p"])

table([2, 13], "Отвод прямоугольного сечения (90° - .l02, 45° - .l13)",
      [fld("s", D), fld("h", D), fld("l", D), fld("Isp", C, 10),
       fld("Mk", C, 10), fld("t", D), fld("m", D), fld("p", D)],
      "2 3 4 5 6 7 8 9", ["#Обозн", "s", "h", "l", "Isp", "Mk", "t", "m", "p"])

table([3], "Тройник прямоугольного сечения",
      [fld("s", D), fld("h", D), fld("s2", D), fld("dR", D), fld("Isp", C, 4),
       fld("Mk", C, 4), fld("t", D), fld("m", D), fld("p", D)],
      "2 3 4 5 6 7 8 9 10",
      ["#Обозн", "s", "h", "s2", "dR", "Isp", "Mk", "t", "m", "p"])

table([4], "Переход прямоугольный на прямоугольный",
      [fld("s1", D), fld("h1", D), fld("s2", D), fld("h2", D), fld("dL", D),
       fld("Mk", C, 10), fld("t", D), fld("m", D), fld("p", D)],
      "2 3 4 5 6 7 8 9 10",
      ["#Обозн", "s1", "h1", "s2", "h2", "dL", "Mk", "t", "m", "p"])

table([5], "Переход прямоугольный на круглый",
      [fld("s", D), fld("h", D), fld("d", D), fld("dL", D), fld("Mk", C, 10),
       fld("t", D), fld("m", D), fld("p", D)],
      "2 3 4 5 6 7 8 9", ["#Обозн", "s", "h", "d", "dL", "Mk", "t", "m", "p"])

table([6], "Воздуховод прямой круглого сечения",
      [fld("d", D), fld("l", D), fld("Mk", C, 10), fld("t", D), fld("m", D),
       fld("p", D)],
      "2 3 4 5 6 7", ["#Обозн", "d", "l", "Mk", "t", "m", "p"])

table([7, 14], "Отвод круглого сечения (90° - .l07, 45° - .l14)",
      [fld("s", D), fld("dR", D), fld("Mk", C, 10), fld("t2", D), fld("m", D),
       fld("p", D)],
      "2 3 5 6 7 8", ["#Обозн", "s", "dR", "#Угол", "Mk", "t2", "m", "p"])

table([8], "Тройник круглого сечения",
      [fld("D", D), fld("d", D), fld("L", D), fld("S", D), fld("Mk", C, 10),
       fld("t", D), fld("m", D), fld("p", D)],
      "2 3 4 5 7 8 9 10",
      ["#Обозн", "D", "d", "L", "S", "#l", "Mk", "t", "m", "p"])

table([9], "Переход круглый на круглый",
      [fld("D", D), fld("d", D), fld("L", D), fld("Mk", C, 10), fld("t2", D),
       fld("m", D), fld("p", D)],
      "2 3 4 7 8 9 10",
      ["#Обозн", "D", "d", "L", "#L1", "#L2", "Mk", "t2", "m", "p"])

table([10], "Плафон / диффузор потолочный",
      [fld("MK", C, 30), fld("D", D), fld("h2", D), fld("s2", D), fld("L", D),
       fld("Tip", C, 10), fld("Set", C, 10), fld("Cam", C, 30),
       fld("Smin", D), fld("Smax", D), fld("dAr", D), fld("IdMt", C, 10),
       fld("Qmin", D), fld("Qmin", D, key="Qmax"), fld("JPG", C, 255),
       fld("m", D), fld("p", D)], "")

table([11], "Клапан воздушный регулирующий прямоугольного сечения",
      [fld("MK", C, 40), fld("s", D), fld("h", D), fld("L", D),
       fld("Pr", C, 10), fld("m", D), fld("p", D)], "")

table([12], "Клапан воздушный регулирующий круглого сечения",
      [fld("Mk", C, 40), fld("s", D), fld("L", D), fld("Pr", C, 10),
       fld("Con", C, 10), fld("m", D), fld("p", D)], "")

table([15], "Вентилятор радиальный",
      _fan_block("kIsp", "kNazn") +
      [fld("tip_vizol", C, 40), fld("kol_vizol", F), fld("Dir_Rot", F)] +
      [fld("R_%d" % a, F) for a in (0, 45, 90, 135, 180, 270, 315)] +
      [fld("L_%d" % a, F) for a in (0, 45, 90, 135, 180, 270, 315)] +
      [fld(n, F) for n in ("d", "s2", "h2", "h", "_H", "D", "a1", "b1", "L")] +
      [fld("price", F), fld("JPG", C, 255)], "")

table([16], "Вставка гибкая прямоугольного сечения",
      [fld("MK", C, 40), fld("s", D), fld("h", D), fld("L", D),
       fld("Nv", C, 40), fld("m", D), fld("p", D)], "")

table([17], "Вставка гибкая круглого сечения",
      [fld("MK", C, 40), fld("s", D), fld("L", D), fld("Nv", C, 5),
       fld("m", D), fld("p", D)], "")

table([18], "Врезка прямоугольного сечения",
      [fld("S", D), fld("H", D), fld("D", D), fld("R", D), fld("L", D),
       fld("Isp", C, 10), fld("Mk", C, 10), fld("t", D), fld("m", D),
       fld("p", D)],
      "2 3 4 5 6 7 8 9 10 11",
      ["#Обозн", "S", "H", "D", "R", "L", "Isp", "Mk", "t", "m", "p"])

# Round tap: the reader's "L" is the size R and its "R" the tap length.
table([19], "Врезка круглого сечения",
      [fld("d", D), fld("D", D), fld("L", D), fld("R", D), fld("Mk", C, 10),
       fld("t", D), fld("m", D), fld("p", D)],
      "2 3 4 5 7 8 9 10",
      ["#Обозн", "d", "D", "L", "R", "#Исп", "Mk", "t", "m", "p"])

table([20], "Утка (S-образный отвод) прямоугольного сечения",
      [fld("s", D), fld("h", D), fld("dR", D), fld("dR2", D), fld("dL", D),
       fld("Isp", C, 10), fld("Mk", C, 10), fld("t", D), fld("m", D),
       fld("p", D)],
      "2 3 4 5 6 7 8 9 10 11",
      ["#Обозн", "s", "h", "dR", "dR2", "dL", "Isp", "Mk", "t", "m", "p"])

table([21], "Решетка вентиляционная",
      [fld("Marka", C, 30), fld("s", D), fld("h", D), fld("s1", D),
       fld("h1", D), fld("s2", D), fld("h2", D), fld("dL", D),
       fld("Potok", C, 10), fld("Set", C, 10), fld("WP", C, 10),
       fld("Cam", C, 30), fld("Smin", D), fld("Smax", D), fld("dAr", D),
       fld("IdMt", C, 10), fld("Qmin", D), fld("Qmin", D, key="Qmax"),
       fld("JPG", C, 255), fld("m", D), fld("p", D)], "")

table([22], "Камера расширительная (статического давления)",
      [fld("Marka", C, 30)] +
      [fld(n, D) for n in ("s1", "h1", "s2", "h2", "dL", "s3", "h3", "dR",
                           "dR2min", "dR2max")] +
      [fld("Isp1", C, 5), fld("Isp2", C, 5), fld("Isp3", C, 5),
       fld("Qmin", D), fld("Qmin", D, key="Qmax")] +
      [fld(n, C, 50) for n in ("JPG_P1", "JPG_V1", "JPG_P2", "JPG_V2",
                               "JPG_P3", "JPG_V3")] +
      [fld("idMarka", C, 5), fld("m", D), fld("p", D)], "")

table([23], "Вентилятор осевой",
      _fan_block("kIsp", "kNazn") +
      [fld("tip_vizol", C, 40), fld("kol_vizol", F)] +
      [fld(n, F) for n in ("H", "D", "L", "B", "price")] +
      [fld("JPG", C, 255)], "")

# Roof fan: the reader exchanges kNazn and Vbros after reading; the column
# named kNazn holds the purpose and the column named Vbros the discharge.
table([24], "Вентилятор крышный",
      _fan_block("kNazn", "Vbros") +
      [fld(n, F) for n in ("H", "H2", "H1", "D", "D1", "D2", "d", "price")] +
      [fld("JPG", C, 255)], "")

# Rectangular duct fan: the dialog reads the column kNazn as the design and
# the column Orient as the purpose.
table([25], "Вентилятор канальный прямоугольного сечения",
      _fan_block("kNazn", "Orient") +
      [fld(n, F) for n in ("L", "A", "B", "price")] + [fld("JPG", C, 255)], "")

table([26], "Вентилятор канальный круглого сечения",
      _fan_block("kNazn", "Set", ("Orient",)) +
      [fld(n, F) for n in ("L", "L1", "L2", "L3", "L4", "d", "D", "A",
                           "price")] + [fld("JPG", C, 255)], "")


def _fire(round_):
    out = [fld("MK_STOP", C, 40)]
    out += [fld(n, F) for n in ("nIsp", "nSet", "nFire025", "nFire05",
                                "nFire1", "nFire2")]
    out += [fld("To", C, 40), fld("Мат", F), fld("nMotor", F),
            fld("MK_Motor", C, 80)]
    out += [fld(n, F) for n in ("Min_Work", "Max_Work", "Min_Less", "Max_Less",
                                "m", "A", "B")]
    if round_:
        out.append(fld("D", F))
    out += [fld(n, F) for n in ("L", "L1", "price")] + [fld("JPG", C, 255)]
    return out


table([27], "Клапан огнезадерживающий прямоугольного сечения", _fire(False), "")
table([28], "Клапан огнезадерживающий круглого сечения", _fire(True), "")

table([29], "Шумоглушитель прямоугольного сечения",
      [fld("MK", C, 40), fld("IspNaz", C, 4), fld("IspKon", C, 4),
       fld("IdMt", C, 4), fld("M", F), fld("Qmin", F),
       fld("Qmin", F, key="Qmax")] +
      [fld(n, F) for n in ("dL", "dL2", "s", "h", "s3", "h3", "dAr", "p")] +
      [fld("JPG", C, 255)], "")

table([30], "Шумоглушитель круглого сечения",
      [fld("MK", C, 40), fld("IspNaz", C, 4), fld("IspKon", C, 4),
       fld("Isp", C, 4), fld("IdMt", C, 4), fld("M", F), fld("Qmin", F),
       fld("Qmin", F, key="Qmax")] +
      [fld(n, F) for n in ("dL", "dL2", "s", "s3", "dAr", "p")] +
      [fld("JPG", C, 255)], "")

# Row sizes as the library's packed row records have them.
ROW_SIZES = {1: 58, 2: 68, 3: 64, 4: 74, 5: 66, 6: 50, 7: 50, 8: 66, 9: 58,
             10: 433, 11: 90, 12: 92, 15: 531, 16: 120, 17: 77, 18: 84, 19: 66,
             20: 84, 21: 467, 22: 462, 23: 451, 24: 419, 25: 403, 26: 427,
             27: 487, 28: 491, 29: 351, 30: 347}
for _t, _size in ROW_SIZES.items():
    _sum = sum(f[3] for f in TABLES[_t]["fields"])
    assert _sum == _size, (_t, _sum, _size)

# Characteristic-name fields per table.
JPG_FIELDS = {10: ["JPG"], 15: ["JPG"], 21: ["JPG"],
              22: ["JPG_P1", "JPG_V1", "JPG_P2", "JPG_V2", "JPG_P3", "JPG_V3"],
              23: ["JPG"], 24: ["JPG"], 25: ["JPG"], 26: ["JPG"], 27: ["JPG"],
              28: ["JPG"], 29: ["JPG"], 30: ["JPG"]}

DB_NAME = "Typical"


def table_file_name(t):
    return DB_NAME + (".l0%i" % t if t < 10 else ".l%i" % t)
