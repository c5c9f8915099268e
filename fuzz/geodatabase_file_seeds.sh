#!/usr/bin/env bash
# Makes the seed files of fuzz_geodatabase_file with the sqlite3 program (page size 512, so they stay small):
# geodatabases in the Terrik store layout with their qgv_geodatabase row and network datasets.
set -euo pipefail
mkdir -p "$(dirname "${BASH_SOURCE[0]}")/corpus/geodatabase_file"
cd "$(dirname "${BASH_SOURCE[0]}")/corpus/geodatabase_file"
rm -f *.geodatabase
schema="PRAGMA page_size=512;
CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT, srs_id INTEGER PRIMARY KEY, organization TEXT,
  organization_coordsys_id INTEGER, definition TEXT, description TEXT);
INSERT INTO gpkg_spatial_ref_sys VALUES ('WGS 84', 4326, 'EPSG', 4326, 'GEOGCS[\"WGS 84\"]', NULL);
CREATE TABLE gpkg_contents (table_name TEXT PRIMARY KEY, data_type TEXT, identifier TEXT, srs_id INTEGER);
CREATE TABLE gpkg_geometry_columns (table_name TEXT, column_name TEXT, geometry_type_name TEXT, srs_id INTEGER,
  z TINYINT, m TINYINT);
CREATE TABLE qgv_layers(table_name TEXT PRIMARY KEY, service_layer_id INTEGER, object_id_field TEXT,
  global_id_field TEXT, type_id_field TEXT, subtype_field TEXT, has_attachments INTEGER, description TEXT);
CREATE TABLE qgv_relationships(id INTEGER, name TEXT, origin_table TEXT, destination_table TEXT, origin_key TEXT,
  destination_key TEXT, cardinality TEXT, composite INTEGER);
CREATE TABLE qgv_attachments(table_name TEXT, feature_id INTEGER, attachment_id INTEGER, name TEXT,
  content_type TEXT, data BLOB);
CREATE TABLE qgv_edits(table_name TEXT, feature_id INTEGER, operation TEXT, edit_time TEXT);
CREATE TABLE qgv_geodatabase (service_url TEXT, sync_model INTEGER, sync_enabled INTEGER, sync_id TEXT,
  generate_extent TEXT);"
p1="X'4750000100000000e61000000101000000000000000000f03f000000000000f03f'"
sqlite3 city.geodatabase "$schema
INSERT INTO qgv_geodatabase VALUES ('http://127.0.0.1:1/FeatureServer', 2, 1,
  '{6f1c5a52-8a7e-4a5e-9d1b-2f0e6b7c9a11}',
  '{\"type\":\"envelope\",\"xMin\":1,\"yMin\":2,\"xMax\":3,\"yMax\":4,\"spatialReference\":{\"wkid\":4326}}');
INSERT INTO gpkg_contents VALUES ('zones', 'features', 'zones', 4326), ('parcels', 'features', 'parcels', -1);
INSERT INTO gpkg_geometry_columns VALUES ('zones', 'shape', 'POINT', 4326, 0, 0);
CREATE TABLE zones (objectid INTEGER PRIMARY KEY, shape BLOB, zone_id INTEGER, label TEXT, globalid TEXT);
INSERT INTO zones VALUES (1, $p1, 10, 'Residential', '{11111111-2222-3333-4444-555555555555}'),
  (2, NULL, 20, 'Commercial', NULL);
CREATE TABLE parcels (objectid INTEGER PRIMARY KEY, zone_id INTEGER, name TEXT);
INSERT INTO parcels VALUES (1, 10, 'North'), (2, 20, 'South');
INSERT INTO qgv_layers VALUES ('zones', 1, 'objectid', 'globalid', '', '', 1,
  '{\"fields\":[{\"name\":\"label\",\"type\":\"esriFieldTypeString\",\"alias\":\"Label\"}]}');
INSERT INTO qgv_layers VALUES ('parcels', 0, 'objectid', '', '', '', 0, '');
INSERT INTO qgv_relationships VALUES (4, 'zone parcels', 'zones', 'parcels', 'zone_id', 'zone_id', 'oneToMany', 1);
INSERT INTO qgv_attachments VALUES ('zones', 1, 3, 'plan.txt', 'text/plain', CAST('plan' AS BLOB));
INSERT INTO qgv_edits VALUES ('parcels', 2, 'update', '2026-01-02T03:04:05.000Z');
CREATE TABLE qgv_network_datasets (name TEXT, alias TEXT);
INSERT INTO qgv_network_datasets VALUES ('streets_nd', 'Streets');"
sqlite3 bare.geodatabase "$schema
INSERT INTO qgv_geodatabase VALUES (NULL, NULL, NULL, NULL, NULL);"
