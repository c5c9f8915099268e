#!/usr/bin/env python3
"""Draws the app template's images: icons, launch and splash images, store tiles, installer artwork.

Every image is the same simple drawing (a rounded tile with a white triangle) at the names and sizes the
platforms ask for, so a built app shows something of its own until the app supplies its images.

    make_template_images.py TEMPLATE_FOLDER
"""
import json
import os
import sys

from PIL import Image, ImageDraw

BLUE = (0, 121, 193, 255)
WHITE = (255, 255, 255, 255)


def icon(size):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    radius = max(1, size // 6)
    draw.rounded_rectangle([0, 0, size - 1, size - 1], radius=radius, fill=BLUE)
    m = size / 4
    draw.polygon([(m, size - m), (size / 2, m), (size - m, size - m)], fill=WHITE)
    return image


def picture(width, height, background=WHITE):
    image = Image.new("RGBA", (width, height), background)
    side = max(1, min(width, height) // 3)
    tile = icon(side)
    image.paste(tile, ((width - side) // 2, (height - side) // 2), tile)
    return image


def save(root, path, image):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    if path.endswith(".ico"):
        image.save(full, sizes=[(16, 16), (24, 24), (32, 32), (48, 48), (64, 64), (128, 128), (256, 256)])
    elif path.endswith(".icns"):
        image.save(full)
    else:
        image.save(full, optimize=True)


def write_json(root, path, data):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def main():
    root = sys.argv[1]
    big = icon(1024)
    save(root, "Resources/AppIcon.png", icon(512))
    save(root, "Win/AppIcon.ico", icon(256))
    save(root, "Mac/AppIcon.icns", big)

    save(root, "Installer/config/logo.png", icon(64))
    save(root, "Installer/config/watermark.png", picture(164, 314))
    save(root, "Installer/config/background.png", picture(600, 400))
    save(root, "Installer/config/icon.png", icon(256))
    save(root, "Installer/config/Install.png", icon(256))
    save(root, "Installer/config/icon.ico", icon(256))
    save(root, "Installer/config/icon.icns", big)
    save(root, "Installer/config/Install.icns", big)

    densities = {"ldpi": 0.75, "mdpi": 1, "hdpi": 1.5, "xhdpi": 2, "xxhdpi": 3, "xxxhdpi": 4}
    for name, scale in densities.items():
        save(root, f"Android/res/drawable-{name}/icon.png", icon(int(48 * scale)))
        save(root, f"Android/res/drawable-{name}/splash.png", picture(int(320 * scale), int(480 * scale)))
        save(root, f"Android/res/drawable-{name}/ic_fp_40px.png", icon(int(40 * scale)))
        save(root, f"Android/res/drawable-{name}/ic_fingerprint_success.png", icon(int(40 * scale)))
        save(root, f"Android/res/drawable-{name}/ic_fingerprint_error.png", icon(int(40 * scale)))

    # iOS asset catalogue.
    icons = []
    for points, scales, idiom in [(20, (2, 3), "iphone"), (29, (2, 3), "iphone"), (40, (2, 3), "iphone"),
                                  (60, (2, 3), "iphone"), (20, (1, 2), "ipad"), (29, (1, 2), "ipad"),
                                  (40, (1, 2), "ipad"), (76, (1, 2), "ipad"), (83.5, (2,), "ipad"),
                                  (1024, (1,), "ios-marketing")]:
        for scale in scales:
            pixels = int(points * scale)
            name = f"AppIcon-{pixels}.png"
            save(root, f"iOS/Images.xcassets/AppIcon.appiconset/{name}", icon(pixels).convert("RGB"))
            size = f"{points:g}x{points:g}"
            icons.append({"size": size, "idiom": idiom, "filename": name, "scale": f"{scale}x"})
    write_json(root, "iOS/Images.xcassets/AppIcon.appiconset/Contents.json",
               {"images": icons, "info": {"version": 1, "author": "xcode"}})
    launch = []
    for width, height, idiom, scale, subtype in [(640, 960, "iphone", 2, None), (640, 1136, "iphone", 2, "retina4"),
                                                 (750, 1334, "iphone", 2, "667h"),
                                                 (1242, 2208, "iphone", 3, "736h"),
                                                 (1125, 2436, "iphone", 3, "2436h"), (768, 1024, "ipad", 1, None),
                                                 (1536, 2048, "ipad", 2, None)]:
        for orientation in ("portrait", "landscape"):
            if orientation == "landscape" and idiom == "iphone" and subtype not in ("736h", "2436h"):
                continue
            w, h = (width, height) if orientation == "portrait" else (height, width)
            name = f"LaunchImage-{w}x{h}.png"
            save(root, f"iOS/Images.xcassets/LaunchImage.launchimage/{name}", picture(w, h).convert("RGB"))
            entry = {"orientation": orientation, "idiom": idiom, "extent": "full-screen",
                     "minimum-system-version": "8.0", "filename": name, "scale": f"{scale}x"}
            if subtype:
                entry["subtype"] = subtype
            launch.append(entry)
    write_json(root, "iOS/Images.xcassets/LaunchImage.launchimage/Contents.json",
               {"images": launch, "info": {"version": 1, "author": "xcode"}})
    save(root, "iOS/Images.xcassets/Safari.imageset/Safari.png", icon(64))
    write_json(root, "iOS/Images.xcassets/Safari.imageset/Contents.json",
               {"images": [{"idiom": "universal", "filename": "Safari.png", "scale": "1x"}],
                "info": {"version": 1, "author": "xcode"}})
    write_json(root, "iOS/Images.xcassets/Contents.json", {"info": {"version": 1, "author": "xcode"}})

    # Store tiles in their scales, and the small logo's target sizes.
    tiles = {"StoreLogo": (50, 50), "Square44x44Logo": (44, 44), "Square150x150Logo": (150, 150),
             "Wide310x150Logo": (310, 150), "Square310x310Logo": (310, 310), "SplashScreen": (620, 300)}
    for name, (width, height) in tiles.items():
        for scale in (100, 125, 150, 200, 400):
            suffix = "" if scale == 100 else f".scale-{scale}"
            w, h = width * scale // 100, height * scale // 100
            image = icon(w) if w == h else picture(w, h, BLUE)
            save(root, f"WinRT/assets/{name}{suffix}.png", image)
    for target in (16, 24, 32, 48, 256):
        save(root, f"WinRT/assets/Square44x44Logo.targetsize-{target}.png", icon(target))


if __name__ == "__main__":
    main()
