#!/usr/bin/env python3
"""Writes the seed rows of the attribute fuzzers into fuzz/corpus/: valid
rows as the library writes them into a drawing.  The dictionary seed is
data/Brisora.dic; the configuration seed is a file written by the library.

    python3 fuzz/make_seeds.py
"""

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


def main():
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


if __name__ == "__main__":
    main()
