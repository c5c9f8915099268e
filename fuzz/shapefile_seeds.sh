#!/usr/bin/env bash
# Makes the seeds of fuzz_shapefile with shapelib's tools: each seed is a shapefile's .shp, .shx, .dbf,
# .prj and .shp.xml joined by "@@PART@@"; the "finished" seed adds the journal of an edit whose renames were
# all done.
set -euo pipefail
corpus="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/corpus/shapefile"
mkdir -p "$corpus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# shapelib's tools loop on some argument lists: never wait long for one.
shpcreate() { timeout 10 /usr/bin/shpcreate "$@"; }
shpadd() { timeout 10 /usr/bin/shpadd "$@"; }
dbfcreate() { timeout 10 /usr/bin/dbfcreate "$@"; }
dbfadd() { timeout 10 /usr/bin/dbfadd "$@"; }
prj='GEOGCS["GCS_WGS_1984",DATUM["D_WGS_1984",SPHEROID["WGS_1984",6378137.0,298.257223563]],PRIMEM["Greenwich",0.0],UNIT["Degree",0.0174532925199433]]'
xml='<gmd:MD_Metadata xmlns:gmd="http://www.isotc211.org/2005/gmd" xmlns:gco="http://www.isotc211.org/2005/gco"><gmd:abstract><gco:CharacterString>a</gco:CharacterString></gmd:abstract><gmd:keyword><gco:CharacterString>k</gco:CharacterString></gmd:keyword><gmd:MD_BrowseGraphic><gmd:fileName><gco:CharacterString>t.png</gco:CharacterString></gmd:fileName></gmd:MD_BrowseGraphic></gmd:MD_Metadata>'
seed() {
    { cat "$1.shp"; printf '@@PART@@'; cat "$1.shx"; printf '@@PART@@'; cat "$1.dbf"; printf '@@PART@@%s@@PART@@%s' "$prj" "$xml"; } > "$corpus/$1.seed"
}
shpcreate points point
dbfcreate points -s name 8 -n pop 6 0 -n area 10 2
shpadd points 1 2; dbfadd points one 5 1.5
shpadd points 3 4; dbfadd points two "" 2.25
seed points
{ cat "$corpus/points.seed"; printf '@@PART@@shapefile replace 1\n.fuzzed-edit-0123456789ab.shp\tfuzzed.shp\t%s\n' \
    "$(stat -c %s points.shp)"; } > "$corpus/finished.seed"
shpcreate lines arc
dbfcreate lines -s name 8
shpadd lines 0 0 1 1 2 0 + 5 5 6 6; dbfadd lines l1
seed lines
shpcreate areas polygon
dbfcreate areas -n id 4 0
shpadd areas 0 0 0 10 10 10 10 0 0 0 + 2 2 4 2 4 4 2 4 2 2; dbfadd areas 7
seed areas
shpcreate heights pointz
dbfcreate heights -n h 8 3
shpadd heights 1 1 5 0; dbfadd heights 5.5
seed heights
