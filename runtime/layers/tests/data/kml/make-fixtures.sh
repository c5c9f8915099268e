#!/bin/sh
# Makes the KML fixtures of the KML tests from places.geojson with GDAL's LIBKML driver and zip.
set -e
cd "$(dirname "$0")"
rm -f places.kml places.kmz
ogr2ogr -f LIBKML places.kml places.geojson -nln places -lco FOLDER=YES
mkdir -p kmz.tmp && cp places.kml kmz.tmp/doc.kml
(cd kmz.tmp && zip -q -X ../places.kmz doc.kml)
rm -rf kmz.tmp
