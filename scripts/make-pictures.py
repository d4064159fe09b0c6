#!/usr/bin/env python3
"""Draws the program's pictures (backgrounds and picture-button faces) as PNG files.

Plain Python: soft gradients and simple anti-aliased shapes in light clinic colours. Every
button face is also drawn at twice its size (name@2x.png), which the program shows on screens
scaled above 100 %; the backgrounds are smooth gradients that scale without blur.
Run from the repository root: scripts/make-pictures.py
"""
import math
import struct
import zlib

OUT = "resources/pictures/"

# Device pixels per picture pixel of the picture being drawn.
SCALE = 1


def png(path, w, h, pixel, scale=1):
    """Draws w x h picture pixels at scale device pixels each."""
    global SCALE
    SCALE = scale
    rows = bytearray()
    for y in range(h * scale):
        rows.append(0)
        for x in range(w * scale):
            # The device pixel's centre in picture pixels, as pixel() expects it.
            r, g, b, a = pixel((x + 0.5) / scale - 0.5, (y + 0.5) / scale - 0.5)
            rows += bytes((int(r), int(g), int(b), int(a)))
    w, h = w * scale, h * scale

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def cover(d):
    """Coverage of a signed distance (negative inside) with one device pixel of smoothing."""
    return max(0.0, min(1.0, 0.5 - d * SCALE))


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def box(x, y, cx, cy, hw, hh, rad=0.0):
    qx, qy = abs(x - cx) - hw + rad, abs(y - cy) - hh + rad
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - rad


def ring(x, y, cx, cy, r, t):
    return abs(math.hypot(x - cx, y - cy) - r) - t


def segment(x, y, ax, ay, bx, by, t):
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    h = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * h, py - dy * h) - t


def background(w, h, top, bottom, wave):
    def pixel(x, y):
        c = mix(top, bottom, y / (h - 1))
        # A soft wave band across the lower part.
        yy = h * 0.78 + math.sin(x / w * math.pi * 2) * h * 0.04
        t = max(0.0, 1 - abs(y - yy) / (h * 0.09))
        c = mix(c, wave, t * 0.35)
        return (*c, 255)
    return pixel


def icon(shapes, size=96, radius=18):
    """shapes: list of (distance function, colour); a round tile behind them."""
    tile_a, tile_b = (236, 246, 252), (205, 228, 242)

    def pixel(x, y):
        x, y = x + 0.5, y + 0.5
        d = box(x, y, size / 2, size / 2, size / 2 - 3, size / 2 - 3, radius)
        a = cover(d)
        c = mix(tile_a, tile_b, y / size)
        edge = cover(abs(d + 1.0) - 0.8)
        c = mix(c, (150, 190, 215), edge)
        for f, colour in shapes:
            c = mix(c, colour, cover(f(x, y)))
        return (*c, 255 * a)
    return pixel


def badge(colour, shapes, size):
    """A round badge of one colour with white shapes on it."""
    def pixel(x, y):
        x, y = x + 0.5, y + 0.5
        a = cover(circle(x, y, size / 2, size / 2, size / 2 - 2))
        c = colour
        for f in shapes:
            c = mix(c, (255, 255, 255), cover(f(x, y)))
        return (*c, 255 * a)
    return pixel


BLUE, TEAL, GREEN, ORANGE, GREY = (58, 132, 196), (40, 160, 160), (76, 168, 96), (230, 140, 60), (90, 110, 130)


def tooth(x, y, cx, cy, s):
    crown = box(x, y, cx, cy - 6 * s, 16 * s, 12 * s, 9 * s)
    left = segment(x, y, cx - 9 * s, cy, cx - 11 * s, cy + 18 * s, 5 * s)
    right = segment(x, y, cx + 9 * s, cy, cx + 11 * s, cy + 18 * s, 5 * s)
    return min(crown, left, right)


def button_face(name, size, pixel):
    png(OUT + name + ".png", size, size, pixel)
    png(OUT + name + "@2x.png", size, size, pixel, scale=2)


