#!/usr/bin/env python3
"""Draws the icons of Terrik.Pallforge.Controls as SVG files on a 16 x 16 grid.

Each icon is one path of closed contours filled with the even-odd rule: contours never cross, and a
contour inside another one cuts a hole (inside a hole it fills again). The icon font is made from these
files (make_icon_font.py), which keeps the same nesting rule.

    python3 desktop/builder/tools/make_icons.py desktop/builder/controls/images
"""
import math
import os
import sys

K = 0.5522847498  # cubic Bezier handle length of a quarter circle


def f(v):
    text = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def poly(*points):
    head, *rest = points
    return "M" + f(head[0]) + " " + f(head[1]) + "".join(f"L{f(x)} {f(y)}" for x, y in rest) + "Z"


def rect(x, y, w, h):
    return poly((x, y), (x + w, y), (x + w, y + h), (x, y + h))


def frame(x, y, w, h, t):
    """A rectangle outline of thickness t."""
    return rect(x, y, w, h) + rect(x + t, y + t, w - 2 * t, h - 2 * t)


def ellipse(cx, cy, rx, ry):
    return (
        f"M{f(cx + rx)} {f(cy)}"
        f"C{f(cx + rx)} {f(cy + K * ry)} {f(cx + K * rx)} {f(cy + ry)} {f(cx)} {f(cy + ry)}"
        f"C{f(cx - K * rx)} {f(cy + ry)} {f(cx - rx)} {f(cy + K * ry)} {f(cx - rx)} {f(cy)}"
        f"C{f(cx - rx)} {f(cy - K * ry)} {f(cx - K * rx)} {f(cy - ry)} {f(cx)} {f(cy - ry)}"
        f"C{f(cx + K * rx)} {f(cy - ry)} {f(cx + rx)} {f(cy - K * ry)} {f(cx + rx)} {f(cy)}Z"
    )


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def ring(cx, cy, outer, inner):
    return circle(cx, cy, outer) + circle(cx, cy, inner)


def arc_points(cx, cy, r, a0, a1):
    """Cubic segments of a circular arc from angle a0 to a1 (degrees, y down), as (c1, c2, end)."""
    segments = max(1, math.ceil(abs(a1 - a0) / 90))
    step = math.radians(a1 - a0) / segments
    h = 4 / 3 * math.tan(step / 4)
    out = []
    a = math.radians(a0)
    for _ in range(segments):
        b = a + step
        p0 = (cx + r * math.cos(a), cy + r * math.sin(a))
        p3 = (cx + r * math.cos(b), cy + r * math.sin(b))
        c1 = (p0[0] - h * r * math.sin(a), p0[1] + h * r * math.cos(a))
        c2 = (p3[0] + h * r * math.sin(b), p3[1] - h * r * math.cos(b))
        out.append((c1, c2, p3))
        a = b
    return out


def curve(segments):
    return "".join(f"C{f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} {f(p[0])} {f(p[1])}" for c1, c2, p in segments)


def point(cx, cy, r, a):
    return (cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))


def band(cx, cy, outer, inner, a0, a1):
    """A piece of a ring between two angles."""
    start = point(cx, cy, outer, a0)
    inner_start = point(cx, cy, inner, a1)
    return (
        f"M{f(start[0])} {f(start[1])}"
        + curve(arc_points(cx, cy, outer, a0, a1))
        + f"L{f(inner_start[0])} {f(inner_start[1])}"
        + curve(arc_points(cx, cy, inner, a1, a0))
        + "Z"
    )


def sector(cx, cy, r, a0, a1):
    start = point(cx, cy, r, a0)
    return f"M{f(cx)} {f(cy)}L{f(start[0])} {f(start[1])}" + curve(arc_points(cx, cy, r, a0, a1)) + "Z"


