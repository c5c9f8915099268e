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
# The R-tree of the geometry column, as GeoPackage writers keep it, that spatial queries read first: one row
# that says where its point is, one far from it, one of an id no feature has.
sqlite3 rtree.gpkg "$schema
INSERT INTO gpkg_contents VALUES ('cities', 'features', 4326);
INSERT INTO gpkg_geometry_columns VALUES ('cities', 'geom', 'POINT', 4326, 0, 0);
CREATE TABLE cities (fid INTEGER PRIMARY KEY AUTOINCREMENT, geom POINT, name TEXT);
INSERT INTO cities (geom, name) VALUES ($(point "$p1"), 'A'), ($(point "$p2"), 'B');
CREATE VIRTUAL TABLE rtree_cities_geom USING rtree(id, minx, maxx, miny, maxy);
INSERT INTO rtree_cities_geom VALUES (1, 1, 1, 1, 1), (2, 50, 50, 50, 50), (7, 0, 2, 0, 2);"
# A package with a tile table beside its features, as GDAL writes rasters: the package lists it by name.
sqlite3 tiles.gpkg "$schema
INSERT INTO gpkg_contents VALUES ('cities', 'features', 4326), ('relief', 'tiles', 4326);
INSERT INTO gpkg_geometry_columns VALUES ('cities', 'geom', 'POINT', 4326, 0, 0);
CREATE TABLE cities (fid INTEGER PRIMARY KEY AUTOINCREMENT, geom POINT, name TEXT);
INSERT INTO cities (geom, name) VALUES ($(point "$p1"), 'A');
CREATE TABLE gpkg_tile_matrix_set (table_name TEXT PRIMARY KEY, srs_id INTEGER, min_x DOUBLE, min_y DOUBLE,
  max_x DOUBLE, max_y DOUBLE);
INSERT INTO gpkg_tile_matrix_set VALUES ('relief', 4326, 0, 0, 8, 8);
CREATE TABLE gpkg_tile_matrix (table_name TEXT, zoom_level INTEGER, matrix_width INTEGER, matrix_height INTEGER,
  tile_width INTEGER, tile_height INTEGER, pixel_x_size DOUBLE, pixel_y_size DOUBLE);
INSERT INTO gpkg_tile_matrix VALUES ('relief', 0, 1, 1, 8, 8, 1, 1);
CREATE TABLE relief (id INTEGER PRIMARY KEY, zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, tile_data BLOB);
INSERT INTO relief VALUES (1, 0, 0, 0, x'89504e470d0a1a0a');"
# Files that ask for endless work: 300 rows joined with themselves five times over, in a gpkg_contents view
# and in an AFTER INSERT trigger of the feature table (the target adds a feature).
numbers="CREATE TABLE numbers (n INTEGER);
WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 300) INSERT INTO numbers SELECT i FROM c;"
join="FROM numbers a, numbers b, numbers c, numbers d, numbers e WHERE a.n + b.n + c.n + d.n + e.n < 0"
sqlite3 contents-view.gpkg "${schema/CREATE TABLE gpkg_contents/CREATE TABLE contents_rows}
$numbers
INSERT INTO contents_rows VALUES ('cities', 'features', 4326);
CREATE VIEW gpkg_contents AS SELECT * FROM contents_rows UNION ALL SELECT a.n, 'features', 4326 $join;
INSERT INTO gpkg_geometry_columns VALUES ('cities', 'geom', 'POINT', 4326, 0, 0);
CREATE TABLE cities (fid INTEGER PRIMARY KEY AUTOINCREMENT, geom POINT, name TEXT);"
sqlite3 insert-trigger.gpkg "$schema
$numbers
INSERT INTO gpkg_contents VALUES ('cities', 'features', 4326);
INSERT INTO gpkg_geometry_columns VALUES ('cities', 'geom', 'POINT', 4326, 0, 0);
CREATE TABLE cities (fid INTEGER PRIMARY KEY AUTOINCREMENT, geom POINT, name TEXT);
INSERT INTO cities (geom, name) VALUES ($(point "$p1"), 'A');
CREATE TRIGGER cities_added AFTER INSERT ON cities BEGIN INSERT INTO numbers SELECT a.n $join; END;"
