"""Element pictures for the element menu: simple line drawings, 200 x 200,
one per element type ("Picture_<type>.jpg"), and the fallback Picture_0.jpg."""

import math
import os

from draw import Canvas, BLACK, BLUE, RED, DARK, GREY
from typecodes import element_codes

W = 200
INK = (30, 30, 30)
T = 2  # line width


def cyl(c, x0, x1, y, r, width=T):
    """Round duct along x: end ellipses and the two generating lines."""
    c.ellipse(x0, y, r * 0.35, r, INK, width)
    c.arc(x1, y, r * 0.35, r, -90, 90, INK, width)
    c.line(x0, y - r, x1, y - r, INK, width)
    c.line(x0, y + r, x1, y + r, INK, width)


def box(c, x0, y0, x1, y1, d=18, width=T):
    """Rectangular duct in a cabinet projection."""
    c.rect(x0, y0, x1, y1, INK, width)
    c.poly([(x0, y0), (x0 + d, y0 - d), (x1 + d, y0 - d), (x1 + d, y1 - d),
            (x1, y1)], INK, width)
    c.line(x1, y0, x1 + d, y0 - d, INK, width)


def flanges(c, xs, y0, y1, width=T):
    for xx in xs:
        c.line(xx, y0 - 6, xx, y1 + 6, INK, width + 1)


def band(c, cx, cy, r0, r1, a0, a1, width=T):
    c.arc(cx, cy, r0, r0, a0, a1, INK, width)
    c.arc(cx, cy, r1, r1, a0, a1, INK, width)
    for a in (a0, a1):
        ar = math.radians(a)
        c.line(cx + r0 * math.cos(ar), cy - r0 * math.sin(ar),
               cx + r1 * math.cos(ar), cy - r1 * math.sin(ar), INK, width)


def fan_wheel(c, cx, cy, r, blades=6, color=BLUE):
    c.ellipse(cx, cy, r, r, INK, T)
    for i in range(blades):
        a = 2 * math.pi * i / blades
        c.line(cx + 0.25 * r * math.cos(a), cy - 0.25 * r * math.sin(a),
               cx + 0.9 * r * math.cos(a + 0.5), cy - 0.9 * r * math.sin(a + 0.5),
               color, T)
    c.dot(cx, cy, INK, 6)


