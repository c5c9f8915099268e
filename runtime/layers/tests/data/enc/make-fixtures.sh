#!/bin/sh
# Makes the ENC fixtures (two S-57 cells and their CATALOG.031, and a cell for the display settings) with
# Debian's own python3, which sees
# python3-gdal; a python3 that a version manager puts first on PATH does not.
set -e
cd "$(dirname "$0")"
rm -rf ENC_ROOT display
/usr/bin/python3 make_enc.py .