def rounded(x, y, w, h, r):
    k = K * r
    return (
        f"M{f(x + r)} {f(y)}H{f(x + w - r)}C{f(x + w - r + k)} {f(y)} {f(x + w)} {f(y + r - k)} {f(x + w)} {f(y + r)}"
        f"V{f(y + h - r)}C{f(x + w)} {f(y + h - r + k)} {f(x + w - r + k)} {f(y + h)} {f(x + w - r)} {f(y + h)}"
        f"H{f(x + r)}C{f(x + r - k)} {f(y + h)} {f(x)} {f(y + h - r + k)} {f(x)} {f(y + h - r)}"
        f"V{f(y + r)}C{f(x)} {f(y + r - k)} {f(x + r - k)} {f(y)} {f(x + r)} {f(y)}Z"
    )


def thick_line(p, q, width):
    """A straight bar of the given width from p to q."""
    dx, dy = q[0] - p[0], q[1] - p[1]
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    return poly((p[0] + nx, p[1] + ny), (q[0] + nx, q[1] + ny), (q[0] - nx, q[1] - ny), (p[0] - nx, p[1] - ny))


def _intersection(p1, d1, p2, d2):
    det = d1[0] * d2[1] - d1[1] * d2[0]
    t = ((p2[0] - p1[0]) * d2[1] - (p2[1] - p1[1]) * d2[0]) / det
    return (p1[0] + t * d1[0], p1[1] + t * d1[1])


def cross_x(cx, cy, dx, dy, width):
    """Two crossing bars from (cx -/+ dx, cy -/+ dy), as one outline."""
    length = math.hypot(dx, dy)
    h = width / 2
    d1, d2 = (dx, -dy), (dx, dy)  # "/" and "\\"
    n1 = (dy / length * h, dx / length * h)
    n2 = (-dy / length * h, dx / length * h)
    edges1 = [((cx + n1[0], cy + n1[1]), d1), ((cx - n1[0], cy - n1[1]), d1)]
    edges2 = [((cx + n2[0], cy + n2[1]), d2), ((cx - n2[0], cy - n2[1]), d2)]
    inner = [_intersection(a[0], a[1], b[0], b[1]) for a in edges1 for b in edges2]
    top = min(inner, key=lambda p: p[1])
    bottom = max(inner, key=lambda p: p[1])
    left = min(inner, key=lambda p: p[0])
    right = max(inner, key=lambda p: p[0])

    def ends(ex, ey, n):
        return sorted([(ex + n[0], ey + n[1]), (ex - n[0], ey - n[1])],
                      key=lambda p: math.atan2(p[1] - cy, p[0] - cx))

    tr = ends(cx + dx, cy - dy, n1)
    br = ends(cx + dx, cy + dy, n2)
    bl = ends(cx - dx, cy + dy, n1)
    tl = ends(cx - dx, cy - dy, n2)
    # clockwise on screen: angles grow from -pi to pi
    points = [top, *tr, right, *br, bottom, *bl, left, *tl]
    return poly(*sorted(points, key=lambda p: math.atan2(p[1] - cy, p[0] - cx)))


def arrow_up(cx, top, bottom, half_head=3.0, half_shaft=1.0, head=3.0):
    return poly(
        (cx, top),
        (cx + half_head, top + head),
        (cx + half_shaft, top + head),
        (cx + half_shaft, bottom),
        (cx - half_shaft, bottom),
        (cx - half_shaft, top + head),
        (cx - half_head, top + head),
    )


def arrow_down(cx, top, bottom, half_head=3.0, half_shaft=1.0, head=3.0):
    return poly(
        (cx, bottom),
        (cx - half_head, bottom - head),
        (cx - half_shaft, bottom - head),
        (cx - half_shaft, top),
        (cx + half_shaft, top),
        (cx + half_shaft, bottom - head),
        (cx + half_head, bottom - head),
    )


def letter_a(x, y, w, h, t=1.6):
    """A capital A with its counter."""
    mid = x + w / 2

    def inner_left(yy):
        return x + t + (mid + t / 2 - x - t) * (y + h - yy) / h

    def inner_right(yy):
        return 2 * mid - inner_left(yy)

    counter_base = y + 0.5 * h
    bar_bottom = y + 0.7 * h
    apex = y + h - (mid - x - t) * h / (mid + t / 2 - x - t)
    return poly((mid - t / 2, y), (mid + t / 2, y), (x + w, y + h), (x + w - t, y + h),
                (inner_right(bar_bottom), bar_bottom), (inner_left(bar_bottom), bar_bottom), (x + t, y + h),
                (x, y + h)) + poly((mid, apex), (inner_right(counter_base), counter_base),
                                   (inner_left(counter_base), counter_base))