def draw_type(c, t):
    if t == 0:
        c.rect(40, 60, 160, 140, INK, T)
        c.line(40, 60, 160, 140, GREY, T)
        c.line(40, 140, 160, 60, GREY, T)
    elif t == 1:
        box(c, 30, 80, 150, 140)
        flanges(c, [30, 150], 80, 140)
    elif t in (2, 13):
        ang = 90 if t == 2 else 45
        band(c, 40, 170, 50, 110, 0, ang)
    elif t == 3:
        c.rect(20, 110, 180, 160, INK, T)
        c.poly([(70, 110), (70, 40), (120, 40), (120, 110)], INK, T)
        c.arc(70, 110, 14, 14, 90, 180, DARK, 1)
    elif t == 4:
        c.poly([(30, 60), (90, 60), (170, 85), (170, 125), (90, 150), (30, 150)],
               INK, T, True)
        c.line(90, 60, 90, 150, DARK, 1)
    elif t == 5:
        c.poly([(30, 55), (80, 55), (160, 80), (160, 130), (80, 155),
                (30, 155)], INK, T, True)
        c.ellipse(160, 105, 12, 25, INK, T)
    elif t == 6:
        cyl(c, 35, 165, 100, 35)
    elif t in (7, 14):
        ang = 90 if t == 7 else 45
        band(c, 40, 170, 45, 110, 0, ang)
        for r in (60, 78, 95):
            c.arc(40, 170, r, r, 0, ang, GREY, 1)
    elif t == 8:
        cyl(c, 25, 175, 130, 30)
        c.line(80, 100, 80, 35, INK, T)
        c.line(120, 100, 120, 35, INK, T)
        c.ellipse(100, 35, 20, 7, INK, T)
    elif t == 9:
        c.ellipse(35, 100, 14, 45, INK, T)
        c.line(35, 55, 100, 55, INK, T)
        c.line(35, 145, 100, 145, INK, T)
        c.line(100, 55, 140, 75, INK, T)
        c.line(100, 145, 140, 125, INK, T)
        c.line(140, 75, 170, 75, INK, T)
        c.line(140, 125, 170, 125, INK, T)
        c.arc(170, 100, 9, 25, -90, 90, INK, T)
    elif t == 10:
        c.rect(30, 30, 170, 170, INK, T)
        for r in (60, 45, 30):
            c.ellipse(100, 100, r, r, INK, T)
        c.ellipse(100, 100, 12, 12, DARK, T)
    elif t == 11:
        c.rect(40, 50, 160, 150, INK, T)
        for yy in (70, 100, 130):
            c.line(55, yy + 10, 145, yy - 10, BLUE, T + 1)
        c.line(160, 100, 185, 100, RED, T + 1)
    elif t == 12:
        c.ellipse(100, 100, 55, 55, INK, T)
        c.line(60, 135, 140, 65, BLUE, T + 2)
        c.line(155, 100, 185, 100, RED, T + 1)
    elif t == 15:
        pts = []
        for i in range(0, 300, 5):
            a = math.radians(i)
            r = 40 + 25 * i / 300.0
            pts.append((90 + r * math.cos(a), 110 - r * math.sin(a)))
        c.poly(pts, INK, T)
        c.poly([pts[-1], (160, 55), (160, 32), (128, 32), (128, 72)], INK, T)
        fan_wheel(c, 90, 110, 32, 8)
    elif t in (16, 17):
        if t == 16:
            c.rect(30, 60, 45, 140, INK, T)
            c.rect(155, 60, 170, 140, INK, T)
        else:
            c.ellipse(38, 100, 12, 40, INK, T)
            c.ellipse(162, 100, 12, 40, INK, T)
        for yy in (60, 140):
            pts = [(45 + i * 11, yy + (6 if i % 2 else -6) * (1 if yy < 100 else -1))
                   for i in range(11)]
            c.poly(pts, DARK, T)
    elif t in (18, 19):
        if t == 18:
            c.rect(15, 110, 185, 170, INK, T)
            c.poly([(75, 110), (75, 45), (125, 45), (125, 95)], INK, T)
            c.arc(145, 95, 20, 20, 90, 180, INK, T)
        else:
            cyl(c, 20, 180, 140, 30)
            c.line(80, 112, 80, 45, INK, T)
            c.line(120, 112, 120, 45, INK, T)
            c.ellipse(100, 45, 20, 7, INK, T)
    elif t == 20:
        c.poly([(15, 60), (70, 60)], INK, T)
        c.poly([(15, 100), (70, 100)], INK, T)
        c.arc(70, 100, 40, 40, 0, 90, INK, T)
        c.arc(70, 140, 40, 40, 0, 90, INK, T)
        c.arc(150, 100, 40, 40, 180, 270, INK, T)
        c.arc(150, 140, 40, 40, 180, 270, INK, T)
        c.line(110, 100, 110, 100, INK, T)
        c.line(150, 140, 185, 140, INK, T)
        c.line(150, 180, 185, 180, INK, T)
        c.line(15, 60, 15, 100, INK, T)
        c.line(185, 140, 185, 180, INK, T)
    elif t == 21:
        c.rect(25, 55, 175, 145, INK, T)
        c.rect(35, 65, 165, 135, DARK, 1)
        for yy in range(75, 131, 10):
            c.line(38, yy, 162, yy, BLUE, T)
    elif t == 22:
        box(c, 35, 80, 150, 170, 25)
        c.ellipse(20, 125, 8, 25, INK, T)
        c.line(20, 100, 35, 100, INK, T)
        c.line(20, 150, 35, 150, INK, T)
        c.rect(60, 170, 125, 182, BLUE, T)
    elif t == 23:
        c.rect(40, 40, 160, 160, INK, T)
        fan_wheel(c, 100, 100, 52, 4)
    elif t == 24:
        c.rect(50, 150, 150, 175, INK, T)
        c.poly([(40, 150), (40, 110), (160, 110), (160, 150)], INK, T)
        c.arc(100, 110, 75, 55, 0, 180, INK, T)
        c.line(75, 175, 75, 190, INK, T)
        c.line(125, 175, 125, 190, INK, T)
    elif t == 25:
        box(c, 25, 60, 160, 150, 20)
        fan_wheel(c, 92, 105, 35, 7)
    elif t == 26:
        cyl(c, 20, 60, 100, 25)
        c.ellipse(100, 100, 45, 45, INK, T)
        cyl(c, 140, 180, 100, 25)
        fan_wheel(c, 100, 100, 30, 5)
    elif t in (27, 28):
        if t == 27:
            c.rect(35, 50, 165, 150, INK, T)
        else:
            c.ellipse(100, 100, 60, 60, INK, T)
        c.line(60, 130, 140, 70, INK, T + 2)
        c.poly([(30, 14), (50, 44), (10, 44)], RED, T, True)
        c.line(30, 24, 30, 36, RED, T)
    elif t in (29, 30):
        if t == 29:
            c.rect(20, 60, 180, 140, INK, T)
            for xx in (55, 100, 145):
                c.rect(xx - 8, 62, xx + 8, 138, DARK, 1)
                for yy in range(66, 136, 8):
                    c.line(xx - 7, yy, xx + 7, yy + 4, GREY, 1)
        else:
            cyl(c, 20, 180, 100, 45)
            c.rect(60, 85, 140, 115, DARK, T)
            c.arc(60, 100, 15, 15, 90, 270, DARK, T)
            c.arc(140, 100, 15, 15, -90, 90, DARK, T)


def make_all(data_dir, converter):
    for t in [0] + element_codes():
        c = Canvas(W, W)
        draw_type(c, t)
        label = "%d" % t
        c.text(W - 6 - c.text_width(label, 2), 6, label, DARK, 2)
        c.save_jpeg(os.path.join(data_dir, "Picture_%d.jpg" % t), converter)
