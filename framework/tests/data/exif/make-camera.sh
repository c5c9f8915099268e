#!/bin/sh
# Makes camera.jpg, the committed camera-like fixture: big-endian EXIF as exiftool writes it, with
# camera, exposure and GPS tags, a maker-specific IFD0 tag and a 160x120 IFD1 thumbnail.
# Run once from this folder; needs ImageMagick and exiftool.
set -eu
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert-im6.q16 -size 320x240 gradient:navy-orange -quality 85 "$tmp/camera.jpg"
convert-im6.q16 -size 160x120 gradient:red-blue -quality 75 "$tmp/thumb.jpg"
exiftool -q -overwrite_original \
    "-ThumbnailImage<=$tmp/thumb.jpg" \
    -Make=Pallcam -Model=PC-1 -Software=Pallfirm -Orientation#=1 -ProcessingSoftware=Pallproc \
    -XResolution=72 -YResolution=72 -ResolutionUnit=inches \
    -DateTimeOriginal="2024:03:01 10:20:30" -ExposureTime=1/125 -FNumber=2.8 -ISO=200 \
    -ExposureCompensation=-0.7 -FocalLength=35 \
    -GPSLatitude=33.8568 -GPSLatitudeRef=S -GPSLongitude=151.2153 -GPSLongitudeRef=E \
    -GPSAltitude=12.5 -GPSAltitudeRef#=1 \
    "$tmp/camera.jpg"
cp "$tmp/camera.jpg" camera.jpg
