#!/usr/bin/env python3
"""Writes the seed rows of the attribute fuzzers into fuzz/corpus/: valid
rows as the library writes them into a drawing.  The dictionary seed is
data/Brisora.dic; the configuration seed is a file written by the library.

    python3 fuzz/make_seeds.py
"""

import json
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def text(s, width):
    b = s.encode("cp1251")
    assert len(b) < width
    return b + b"\0" * (width - len(b))


def write(name, seed, data):
    folder = os.path.join(CORPUS, name)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, seed), "wb") as f:
        f.write(data)


def param_view(view, layer, label, value, kind, number, dir_sign, section,
               linked, coefficient):
    row = struct.pack("<Ii", view, layer) + text(label, 255)
    row += struct.pack("<diiiiid", value, kind, number, dir_sign, section,
                       linked, coefficient)
    row += struct.pack("<3f2f", 3.5, 4.0, 5.0, 0.0, 0.0) + b"\0" * 8
    assert len(row) == 327
    return row


def project_config(folder, database):
    row = b"".join(text(s, 255) for s in (
        folder, database, "ОВ-12", "Отопление и вентиляция",
        "Административное здание", "Корпус 2", ""))
    row += struct.pack("<i", 1) + text("ООО \"Проект\"", 255)
    for post, name in (("Разработал", "Иванов"), ("Проверил", "Петров"),
                       ("Н.контр.", "Сидоров"), ("ГИП", "Орлов"),
                       ("", ""), ("", "")):
        row += text(post, 255) + text(name, 255)
    assert len(row) == 5104
    return row


def db_row(name, path):
    return text(name, 255) + text(path, 255)


def doc_kind(label, kind, angle, length):
    return text(label, 255) + struct.pack("<iff", kind, angle, length)


def datablock_seed(type_code, block):
    """A data-block fuzzer input: the stored type, the exact-size flag, the
    block."""
    return bytes([type_code, 1]) + block


def table_row(line):
    """A catalogue table line as cells: texts stay texts, numbers floats."""
    cells = []
    for cell in line.rstrip("\n").split("\t"):
        try:
            cells.append(float(cell))
        except ValueError:
            cells.append(cell)
    return cells


def sample_row(type_code, mark, motor):
    path = os.path.join(HERE, "..", "data", "DBase", "Typical.l%02d" % type_code)
    with open(path, encoding="cp1251") as f:
        for line in f:
            if line.startswith(";"):
                continue
            row = table_row(line)
            if row[0] == mark and row[7] == motor:
                return row
    raise KeyError(mark)


def pack_row(row, widths):
    """A catalogue row record: texts of the given widths, numbers float32."""
    out = b""
    for cell, width in zip(row, widths):
        out += text(cell, width) if width else struct.pack("<f", cell)
    return out


def axial_block():
    """An axial fan (type 23) as placed in a plan: head, duty, its row."""
    row = sample_row(23, "ВО-4", "АИР90L2")
    widths = [40, 0, 0, 0, 0, 0, 0, 40] + [0] * 7 + [40] + [0] * 6 + [255]
    head = struct.pack("<dddfffIBhhhhBhfff", 0.0, 0.0, 2720.0, 0.0, 400.0,
                       0.0, 0, 1, 0, 0, 0, 1, 1, 0, 0.0, 25.6, 41900.0)
    head += text("Typical", 20)
    block = head + struct.pack("<ff", 5000.0, 300.0) + pack_row(row, widths)
    assert len(block) == 543
    return block