def main():
    png(OUT + "main_background.png", 1024, 738,
        background(1024, 738, (226, 240, 250), (250, 253, 255), (180, 215, 235)))
    png(OUT + "login_background.png", 300, 200,
        background(300, 200, (222, 238, 250), (252, 254, 255), (185, 218, 238)))
    png(OUT + "dialog_background.png", 400, 260,
        background(400, 260, (232, 243, 251), (252, 254, 255), (195, 224, 240)))

    button_face("new_patient", 96, icon([
        (lambda x, y: circle(x, y, 42, 34, 13), BLUE),
        (lambda x, y: box(x, y, 42, 66, 22, 14, 12), BLUE),
        (lambda x, y: min(box(x, y, 72, 34, 12, 3.5, 2), box(x, y, 72, 34, 3.5, 12, 2)), GREEN),
    ]))
    button_face("appointment", 96, icon([
        (lambda x, y: box(x, y, 48, 52, 28, 26, 5), (255, 255, 255)),
        (lambda x, y: abs(box(x, y, 48, 52, 28, 26, 5)) - 2.5, TEAL),
        (lambda x, y: box(x, y, 48, 32, 28, 6, 3), TEAL),
        (lambda x, y: min(segment(x, y, 36, 20, 36, 30, 3), segment(x, y, 60, 20, 60, 30, 3)), GREY),
        (lambda x, y: min(segment(x, y, 36, 56, 45, 65, 3.2), segment(x, y, 45, 65, 62, 46, 3.2)), GREEN),
    ]))
    button_face("lab", 96, icon([
        (lambda x, y: tooth(x, y, 48, 44, 1.3), (255, 255, 255)),
        (lambda x, y: abs(tooth(x, y, 48, 44, 1.3)) - 2.2, BLUE),
    ]))
    button_face("records", 96, icon([
        (lambda x, y: box(x, y, 42, 48, 22, 28, 4), (255, 255, 255)),
        (lambda x, y: abs(box(x, y, 42, 48, 22, 28, 4)) - 2.2, GREY),
        (lambda x, y: min(segment(x, y, 30, 34, 54, 34, 2), segment(x, y, 30, 44, 54, 44, 2),
                          segment(x, y, 30, 54, 46, 54, 2)), GREY),
        (lambda x, y: ring(x, y, 62, 62, 11, 3), ORANGE),
        (lambda x, y: segment(x, y, 70, 70, 80, 80, 4), ORANGE),
    ]))
    button_face("back_office", 96, icon([
        (lambda x, y: box(x, y, 30, 62, 7, 14, 2), TEAL),
        (lambda x, y: box(x, y, 48, 54, 7, 22, 2), BLUE),
        (lambda x, y: box(x, y, 66, 46, 7, 30, 2), GREEN),
        (lambda x, y: segment(x, y, 18, 77, 80, 77, 1.6), GREY),
    ]))
    button_face("switch_user", 32, icon([
        (lambda x, y: circle(x, y, 16, 11, 5), BLUE),
        (lambda x, y: box(x, y, 16, 24, 8, 5, 4), BLUE),
    ], 32))
    button_face("log_out", 32, icon([
        (lambda x, y: max(ring(x, y, 16, 17, 8, 1.8), -(y - 11 + abs(x - 16) * 0.2)), ORANGE),
        (lambda x, y: segment(x, y, 16, 6, 16, 15, 1.8), ORANGE),
    ], 32))
    button_face("item_add", 32, icon([
        (lambda x, y: min(box(x, y, 16, 16, 8, 2.2, 1), box(x, y, 16, 16, 2.2, 8, 1)), GREEN),
    ], 32))
    button_face("item_modify", 32, icon([
        (lambda x, y: segment(x, y, 10, 22, 21, 11, 2.6), BLUE),
        (lambda x, y: segment(x, y, 8, 24, 9, 23, 1.4), GREY),
    ], 32))
    button_face("item_delete", 32, icon([
        (lambda x, y: min(segment(x, y, 10, 10, 22, 22, 2.2), segment(x, y, 22, 10, 10, 22, 2.2)), ORANGE),
    ], 32))
    button_face("address", 24, icon([
        (lambda x, y: min(circle(x, y, 12, 10, 6), segment(x, y, 12, 12, 12, 20, 2.2)), TEAL),
        (lambda x, y: circle(x, y, 12, 10, 2.2), (255, 255, 255)),
    ], 24))
    button_face("start_visit", 24, icon([
        (lambda x, y: max(-(x - 8), (x - 8) * 0.55 + abs(y - 12) - 6.2), GREEN),
    ], 24, 7))
    button_face("refresh", 24, icon([
        (lambda x, y: max(ring(x, y, 12, 12, 6, 1.5), -(x - 12) - (y - 12) * 2.5), BLUE),
        (lambda x, y: max(-(y - 3.5), (y - 3.5) * 0.7 + abs(x - 11) - 3.5, x - 14.5), BLUE),
    ], 24, 7))

    button_face("print", 32, icon([
        (lambda x, y: box(x, y, 16, 10, 7, 4, 1), (255, 255, 255)),
        (lambda x, y: abs(box(x, y, 16, 10, 7, 4, 1)) - 1.0, GREY),
        (lambda x, y: box(x, y, 16, 18, 11, 5, 2.5), BLUE),
        (lambda x, y: box(x, y, 16, 23, 7, 4, 1), (255, 255, 255)),
        (lambda x, y: abs(box(x, y, 16, 23, 7, 4, 1)) - 1.0, GREY),
    ], 32))
    button_face("save_visit", 32, badge((92, 184, 140), [
        lambda x, y: segment(x, y, 9.5, 16.5, 14, 21, 1.8),
        lambda x, y: segment(x, y, 14, 21, 22.5, 11.5, 1.8),
    ], 32))


main()
