#!/usr/bin/env python3
"""Writes the browser's icon font: each glyph is drawn here from code, on a 1000-unit em.

Usage: make_icon_font.py <output.ttf>. Two runs write the same bytes (fixed timestamps).
"""
import math
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

EM = 1000
ASCENT = 800
DESCENT = 200
# 2020-01-01, so that the file does not change from one build to the next.
FIXED_TIME = 3660681600


def ring(cx, cy, r, steps=48):
    return [(cx + r * math.cos(2 * math.pi * k / steps), cy + r * math.sin(2 * math.pi * k / steps))
            for k in range(steps)]


def star(cx, cy, outer, inner):
    points = []
    for k in range(10):
        angle = math.pi / 2 + k * math.pi / 5
        r = outer if k % 2 == 0 else inner
        points.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return points


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]


def area(points):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1])) / 2


def draw(contours):
    """Contours as (points, hole) pairs: filled ones clockwise, holes counter-clockwise."""
    pen = TTGlyphPen(None)
    for points, hole in contours:
        clockwise = area(points) < 0
        if clockwise == hole:
            points = list(reversed(points))
        pen.moveTo(tuple(round(v) for v in points[0]))
        for point in points[1:]:
            pen.lineTo(tuple(round(v) for v in point))
        pen.closePath()
    return pen.glyph()


def rotated(points, cx, cy, degrees):
    a = math.radians(degrees)
    return [(cx + (x - cx) * math.cos(a) - (y - cy) * math.sin(a),
             cy + (x - cx) * math.sin(a) + (y - cy) * math.cos(a)) for x, y in points]


C = (500, 300)  # the centre of every icon, half way up the ascent and descent


def badge():
    # An octagon with an octagonal window.
    outer = ring(*C, 380, 8)
    inner = ring(*C, 220, 8)
    return [(outer, False), (inner, True)]


def delete():
    bar = rect(C[0] - 330, C[1] - 60, C[0] + 330, C[1] + 60)
    return [(rotated(bar, *C, 45), False), (rotated(bar, *C, -45), False)]


def edit():
    body = [(C[0] - 60, C[1] - 250), (C[0] - 60, C[1] + 300), (C[0] + 60, C[1] + 300), (C[0] + 60, C[1] - 250)]
    tip = [(C[0] - 60, C[1] - 280), (C[0], C[1] - 420), (C[0] + 60, C[1] - 280)]
    return [(rotated(body, *C, -45), False), (rotated(tip, *C, -45), False)]


def arrow(up):
    sign = 1 if up else -1
    return [([(C[0] - 300, C[1] - sign * 150), (C[0], C[1] + sign * 200), (C[0] + 300, C[1] - sign * 150)], False)]


def info():
    return [(ring(*C, 400), False), (ring(*C, 330), True), (rect(C[0] - 45, C[1] - 220, C[0] + 45, C[1] + 80), False),
            (ring(C[0], C[1] + 180, 55, 24), False)]


def favourite(filled):
    outer = star(*C, 430, 175)
    if filled:
        return [(outer, False)]
    return [(outer, False), (star(*C, 300, 110), True)]


GLYPHS = {
    0xE900: ("badge", badge()),
    0xE905: ("delete", delete()),
    0xE906: ("sortDown", arrow(False)),
    0xE907: ("edit", edit()),
    0xE90E: ("info", info()),
    0xE913: ("sortUp", arrow(True)),
    0xE961: ("favourite", favourite(True)),
    0xE970: ("favouriteOutline", favourite(False)),
}


def build(path):
    order = [".notdef", "space"] + [name for name, _ in GLYPHS.values()]
    fb = FontBuilder(EM, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0x20: "space", **{code: name for code, (name, _) in GLYPHS.items()}})
    glyphs = {".notdef": draw([(rect(100, 0, 900, 700), False), (rect(150, 50, 850, 650), True)]),
              "space": TTGlyphPen(None).glyph()}
    glyphs.update({name: draw(contours) for name, contours in GLYPHS.values()})
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({name: (EM, 0) for name in order})
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    fb.setupNameTable({"familyName": "Corvane", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, usWinAscent=ASCENT, usWinDescent=DESCENT)
    fb.setupPost()
    fb.setupHead(unitsPerEm=EM, created=FIXED_TIME, modified=FIXED_TIME)
    fb.save(path)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon_font.py <output.ttf>")
    build(sys.argv[1])