def radial_block(angle, rotation):
    """A radial fan (type 15) in a plan: its head, the fan data of the
    sample row and the side profile of its casing at angle 0."""
    row = sample_row(15, "ВРС-2,5", "АИР71A2")
    d, s2, h2, h, H, D, a1, b1, L = row[32:41]
    head = struct.pack("<dddfhhh", 0.0, 0.0, 775.0, 0.0, 0, 0, 1)
    head += text("Typical", 20) + struct.pack("<ff", row[41], row[14])
    fan = text(row[0], 40) + struct.pack("<hhhf", 1, 0, 1, row[4])
    fan += text(row[7], 40) + struct.pack("<ffii", row[8], row[9], 990, 965)
    fan += text(row[15], 40) + struct.pack("<hBh", 4, rotation, angle)
    fan += struct.pack("<ffff", 200.0, 0.0, 0.0, 500.0)
    fan += struct.pack("<9f", d, s2, h2, h, H, D, a1, b1, L)
    assert len(fan) == 203
    c = D / 2 - a1 - h2 / 2
    p3 = c - D / 2
    geometry = b"\0" * 16 + struct.pack(
        "<10d", p3, H, p3 + h2, H, p3, -D / 2, d / 2, H, p3 + h2, D / 2)
    geometry += b"\0" * 24 + struct.pack("<2d", p3 + h2 / 2, H) + b"\0" * 8
    geometry += struct.pack("<f2d", c, p3 + h2 / 2, 0.0)
    block = head + fan + geometry
    assert len(block) == 429
    return block


def find_row(type_code, mark):
    path = os.path.join(HERE, "..", "data", "DBase", "Typical.l%02d" % type_code)
    with open(path, encoding="cp1251") as f:
        for line in f:
            if not line.startswith(";"):
                row = table_row(line)
                if row[0] == mark:
                    return row
    raise KeyError(mark)


def plan_head(z, angle, a, b, mat_code, mass, price):
    head = struct.pack("<dddfffIBhhhhBhfff", 1000.0, 0.0, z, angle, a, b, 0,
                       0, 0, 0, 0, 1, 1, mat_code, 0.0, mass, price)
    return head + text("Typical", 20)


def fire_damper_block():
    """A rectangular fire damper (type 27) inserted into a duct: head, fire
    limit, flow, loss, position and the record of its row."""
    row = find_row(27, "КОП-60 500х400-Т")
    row[7] = "%g" % row[7]  # the response temperature is a text
    widths = [40, 0, 0, 0, 0, 0, 0, 40, 0, 0, 80, 0, 0, 0, 0, 0]
    record = pack_row(row[:16], widths)
    a, b, length, depth, price, jpg = row[16:22]
    record += struct.pack("<7f", a, b, a, b, length, depth, price)
    record += text(jpg, 255)
    assert len(record) == 495
    block = plan_head(2500.0, 0.0, a, b, 0, row[15], price)
    block += struct.pack("<iifi", 1, 2000, 12.5, -3) + record
    assert len(block) == 595
    return block


def silencer_block():
    """A rectangular silencer (type 29): head, its record, flow and
    speed."""
    row = find_row(29, "ШП 1000х500-1000")
    record = text(row[0], 40) + struct.pack("<4i", int(row[1]), int(row[2]),
                                            0, int(row[3]))
    record += struct.pack("<11f", *row[4:15]) + text(row[15], 255)
    assert len(record) == 355
    block = plan_head(2500.0, 0.0, row[9], row[10], int(row[1]), row[4],
                      row[14])
    block += record + struct.pack("<di", 3600.0, 4) + b"\0" * 9
    assert len(block) == 460
    return block


def prs_node(element, part, type_code, points, expected, links, obj):
    """A node of the aerodynamic network; links: per point up to three
    (element, part, end)."""
    elements, parts, ends = [], [], []
    for point in links:
        point = list(point) + [(0, 0, 0)] * (3 - len(point))
        elements += [l[0] for l in point]
        parts += [l[1] for l in point]
        ends += [l[2] for l in point]
    (x1, y1, z1), (x2, y2, z2) = points
    node = struct.pack("<3i2f2i6f2i", element, part, type_code, 0.0, 0.1,
                       250, 0, x1, x2, y1, y2, z1, z2, *expected)
    node += struct.pack("<18i2i", *elements, *parts, *ends, 2, obj)
    assert len(node) == 140
    return node


