#!/usr/bin/env bash
# Makes the seed files of fuzz_network_file with the sqlite3 program (page size 512, so they stay small).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/corpus/network_file"
rm -f *.sqlite
tables="PRAGMA page_size=512;
CREATE TABLE qgv_network_datasets(name TEXT PRIMARY KEY, alias TEXT, srid INTEGER, default_travel_mode TEXT);
CREATE TABLE qgv_network_nodes(network TEXT, id INTEGER, x REAL, y REAL, PRIMARY KEY(network, id));
CREATE TABLE qgv_network_edges(network TEXT, id INTEGER, source TEXT NOT NULL DEFAULT 'Streets', name TEXT,
  from_node INTEGER, to_node INTEGER, oneway INTEGER NOT NULL DEFAULT 0, length REAL, minutes REAL,
  geometry BLOB, PRIMARY KEY(network, id));"
# Planar, with lengths and minutes given and a one-way street.
sqlite3 square.sqlite "$tables
INSERT INTO qgv_network_datasets VALUES ('Square', NULL, 3857, NULL);
INSERT INTO qgv_network_nodes VALUES ('Square', 1, 0, 0), ('Square', 2, 100, 0), ('Square', 3, 100, 100),
  ('Square', 4, 0, 100);
INSERT INTO qgv_network_edges(network, id, name, from_node, to_node, oneway, length, minutes) VALUES
  ('Square', 1, 'South Street', 1, 2, 0, 100, 1.5), ('Square', 2, 'East Avenue', 2, 3, 1, 100, 1),
  ('Square', 3, 'North Street', 3, 4, 0, 100, 2), ('Square', 4, 'West Avenue', 4, 1, -1, 100, 1);"
# Geographic, lengths from the geometry, with attribute and travel mode rows.
sqlite3 geographic.sqlite "$tables
CREATE TABLE qgv_network_attributes(network, name, usage, unit, column_name);
CREATE TABLE qgv_network_travel_modes(network, name, type, description, impedance, time_attribute,
  distance_attribute, restrictions, uturn_policy, use_hierarchy);
INSERT INTO qgv_network_datasets VALUES ('Lanes', 'Lanes', NULL, 'Walking');
INSERT INTO qgv_network_attributes VALUES ('Lanes', 'Length', 'cost', 8, 'length'),
  ('Lanes', 'Minutes', 'cost', 13, 'minutes'), ('Lanes', 'Oneway', 'restriction', 0, 'oneway');
INSERT INTO qgv_network_travel_modes VALUES ('Lanes', 'Walking', 'WALK', 'On foot', 'Length', 'Minutes',
  'Length', '', 1, 0);
INSERT INTO qgv_network_nodes VALUES ('Lanes', 1, -9.52, 53.8), ('Lanes', 2, -9.521, 53.801),
  ('Lanes', 3, -9.515, 53.799);
INSERT INTO qgv_network_edges(network, id, name, from_node, to_node) VALUES ('Lanes', 1, 'Quay Lane', 1, 2),
  ('Lanes', 2, 'Mill Street', 2, 3), ('Lanes', 3, NULL, 3, 1);"
