#!/usr/bin/python3
"""Draws the theme's pictures of Terrik.Pallforge.Controls: the default user picture and the empty
gallery and empty search pictures in their dark and light variants. Needs Debian's python3-pil:

    /usr/bin/python3 desktop/builder/tools/make_theme_images.py desktop/builder/controls/images
"""
import os
import sys

from PIL import Image, ImageDraw

SCALE = 4  # drawn large, then reduced, for smooth edges


def save(image, size, path):
    image.resize(size, Image.LANCZOS).save(path, optimize=True)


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


def no_apps(path, line, fill):
    w, h = 240 * SCALE, 160 * SCALE
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    u = SCALE
    for row in range(2):
        for col in range(3):
            x, y = (20 + col * 72) * u, (16 + row * 72) * u
            draw.rounded_rectangle((x, y, x + 56 * u, y + 56 * u), radius=6 * u, outline=line, width=3 * u,
                                   fill=fill)
            draw.rectangle((x + 10 * u, y + 40 * u, x + 46 * u, y + 44 * u), fill=line)
    save(image, (240, 160), path)


def no_search_results(path, line):
    w, h = 160 * SCALE, 160 * SCALE
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    u = SCALE
    draw.ellipse((24 * u, 24 * u, 104 * u, 104 * u), outline=line, width=8 * u)
    draw.line((96 * u, 96 * u, 136 * u, 136 * u), fill=line, width=14 * u)
    draw.line((48 * u, 48 * u, 80 * u, 80 * u), fill=line, width=6 * u)
    draw.line((80 * u, 48 * u, 48 * u, 80 * u), fill=line, width=6 * u)
    save(image, (160, 160), path)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    no_user(os.path.join(out, "no_user.png"))
    no_apps(os.path.join(out, "no_apps_dark.png"), (92, 92, 92, 255), (51, 51, 51, 255))
    no_apps(os.path.join(out, "no_apps_light.png"), (189, 189, 189, 255), (255, 255, 255, 255))
    no_search_results(os.path.join(out, "no_search_results_dark.png"), (92, 92, 92, 255))
    no_search_results(os.path.join(out, "no_search_results_light.png"), (189, 189, 189, 255))


if __name__ == "__main__":
    main()