def calendar(x, y, w, h):
    t = 1.2
    return (
        rect(x, y + 1, w, h - 1)
        + rect(x + t, y + 1 + h * 0.3, w - 2 * t, h - 1 - h * 0.3 - t)
        + rect(x + w * 0.22, y, 1.2, 1)
        + rect(x + w * 0.78 - 1.2, y, 1.2, 1)
    )


def phone_outline(x, y, w, h, t=1.3, radius=1.5):
    return rounded(x, y, w, h, radius) + rect(x + t, y + t + 0.8, w - 2 * t, h - 2 * t - 2.4)


def pin(cx, cy, r, tip_y, hole):
    # The circle's arc down to the two tangent points, then the tip.
    d = tip_y - cy
    a = math.degrees(math.acos(r / d))
    start = point(cx, cy, r, 90 + a)
    path = f"M{f(cx)} {f(tip_y)}L{f(start[0])} {f(start[1])}" + curve(arc_points(cx, cy, r, 90 + a, 90 - a + 360)) + "Z"
    return path + circle(cx, cy, hole)


def gear(cx, cy, outer, root, teeth, hole):
    points = []
    for i in range(teeth):
        base = 360 / teeth * i
        for a, r in ((base - 13, root), (base - 8, outer), (base + 8, outer), (base + 13, root)):
            points.append(point(cx, cy, r, a))
    return poly(*points) + circle(cx, cy, hole)


def bubble(x, y, w, h):
    return (
        f"M{f(x + 1.5)} {f(y)}H{f(x + w - 1.5)}C{f(x + w - 0.6)} {f(y)} {f(x + w)} {f(y + 0.6)} {f(x + w)} {f(y + 1.5)}"
        f"V{f(y + h - 1.5)}C{f(x + w)} {f(y + h - 0.6)} {f(x + w - 0.6)} {f(y + h)} {f(x + w - 1.5)} {f(y + h)}"
        f"H{f(x + 6)}L{f(x + 2.5)} {f(y + h + 3)}V{f(y + h)}H{f(x + 1.5)}"
        f"C{f(x + 0.6)} {f(y + h)} {f(x)} {f(y + h - 0.6)} {f(x)} {f(y + h - 1.5)}"
        f"V{f(y + 1.5)}C{f(x)} {f(y + 0.6)} {f(x + 0.6)} {f(y)} {f(x + 1.5)} {f(y)}Z"
    )


def question_mark(cx, top, size):
    """A question mark built from a ring piece, a stem and a dot."""
    r = size * 0.32
    t = size * 0.14
    c = (cx, top + r)
    return (
        band(c[0], c[1], r, r - t, 180, 405)
        + rect(cx - t / 2, c[1] + r - 0.05 - t * 0.2, t, size * 0.2)
        + rect(cx - t / 2, top + size - t * 1.2, t, t * 1.2)
    )


