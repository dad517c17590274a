"""Characteristic files (.aer): writing the line and the logarithmic axis
calibration exactly as the characteristic window computes it, so that the
pictures can be drawn on the same pixel grid the window reads them with."""

import math


def num_text(v):
    """The window's number text: one decimal when the fraction is >= 0.09."""
    return "%.1f" % v if v - math.trunc(v) >= 0.09 else "%.0f" % v


class LogAxes:
    """Calibration of logarithmic axes from two points (frame pixels, y down)."""

    def __init__(self, q1, p1, q2, p2, x1, y1, x2, y2):
        if x1 == x2 and y1 == y2:
            raise ValueError("calibration points coincide")
        if x1 == x2:
            x2 += 3
        if y1 == y2:
            y2 += 3
        q1, p1, q2, p2 = [v if abs(v) >= 0.01 else 0.01 for v in (q1, p1, q2, p2)]
        bx = abs((q1 / q2) ** (1.0 / (x1 - x2)))
        by = abs((p1 / p2) ** (1.0 / (y1 - y2)))
        q1, p1 = abs(q1), abs(p1)
        if math.log(bx) == 0:
            bx += 0.001
        if math.log(by) == 0:
            by += 0.001
        self.bx, self.by = bx, by
        self.ox = math.trunc(math.log(q1) / math.log(bx) - x1 + 0.5)
        self.oy = math.trunc(math.log(p1) / math.log(by) - y1 + 0.5)

    # What the window reads at a frame pixel (zoom 1).
    def flow_at_pixel(self, x):
        return math.trunc(self.bx ** (x + self.ox + 0.5))

    def pressure_at_pixel(self, y):
        return self.by ** (y + self.oy + 0.5)

    # Continuous frame coordinates of a value: pixel x reads the value at x + 0.5.
    def u(self, q):
        return math.log(q) / math.log(self.bx) - self.ox

    def v(self, p):
        return math.log(p) / math.log(self.by) - self.oy


def value_text(v):
    """A calibration value as typed: whole above 1000, else 4 digits."""
    return "%.0f" % v if v >= 1000 else "%.4g" % v


def aer_line(q1, p1, q2, p2, x1, y1, x2, y2, tail=None):
    """One characteristic line; tail = (x3, y3, x4, y4, smin, smid, smax)."""
    s = "  ".join(value_text(v) for v in (q1, p1, q2, p2))
    s += "  0  0  0  0  " + "  ".join(str(v) for v in (x1, y1, x2, y2))
    s += "  0  0  0  0  0"  # reserved group, then axis kind 0 = logarithmic
    if tail is not None:
        s += "".join(" " + (num_text(v) if isinstance(v, float) else str(v))
                     for v in tail)
    return s + "\n"


def parse_aer(text):
    """Fields as the window reads them: 4 floats, 4 ignored, 4 ints, 4 ignored,
    axis kind, then an optional tail of 4 ints and 3 floats."""
    parts = text.split()
    if len(parts) < 17:
        raise ValueError("characteristic line has %d fields, 17 needed" % len(parts))
    out = {"values": [float(v) for v in parts[0:4]],
           "pixels": [int(v) for v in parts[8:12]],
           "linear": int(parts[16])}
    if len(parts) >= 24:
        out["tail_pixels"] = [max(-1, int(v)) if int(v) >= 0 else -1
                              for v in parts[17:21]]
        out["positions"] = [float(v) for v in parts[21:24]]
    elif len(parts) != 17:
        raise ValueError("characteristic line has %d fields" % len(parts))
    return out
