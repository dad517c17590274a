#!/usr/bin/env python3
"""Checks the includes of the library's sources against its layers.

A folder of src/ may include headers of its own folder and of the folders
below it, the host's public API (gdraft5.h, libobject.h, rtwres.h), the class
library (vcl/...), the Windows calls (rtwwin.h, wholefile.h), the sibling
records and the generated string ids; nothing else.  The layers, lowest first:

    shell <- elements <- fittings <- terminals, equipment <- dialogs
          <- documents <- src/ itself (the element families, the command
             objects and the dispatcher)

Each layer is also a static library linked only to the layers below it
(src/CMakeLists.txt), so that a call upwards fails to link.

KNOWN lists the includes that still cross a layer the wrong way; the list
only shrinks: an include that leaves it must be taken out, a new crossing
fails.  Usage: layers.py SRC_DIR
"""
import os
import re
import sys

RANK = {"shell": 0, "elements": 1, "fittings": 2, "terminals": 3,
        "equipment": 3, "dialogs": 4, "documents": 5, "": 6}
OUTSIDE = {"gdraft5.h", "libobject.h", "rtwres.h", "rtwwin.h", "wholefile.h",
           "siblings.h", "strids.h"}
OUTSIDE_PREFIXES = ("vcl/",)

# (including file, included header) pairs that cross a layer downwards.
KNOWN = set()

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main(src):
    where = {}  # header name -> folder
    files = []
    for folder in RANK:
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            if name.endswith((".h", ".cpp")):
                rel = os.path.join(folder, name) if folder else name
                files.append((folder, rel))
                if name.endswith(".h"):
                    where[name] = folder
    bad, used = [], set()
    for folder, rel in files:
        with open(os.path.join(src, rel), encoding="utf-8") as f:
            text = f.read()
        for header in INCLUDE.findall(text):
            if header in where:
                to = where[header]
                if RANK[to] < RANK[folder] or to == folder or (
                        RANK[to] == RANK[folder] and folder):
                    continue
                if (rel, header) in KNOWN:
                    used.add((rel, header))
                    continue
                bad.append(f"{rel}: includes {header} of {to}/, a layer "
                           f"above {folder or 'src'}/")
            elif header in OUTSIDE or header.startswith(OUTSIDE_PREFIXES):
                continue
            else:
                bad.append(f"{rel}: includes {header}, which is neither in "
                           "src/ nor the host's public API")
    for rel, header in sorted(KNOWN - used):
        bad.append(f"{rel} no longer includes {header}: take it out of "
                   "KNOWN in tools/layers.py")
    for line in bad:
        print(line)
    if bad:
        return 1
    print(f"{len(files)} sources keep their layers "
          f"({len(KNOWN)} known crossings left)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "src"))