ICONS = {
    "pallora": "M3 2H9C11.2 2 13 3.8 13 6C13 8.2 11.2 10 9 10H5.6V14H3Z"
    + "M5.6 4.4H9C9.9 4.4 10.6 5.1 10.6 6C10.6 6.9 9.9 7.6 9 7.6H5.6Z",
    "make": rect(2, 2, 10, 4) + rect(6, 6, 2.5, 8.5) + poly((12, 2.5), (14.5, 3.2), (14.5, 4.8), (12, 5.5)),
    "console": frame(1, 2, 14, 12, 1.3)
    + poly((3.5, 5.2), (4.4, 4.3), (7.6, 7.5), (4.4, 10.7), (3.5, 9.8), (5.8, 7.5))
    + rect(8, 9.8, 4.5, 1.2),
    "player": ring(8, 8, 7, 5.6) + poly((6.4, 4.8), (11.4, 8), (6.4, 11.2)),
    "upload": arrow_up(8, 1, 11, 4.5, 1.2, 4.5) + rect(2, 13, 12, 2),
    "cog": gear(8, 8, 7.5, 5.6, 8, 2.4),
    "code": poly((1, 8), (5, 4), (6, 5), (3, 8), (6, 11), (5, 12))
    + poly((9.3, 3), (10.6, 3.4), (6.7, 13), (5.4, 12.6))
    + poly((15, 8), (11, 12), (10, 11), (13, 8), (10, 5), (11, 4)),
    "terrik": ring(8, 8, 7, 5.8)
    + poly((7.4, 3.8), (8.6, 3.8), (8.6, 7.4), (12.2, 7.4), (12.2, 8.6), (8.6, 8.6), (8.6, 12.2),
           (7.4, 12.2), (7.4, 8.6), (3.8, 8.6), (3.8, 7.4), (7.4, 7.4)),
    "device": phone_outline(4, 1, 8, 14) + circle(8, 13.3, 0.6),
    "trash_bin": rect(2, 3, 12, 1.5) + rect(6, 1.5, 4, 1.5)
    + poly((3.3, 5.3), (12.7, 5.3), (11.7, 15), (4.3, 15)) + rect(5.9, 7, 1.1, 6) + rect(9, 7, 1.1, 6),
    "download": arrow_down(8, 1, 11, 4.5, 1.2, 4.5) + rect(2, 13, 12, 2),
    "download2": arrow_down(8, 1, 10, 3.5, 1.1, 3.5)
    + poly((1, 9), (2.4, 9), (2.4, 13.6), (13.6, 13.6), (13.6, 9), (15, 9), (15, 15), (1, 15)),
    "chevron": poly((2, 5.4), (3.5, 3.9), (8, 8.4), (12.5, 3.9), (14, 5.4), (8, 11.4)),
    "filter": poly((1, 2), (15, 2), (9.6, 8.4), (9.6, 14.5), (6.4, 12.8), (6.4, 8.4)),
    "duplicate": poly((1, 1), (11, 1), (11, 4), (9.6, 4), (9.6, 2.4), (2.4, 2.4), (2.4, 9.6), (4, 9.6), (4, 11),
                      (1, 11))
    + frame(5, 5, 10, 10, 1.4),
    "folder": poly((1, 2.5), (6, 2.5), (7.6, 4.2), (15, 4.2), (15, 14), (1, 14)),
    "help": ring(8, 8, 7.2, 5.9) + question_mark(8, 3.8, 8.4),
    "info": ring(8, 8, 7.2, 5.9) + circle(8, 4.9, 1) + rect(7.3, 6.8, 1.4, 5),
    "refresh": band(8, 8, 6.5, 4.9, -40, 250) + poly(point(8, 8, 3.6, -40), point(8, 8, 7.8, -40), point(8, 8, 5.7, -78)),
    "edit": poly((11, 1.5), (14.5, 5), (5.5, 14), (1.5, 14.5), (2, 10.5)) + poly((3.2, 11), (2.9, 13.1), (5, 12.8)),
    "search": ring(6.5, 6.5, 5.2, 3.7) + thick_line((10.7, 10.7), (14.8, 14.8), 2.2),
    "close": cross_x(8, 8, 5.8, 5.8, 2),
    "warning": poly((8, 1), (15.5, 14.5), (0.5, 14.5)) + rect(7.2, 5.5, 1.6, 5) + rect(7.2, 11.5, 1.6, 1.6),
    "qrcode": frame(1, 1, 6, 6, 1.2) + rect(3, 3, 2, 2)
    + frame(9, 1, 6, 6, 1.2) + rect(11, 3, 2, 2)
    + frame(1, 9, 6, 6, 1.2) + rect(3, 11, 2, 2)
    + rect(9, 9, 2, 2) + rect(13, 9, 2, 2) + rect(11, 11, 2, 2) + rect(9, 13, 2, 2) + rect(13, 13, 2, 2),
    "plus": poly((7, 2), (9, 2), (9, 7), (14, 7), (14, 9), (9, 9), (9, 14), (7, 14), (7, 9), (2, 9), (2, 7), (7, 7)),
    "sign_in": poly((9, 1), (15, 1), (15, 15), (9, 15), (9, 13.5), (13.5, 13.5), (13.5, 2.5), (9, 2.5))
    + poly((1, 7.1), (6, 7.1), (6, 4.5), (10, 8), (6, 11.5), (6, 8.9), (1, 8.9)),
    "sign_out": poly((1, 1), (7, 1), (7, 2.5), (2.5, 2.5), (2.5, 13.5), (7, 13.5), (7, 15), (1, 15))
    + poly((5, 7.1), (10.5, 7.1), (10.5, 4.5), (14.8, 8), (10.5, 11.5), (10.5, 8.9), (5, 8.9)),
    "checkmark": poly((1.5, 8.5), (3, 7), (6, 10), (13, 3), (14.5, 4.5), (6, 13)),
    "portal": ring(8, 8, 7.2, 5.8) + ring(8, 8, 4.2, 2.8) + circle(8, 8, 1.2),
    "date": calendar(1, 1, 14, 14) + rect(4, 8, 2, 2) + rect(7, 8, 2, 2) + rect(10, 8, 2, 2) + rect(4, 11, 2, 2)
    + rect(7, 11, 2, 2),
    "date_desc": calendar(1, 2, 8.5, 9) + arrow_down(12.6, 2, 14.5, 2.4, 0.8, 2.6),
    "date_asc": calendar(1, 2, 8.5, 9) + arrow_up(12.6, 1.5, 14, 2.4, 0.8, 2.6),
    "alpha": letter_a(0.8, 1, 7, 8)
    + poly((9, 7), (15, 7), (15, 8.4), (11.2, 13.6), (15, 13.6), (15, 15), (9, 15), (9, 13.6), (12.8, 8.4),
           (9, 8.4)),
    "alpha_desc": letter_a(0.8, 2, 8, 10) + arrow_down(12.6, 2, 14.5, 2.4, 0.8, 2.6),
    "alpha_asc": letter_a(0.8, 2, 8, 10) + arrow_up(12.6, 1.5, 14, 2.4, 0.8, 2.6),
    "banana": band(7, 3, 10.5, 7.5, 25, 150),
    "sliders": "".join(
        rect(1, y - 0.6, k - 2.4 - 1, 1.2) + circle(k, y, 1.9) + rect(k + 2.4, y - 0.6, 15 - k - 2.4, 1.2)
        for y, k in ((3, 10.5), (8, 5), (13, 9))
    ),
    "android": band(8, 7, 5.5, 0.01, 180, 360) + circle(5.8, 4.8, 0.7) + circle(10.2, 4.8, 0.7)
    + rect(2.5, 7.6, 11, 5.5) + rect(4.4, 13.1, 1.6, 2) + rect(10, 13.1, 1.6, 2)
    + thick_line((4.7, 0.6), (5.6, 2.2), 0.8) + thick_line((11.3, 0.6), (10.4, 2.2), 0.8),
    "apple": "M8 5.2C9.6 4 13.6 4 13.6 8.4C13.6 12 11.2 15 9.6 15C8.8 15 8.6 14.5 8 14.5C7.4 14.5 7.2 15 6.4 15"
    + "C4.8 15 2.4 12 2.4 8.4C2.4 4 6.4 4 8 5.2Z" + "M8.6 3.9C8.6 2.3 9.8 1.1 11.4 1C11.4 2.6 10.2 3.8 8.6 3.9Z",
    "linked": rounded(0.5, 5, 7, 6, 3) + rounded(2, 6.5, 4, 3, 1.5)
    + rounded(8.5, 5, 7, 6, 3) + rounded(10, 6.5, 4, 3, 1.5) + rect(7.5, 7.3, 1, 1.4),
    "arrow": poly((1, 7), (10, 7), (10, 3.5), (15, 8), (10, 12.5), (10, 9), (1, 9)),
    "key": ring(4.5, 8, 3.5, 1.7) + rect(8, 7.2, 7, 1.6) + rect(12, 8.8, 1.5, 2.4) + rect(14, 8.8, 1, 1.8),
    "alert": circle(8, 8, 7.2) + rect(7.2, 3.6, 1.6, 5.6) + rect(7.2, 10.6, 1.6, 1.6),
    "cut": cross_x(8, 5.7, 3.6, 4.6, 1.4) + ring(3.6, 12.6, 2.6, 1.4) + ring(12.4, 12.6, 2.6, 1.4),
    "copy": poly((1, 1), (10, 1), (10, 3.6), (8.6, 3.6), (8.6, 2.4), (2.4, 2.4), (2.4, 10.6), (3.6, 10.6),
                 (3.6, 12), (1, 12))
    + rect(5, 4.6, 10, 10.4) + rect(6.8, 7, 6.4, 1) + rect(6.8, 9.3, 6.4, 1) + rect(6.8, 11.6, 4, 1),
    "paste": frame(2, 2.6, 12, 12.4, 1.3) + rect(5, 1, 6, 2.8) + rect(4.6, 7, 6.8, 1) + rect(4.6, 9.4, 6.8, 1)
    + rect(4.6, 11.8, 4.5, 1),
    "network": band(8, 13, 12, 10.4, 225, 315) + band(8, 13, 8.4, 6.8, 225, 315) + band(8, 13, 4.8, 3.2, 225, 315)
    + circle(8, 13, 1.5),
    "location": pin(8, 6, 4.8, 15, 1.9),
    "camera": rect(1, 4, 14, 10) + rect(5, 2.5, 6, 1.5) + circle(8, 9, 3.3) + circle(8, 9, 1.8),
    "audio": poly((1, 5.5), (4, 5.5), (8, 2), (8, 14), (4, 10.5), (1, 10.5))
    + band(8, 8, 3.6, 2.4, -50, 50) + band(8, 8, 6.4, 5.2, -55, 55),
    "microphone": rounded(6, 1, 4, 8.6, 2) + band(8, 7, 4.8, 3.6, 0, 180) + rect(7.3, 11.8, 1.4, 2)
    + rect(5, 13.8, 6, 1.2),
    "bluetooth": poly((7, 1), (12.5, 5), (9.2, 8), (12.5, 11), (7, 15), (7, 9.8), (4.2, 12.3), (3.3, 11.3), (6.7, 8),
                      (3.3, 4.7), (4.2, 3.7), (7, 6.2))
    + poly((8.4, 3.8), (8.4, 6.6), (10.3, 5.2)) + poly((8.4, 9.4), (8.4, 12.2), (10.3, 10.8)),
    "external_storage": poly((5, 1), (13, 1), (13, 15), (3, 15), (3, 3)) + rect(6, 2.5, 1, 3) + rect(8, 2.5, 1, 3)
    + rect(10, 2.5, 1, 3),
    "file_sharing": circle(12, 3.5, 2.3) + circle(4, 8, 2.3) + circle(12, 12.5, 2.3)
    + thick_line((6.1, 6.8), (9.9, 4.7), 1.2) + thick_line((6.1, 9.2), (9.9, 11.3), 1.2),
    "vibration": phone_outline(5, 1.5, 6, 13) + rect(2.5, 4, 1.2, 8) + rect(12.3, 4, 1.2, 8) + rect(0.5, 6, 1.2, 4)
    + rect(14.3, 6, 1.2, 4),
    "local_notifications": "M8 1.5C5 1.5 4 4 4 7V10.5L2.5 12.5H13.5L12 10.5V7C12 4 11 1.5 8 1.5Z"
    + circle(8, 14.1, 1.3),
    "background_location": pin(8, 5.5, 4.2, 11.2, 1.6) + ellipse(8, 13.5, 6.5, 2.2) + ellipse(8, 13.5, 5, 1.1),
    "high_accuracy_location": ring(8, 8, 5.6, 4.2) + circle(8, 8, 2) + rect(7.3, 0.5, 1.4, 2) + rect(7.3, 13.5, 1.4, 2)
    + rect(0.5, 7.3, 2, 1.4) + rect(13.5, 7.3, 2, 1.4),
    "desktop": frame(1, 1.5, 14, 9.5, 1.3) + rect(6.8, 11, 2.4, 2.2) + rect(4, 13.2, 8, 1.5),
    "tablet": rounded(2, 1, 12, 14, 1.5) + rect(3.3, 2.3, 9.4, 10.4) + circle(8, 13.9, 0.6),
    "devices": frame(1, 2, 10, 7.5, 1.2) + rect(4.8, 9.5, 2.4, 1.8) + rect(3, 11.3, 6, 1.3)
    + rounded(11.5, 5, 4, 9, 1) + rect(12.5, 6.3, 2, 6),
    "phone": rounded(4.5, 1, 7, 14, 1.5) + rect(5.8, 3.2, 4.4, 9.6) + rect(6.8, 1.8, 2.4, 0.6) + circle(8, 13.9, 0.6),
    "landscape": rounded(1, 4.5, 14, 7, 1.5) + rect(3.2, 5.8, 9.6, 4.4) + rect(1.8, 6.8, 0.6, 2.4)
    + circle(13.9, 8, 0.6),
    "statusbar": rounded(4, 1, 8, 14, 1.5) + rect(5.3, 2.3, 5.4, 10.4) + rect(5.7, 2.7, 4.6, 1.4),
    "fingerprint": band(8, 8, 7, 6, 200, 340) + band(8, 8, 5.2, 4.2, 160, 380) + band(8, 8, 3.4, 2.4, 120, 420)
    + band(8, 8, 1.6, 0.6, 0, 360 - 0.01),
    "beacon": circle(8, 8, 1.8) + band(8, 8, 4.6, 3.4, 135, 225) + band(8, 8, 4.6, 3.4, -45, 45)
    + band(8, 8, 7.4, 6.2, 135, 225) + band(8, 8, 7.4, 6.2, -45, 45),
    "community": circle(4.3, 4.8, 2.2) + band(4.3, 14.5, 3.5, 0.01, 180, 360) + circle(11.7, 4.8, 2.2)
    + band(11.7, 14.5, 3.5, 0.01, 180, 360),
    "fendrel": bubble(1, 1.5, 14, 9.5),
    "fendrel_questions": bubble(1, 1.5, 14, 9.5) + question_mark(8, 3, 7),
    "blog": poly((2, 1), (10.5, 1), (14, 4.5), (14, 15), (2, 15)) + rect(4, 5, 5, 1) + rect(4, 7.5, 8, 1)
    + rect(4, 10, 8, 1) + rect(4, 12.5, 6, 1),
    "twitter": "M1 11.5C3.5 13.5 8 14 11 11C13 9 13.4 6.5 13.4 5L15 3.4L13 3.7C12 2.4 9.5 2.6 9.1 5C6 5 3.6 4 2 2.4"
    + "C1.7 4.5 2.5 6 4 7C3 7 2.3 6.8 2 6.5C2.2 8 3.2 9 4.6 9.6C3.6 10.5 2.3 11.2 1 11.5Z",
    "youtube": rounded(1, 3, 14, 10, 3) + poly((6.5, 5.5), (11, 8), (6.5, 10.5)),
    "process_one": ring(8, 8, 7.2, 6) + sector(8, 8, 4.8, -90, 0),
    "process_two": ring(8, 8, 7.2, 6) + sector(8, 8, 4.8, -90, 90),
    "process_three": ring(8, 8, 7.2, 6) + sector(8, 8, 4.8, -90, 180),
    "process_four": ring(8, 8, 7.2, 6) + circle(8, 8, 4.8),
}

def svg(path):
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">'
        f'<path fill="#000000" fill-rule="evenodd" d="{path}"/></svg>\n'
    )


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    for name, path in ICONS.items():
        with open(os.path.join(out, name + ".svg"), "w") as f_out:
            f_out.write(svg(path))


if __name__ == "__main__":
    main()
