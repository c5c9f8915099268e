#!/bin/sh
# Seeds of the shapefile_qix target: .qix files that MapServer's shptree writes for small point and line
# shapefiles made with shapelib's tools. Run from the repository's root: sh fuzz/shapefile_qix_seeds.sh
set -e
out=fuzz/corpus/shapefile_qix
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
shpcreate "$work/points" point
dbfcreate "$work/points" -n id 5 0
for i in 1 2 3 4 5 6 7 8 9 10 11 12; do
    shpadd "$work/points" "$i" "$((i * 2))"
    dbfadd "$work/points" "$i"
done
shptree "$work/points.shp"
cp "$work/points.qix" "$out/points.qix"
shpcreate "$work/lines" arc
dbfcreate "$work/lines" -n id 5 0
shpadd "$work/lines" 0 0 10 10 + 20 0 30 5
shpadd "$work/lines" -5 -5 -1 -2
shpadd "$work/lines" 100 100 200 150
for i in 1 2 3; do dbfadd "$work/lines" "$i"; done
shptree "$work/lines.shp" 3 NM
cp "$work/lines.qix" "$out/lines.qix"