def main():
    # Two nodes (35 units of 8 bytes), then the rows of a node attribute.
    write("fuzz_prs", "fan_and_duct",
          bytes([35]) +
          prs_node(1, 2, 15, ((-500, 0, 1000), (-500, 500, 1000)), (1, 1),
                   (((1, 1, 1),), ((2, 1, 2),)), 40) +
          prs_node(2, 1, 6, ((-500, 500, 1000), (-500, 2500, 1000)), (1, 1),
                   (((1, 2, 1),), ()), 41) +
          struct.pack("<3i", 2, 1, 6) + struct.pack("<3i", 2, 2, 6))
    write("fuzz_datablock", "axialfan23", datablock_seed(23, axial_block()))
    write("fuzz_datablock", "radialfan15", datablock_seed(15, radial_block(0, 0)))
    write("fuzz_datablock", "radialfan15_left_270",
          datablock_seed(15, radial_block(270, 1)))
    write("fuzz_datablock", "fire_damper27",
          datablock_seed(27, fire_damper_block()))
    write("fuzz_datablock", "silencer29", datablock_seed(29, silencer_block()))
    for type_code, name in ((15, "radial.l15"), (23, "axial.l23"),
                            (27, "firedamper.l27"), (28, "firedamper.l28"),
                            (29, "silencer.l29"), (30, "silencer.l30")):
        table = os.path.join(HERE, "..", "data", "DBase",
                             "Typical.l%02d" % type_code)
        os.makedirs(os.path.join(CORPUS, "fuzz_catrow"), exist_ok=True)
        shutil.copyfile(table, os.path.join(CORPUS, "fuzz_catrow", name))
    write("fuzz_layer", "plan_and_section",
          b"\x05" + param_view(0, 1, "П1", 3000.0, 1, 1, 1, 0, 0, 0.0) +
          param_view(0, 2, "В2", 90.0, 0, 2, -1, 1, 1, 1500.0))
    write("fuzz_layer", "fragment", b"\x80" +
          param_view(0, 0, "В", 0.0, -1, 0, 0, 0, 0, 0.0))
    write("fuzz_projconfig", "sample_database",
          project_config("C:\\Projects", "@"))
    write("fuzz_projconfig", "other_database",
          project_config("C:\\Projects\\ОВ", "D:\\Brisora\\DBase\\Typical"))
    write("fuzz_dblist", "two_rows",
          db_row("Typical", "@") + db_row("Other", "C:\\Base\\Other"))
    write("fuzz_dockind", "model", doc_kind("Модель", 0, 0.0, 0.0))
    write("fuzz_dockind", "axonometry",
          doc_kind("Аксонометрическая схема системы", 2, 45.0, 0.5))
    dic = os.path.join(HERE, "..", "data", "Brisora.dic")
    os.makedirs(os.path.join(CORPUS, "fuzz_dic"), exist_ok=True)
    shutil.copyfile(dic, os.path.join(CORPUS, "fuzz_dic", "Brisora.dic"))
    aero = os.path.join(HERE, "..", "data", "DBase", "Typical_AERO")
    os.makedirs(os.path.join(CORPUS, "fuzz_aer"), exist_ok=True)
    for name in ("ars_200x100.aer",):
        shutil.copyfile(os.path.join(aero, name),
                        os.path.join(CORPUS, "fuzz_aer", name))
    # Diagram objects' records as command 107 stores them: the type number,
    # then the 1065 bytes.
    diagram = os.path.join(HERE, "..", "tests", "scenarios", "expected",
                           "axonometry-p1.cdw")
    with open(diagram, encoding="utf-8") as f:
        objects = json.load(f)["objects"]
    for o in objects:
        if "data" not in o:
            continue
        number = o["owner"]["number"]
        write("fuzz_scheme", "type%d" % number,
              bytes([number]) + bytes.fromhex(o["data"]))


if __name__ == "__main__":
    main()
