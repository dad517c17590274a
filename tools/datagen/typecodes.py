"""The element type codes, read from the library's own list of them
(`enum ElemType` in src/shell/elemtypes.h), so that the sample data follows
the type table: every element type has its table and its menu picture."""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
HEADER = os.path.normpath(
    os.path.join(HERE, "..", "..", "src", "shell", "elemtypes.h"))
# The routing tool's run marker has a code but is no element.
RUN_MARKER = "kDuctRun"


def element_codes(header=HEADER):
    """The codes of the element types, in order."""
    with open(header, encoding="utf-8") as f:
        text = f.read()
    body = re.search(r"enum ElemType\b[^{]*\{(.*?)\};", text, re.S)
    if not body:
        raise ValueError("%s: no enum ElemType" % header)
    codes = []
    for name, code in re.findall(r"^\s*(k\w+)\s*=\s*(\d+)\s*,", body.group(1),
                                 re.M):
        if name != RUN_MARKER:
            codes.append(int(code))
    if not codes:
        raise ValueError("%s: ElemType names no code" % header)
    return sorted(codes)
