#!/usr/bin/env bash
# Makes the seed files of fuzz_locator_file with the sqlite3 program (page size 512, so they stay small).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/corpus/locator_file"
rm -f *.sqlite
table="PRAGMA page_size=512;
CREATE TABLE addresses(id INTEGER PRIMARY KEY, label TEXT NOT NULL, house TEXT, street TEXT, city TEXT,
  region TEXT, postal TEXT, country TEXT, category TEXT, x REAL NOT NULL, y REAL NOT NULL"
sqlite3 coast.sqlite "$table, route_x REAL, route_y REAL);
CREATE TABLE locator_info(key TEXT PRIMARY KEY, value TEXT);
INSERT INTO locator_info VALUES ('name', 'Coast'), ('srid', '4326');
INSERT INTO addresses VALUES (1, '12 Harbour Road', '12', 'Harbour Road', 'Westport', 'C', 'W1', 'GB', NULL,
  -9.52, 53.8, -9.5201, 53.8001),
  (2, 'Westport Museum', '1', 'Quay Lane', 'Westport', 'C', 'W1', 'GB', 'Museum', -9.53, 53.802, NULL, NULL);"
sqlite3 projected.sqlite "$table);
CREATE TABLE locator_info(key TEXT PRIMARY KEY, value TEXT);
INSERT INTO locator_info VALUES ('srid', '3857');
INSERT INTO addresses VALUES (1, 'Mill Street', NULL, 'Mill Street', NULL, NULL, NULL, 'IE', 'Mill', 1000, 2000),
  (2, 'Long Road', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'text', 5);"
