#!/usr/bin/python3
"""Makes the icon font "Pallora-16px" of Terrik.Pallforge.Controls from its SVG icons.

The glyph of each icon sits at the code point that the theme's icon table gives it; the table in
PalloraTheme.qml is read, so the two cannot disagree. Needs Debian's python3-fontforge, hence the
system interpreter:

    /usr/bin/python3 desktop/builder/tools/make_icon_font.py desktop/builder/controls
"""
import os
import re
import sys

import fontforge

FAMILY = "Pallora-16px"
ENTRY = re.compile(r'readonly property string (\w+): theme\.useIconFont \? "\\u([0-9a-f]{4})" : "images/([\w]+\.svg)"')


def icon_table(theme_path):
    with open(theme_path, encoding="utf-8") as theme:
        entries = ENTRY.findall(theme.read())
    glyphs = {}
    for _, code, svg in entries:
        glyphs.setdefault(int(code, 16), svg)
    return glyphs


def main():
    controls = sys.argv[1] if len(sys.argv) > 1 else "."
    # The same input gives the same file.
    os.environ.setdefault("SOURCE_DATE_EPOCH", "1700000000")

    font = fontforge.font()
    font.encoding = "UnicodeFull"
    font.em = 1024
    font.familyname = FAMILY
    font.fontname = FAMILY
    font.fullname = FAMILY
    font.weight = "Regular"
    font.copyright = "Pallora icons"

    for code, svg in sorted(icon_table(os.path.join(controls, "PalloraTheme.qml")).items()):
        glyph = font.createChar(code, "uni%04X" % code)
        # An SVG of 16 x 16 units fills the em square.
        glyph.importOutlines(os.path.join(controls, "images", svg))
        # Nested contours alternate between filled and holes, as the even-odd rule of the SVG files.
        glyph.correctDirection()
        glyph.width = 1024

    font.generate(os.path.join(controls, "fonts", "Pallora.ttf"))


if __name__ == "__main__":
    main()
