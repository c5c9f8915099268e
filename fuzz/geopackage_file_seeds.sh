#!/usr/bin/env bash
# Makes the seed files of fuzz_geopackage_file with the sqlite3 program (page size 512, so they stay small).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/corpus/geopackage_file"
rm -f *.gpkg
point() { printf "X'4750000100000000%s'" "$1"; }
schema="PRAGMA page_size=512;
CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT, srs_id INTEGER PRIMARY KEY, organization TEXT,
  organization_coordsys_id INTEGER, definition TEXT, description TEXT);
INSERT INTO gpkg_spatial_ref_sys VALUES ('WGS 84', 4326, 'EPSG', 4326, 'GEOGCS[\"WGS 84\"]', NULL),
  ('local', 99, 'NONE', 0, 'LOCAL_CS[\"x\"]', NULL);
CREATE TABLE gpkg_contents (table_name TEXT PRIMARY KEY, data_type TEXT, srs_id INTEGER);
CREATE TABLE gpkg_geometry_columns (table_name TEXT, column_name TEXT, geometry_type_name TEXT, srs_id INTEGER,
  z TINYINT, m TINYINT);"
# Little-endian points: header, srs 4326 (e6100000), WKB point.
p1="e6100000""0101000000""000000000000f03f""000000000000f03f"
p2="e6100000""0101000000""0000000000000040""0000000000000840"
sqlite3 points.gpkg "$schema
INSERT INTO gpkg_contents VALUES ('cities', 'features', 4326);
INSERT INTO gpkg_geometry_columns VALUES ('cities', 'geom', 'POINT', 4326, 0, 0);
CREATE TABLE cities (fid INTEGER PRIMARY KEY AUTOINCREMENT, geom POINT, name TEXT, pop INTEGER, born DATE, r REAL, b BLOB);
INSERT INTO cities (geom, name, pop, born, r, b) VALUES ($(point "$p1"), 'A', 5, '2020-01-02', 1.5, x'00'),
  ($(point "$p2"), 'B', 20, 'not a date', NULL, NULL), (NULL, NULL, NULL, NULL, NULL, NULL);"
sqlite3 counted.gpkg "$schema
INSERT INTO gpkg_contents VALUES ('cities', 'features', 99);
INSERT INTO gpkg_geometry_columns VALUES ('cities', 'shape', 'GEOMETRY', 99, 1, 2);
CREATE TABLE gpkg_ogr_contents (table_name TEXT PRIMARY KEY, feature_count INTEGER);
INSERT INTO gpkg_ogr_contents VALUES ('cities', 9007199254740993);
CREATE TABLE cities (id INTEGER PRIMARY KEY, shape BLOB, \"we\"\"ird\" TEXT);
INSERT INTO cities VALUES (1, x'4750000100000000', 'x'), (2, x'00', 'y');"
