#!/usr/bin/python3
"""Draws the pictures of Terrik.Pallforge.Private: the upload and download indicators of the app cards,
the tiled hexagon background of the older tool window and the default user picture. Needs Debian's
python3-pil:

    /usr/bin/python3 desktop/builder/tools/make_private_images.py desktop/builder/private/images
"""
import math
import os
import sys

from PIL import Image, ImageDraw

SCALE = 4  # drawn large, then reduced, for smooth edges


def save(image, size, path):
    image.resize(size, Image.LANCZOS).save(path, optimize=True)


def indicator(path, colour, up):
    side = 64 * SCALE
    u = SCALE
    image = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((2 * u, 2 * u, 62 * u, 62 * u), fill=colour)
    if up:
        arrow = [(32, 14), (50, 34), (39, 34), (39, 50), (25, 50), (25, 34), (14, 34)]
    else:
        arrow = [(32, 50), (50, 30), (39, 30), (39, 14), (25, 14), (25, 30), (14, 30)]
    draw.polygon([(x * u, y * u) for x, y in arrow], fill=(255, 255, 255, 255))
    save(image, (64, 64), path)


def hexagon_banner(path):
    # One tile of a honeycomb in a faint grey line, transparent between the lines.
    r = 20 * SCALE
    w = int(3 * r)
    h = int(round(2 * r * math.sin(math.pi / 3)))
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)

    def hexagon(cx, cy):
        return [(cx + r * math.cos(math.pi / 3 * k), cy + r * math.sin(math.pi / 3 * k)) for k in range(7)]

    for cx, cy in ((0, 0), (0, h), (w, 0), (w, h), (1.5 * r, h / 2)):
        draw.line(hexagon(cx, cy), fill=(255, 255, 255, 255), width=2 * SCALE)
    save(image, (w // SCALE, h // SCALE), path)


def no_user(path):
    side = 128 * SCALE
    image = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((0, 0, side - 1, side - 1), fill=(189, 189, 189, 255))
    u = side / 128
    draw.ellipse((44 * u, 22 * u, 84 * u, 62 * u), fill=(250, 250, 250, 255))
    draw.pieslice((22 * u, 70 * u, 106 * u, 154 * u), 180, 360, fill=(250, 250, 250, 255))
    mask = Image.new("L", (side, side), 0)
    ImageDraw.Draw(mask).ellipse((0, 0, side - 1, side - 1), fill=255)
    image.putalpha(mask)
    save(image, (128, 128), path)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    indicator(os.path.join(folder, "uploadIndicator.png"), (233, 141, 50, 255), True)
    indicator(os.path.join(folder, "downloadIndicator.png"), (0, 122, 194, 255), False)
    hexagon_banner(os.path.join(folder, "hexagonBannerWhite.png"))
    no_user(os.path.join(folder, "no_user.png"))


if __name__ == "__main__":
    main()
