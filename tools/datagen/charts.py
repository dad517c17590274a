"""Characteristic pictures: fan curves and pressure-loss charts on logarithmic
axes, drawn on the pixel grid that the characteristic window reads them with."""

import math

from aer import LogAxes, aer_line, value_text
from draw import Canvas, BLACK, GREY, DARK, RED, BLUE, GREEN

SIZE = 500          # picture side, pixels
K = SIZE / 250.0    # picture pixels per frame pixel
X0, X1 = 40, 240    # wanted plot area in frame pixels
Y0, Y1 = 14, 214    # (y down: Y0 top, Y1 bottom)


def nice_floor(v):
    e = 10 ** math.floor(math.log10(v))
    for m in (5, 2, 1):
        if m * e <= v:
            return m * e
    return e


def nice_ceil(v):
    e = 10 ** math.floor(math.log10(v))
    for m in (1, 2, 5, 10):
        if m * e >= v:
            return m * e
    return 10 * e


def _grid_values(lo, hi):
    out = []
    e = 10 ** math.floor(math.log10(lo))
    while e <= hi:
        for m in (1, 2, 5):
            v = m * e
            if lo * 0.999 <= v <= hi * 1.001:
                out.append(v)
        e *= 10
    return out


def _label(v):
    return ("%g" % v) if v < 1 else "%d" % round(v)


class Chart:
    """Axes from a wanted value range; calibration from two points on a curve."""

    def __init__(self, qlo, qhi, plo, phi):
        self.qlo, self.qhi, self.plo, self.phi = qlo, qhi, plo, phi
        self.lq, self.lp = math.log(qhi / qlo), math.log(phi / plo)

    def want_x(self, q):
        return X0 + (X1 - X0) * math.log(q / self.qlo) / self.lq

    def want_y(self, p):
        return Y1 - (Y1 - Y0) * math.log(p / self.plo) / self.lp

    def calibrate(self, q1, p1, q2, p2):
        # the window calibrates from the texts written into the file
        q1, p1, q2, p2 = [float(value_text(v)) for v in (q1, p1, q2, p2)]
        self.pts = (q1, p1, q2, p2, round(self.want_x(q1)), round(self.want_y(p1)),
                    round(self.want_x(q2)), round(self.want_y(p2)))
        self.axes = LogAxes(*self.pts)
        return self.axes

    def line_text(self, tail=None):
        return aer_line(*self.pts, tail=tail)

    def img(self, q, p):
        return self.axes.u(q) * K, self.axes.v(p) * K

    def draw(self, path, converter, title, curves, ylabel, marks=()):
        c = Canvas(SIZE, SIZE)
        a = self.axes
        xl, xr = a.u(self.qlo) * K, a.u(self.qhi) * K
        yt, yb = a.v(self.phi) * K, a.v(self.plo) * K
        for q in _grid_values(self.qlo, self.qhi):
            x = a.u(q) * K
            c.line(x, yt, x, yb, GREY)
            s = _label(q)
            c.text(int(x - c.text_width(s) / 2), int(yb + 6), s, DARK)
        for p in _grid_values(self.plo, self.phi):
            y = a.v(p) * K
            c.line(xl, y, xr, y, GREY)
            s = _label(p)
            c.text(int(xl - 4 - c.text_width(s)), int(y - 3), s, DARK)
        c.rect(xl, yt, xr, yb, BLACK, 3)
        for pts, color, width, label in curves:
            img = [self.img(q, p) for q, p in pts]
            img = [(x, y) for x, y in img]
            c.poly(img, color, width)
            if label:
                x, y = img[-1]
                c.text(int(x - c.text_width(label) - 4), int(y + 4), label, color)
        for q, p in marks:
            x, y = self.img(q, p)
            c.dot(x, y, GREEN, 7)
        c.text(int(xr - c.text_width("Q, м3/ч", 2)), int(yb + 22), "Q, м3/ч",
               BLACK, 2)
        c.text(int(xl + 6), int(yt + 6), ylabel, BLACK, 2)
        c.text(int(xl + 6), int(yt + 26), title, BLUE, 2)
        c.save_jpeg(path, converter)


def fan_chart(row_curve, qmin, qmax, pmin, pmax):
    """Fan curve P(Q); calibration points are the two ends of the working
    range: (Min_Work, Max_Pres) and (Max_Work, Min_Pres)."""
    qf, p0 = row_curve
    ch = Chart(nice_floor(0.2 * qf), nice_ceil(qf), nice_floor(0.09 * p0),
               nice_ceil(1.05 * p0))
    ch.calibrate(qmin, pmax, qmax, pmin)
    return ch


def fan_curves(qf, p0, qmin, qmax):
    def pts(a, b, n=40):
        return [(q, p0 * (1 - (q / qf) ** 2))
                for q in (a + (b - a) * i / n for i in range(n + 1))]
    return [(pts(0.2 * qf, 0.95 * qf), BLUE, 2, None),
            (pts(qmin, qmax), RED, 5, None)]


def loss_chart(qmin, qmax, k0, kmax):
    ch = Chart(nice_floor(0.8 * qmin), nice_ceil(1.25 * qmax),
               nice_floor(0.8 * k0 * (0.8 * qmin) ** 2),
               nice_ceil(1.2 * kmax * (1.25 * qmax) ** 2))
    ch.calibrate(qmin, k0 * qmin ** 2, qmax, k0 * qmax ** 2)
    return ch


def loss_tail(ch, ks, positions):
    """Points 3 and 4 on the lines of the middle and the highest regulator
    position, on the pixel column between the two calibration points."""
    a = ch.axes
    x = (ch.pts[4] + ch.pts[6]) // 2
    q = a.flow_at_pixel(x)
    y3 = math.floor(a.v(ks[1] * q * q))
    y4 = math.floor(a.v(ks[2] * q * q))
    return (x, y3, x, y4) + tuple(positions)


def loss_curves(ch, ks, labels):
    out = []
    colors = (BLUE, RED, DARK)
    for i, k in enumerate(ks):
        qs = [ch.qlo * (ch.qhi / ch.qlo) ** (j / 40.0) for j in range(41)]
        pts = [(q, k * q * q) for q in qs if ch.plo <= k * q * q <= ch.phi]
        out.append((pts, colors[i % 3], 2, labels[i] if labels else None))
    return out
