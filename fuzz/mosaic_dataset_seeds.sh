#!/usr/bin/env bash
# Makes the seed files of fuzz_mosaic_dataset with the sqlite3 program (page size 512, so they stay small).
# The rows name tile.asc, the grid the target writes beside the file.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/corpus/mosaic_dataset"
rm -f *.sqlite
schema="PRAGMA page_size=512;
CREATE TABLE qelvo_mosaic_datasets (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  srs_wkid INTEGER NOT NULL DEFAULT 0, srs_wkt TEXT NOT NULL DEFAULT '');
CREATE TABLE qelvo_mosaic_rasters (id INTEGER PRIMARY KEY AUTOINCREMENT, dataset_id INTEGER NOT NULL
  REFERENCES qelvo_mosaic_datasets(id) ON DELETE CASCADE, path TEXT NOT NULL, min_x REAL NOT NULL,
  min_y REAL NOT NULL, max_x REAL NOT NULL, max_y REAL NOT NULL, cell_x REAL NOT NULL, cell_y REAL NOT NULL,
  bands INTEGER NOT NULL);"
sqlite3 one.sqlite "$schema
INSERT INTO qelvo_mosaic_datasets (name, srs_wkid) VALUES ('tiles', 4326), ('empty', 0);
INSERT INTO qelvo_mosaic_rasters (dataset_id, path, min_x, min_y, max_x, max_y, cell_x, cell_y, bands)
  VALUES (1, 'tile.asc', 10, 40, 13, 42, 1, 1, 1), (1, 'tile.asc', 10, 40, 13, 42, 1, 1, 1);"
sqlite3 elsewhere.sqlite "$schema
INSERT INTO qelvo_mosaic_datasets (name) VALUES ('a');
INSERT INTO qelvo_mosaic_rasters (dataset_id, path, min_x, min_y, max_x, max_y, cell_x, cell_y, bands)
  VALUES (1, '../nowhere.tif', 0, 0, 1, 1, 1, 1, 1), (1, '/vsimem/x', 0, 0, 1, 1, 1, 1, 1);"
sqlite3 nodatasets.sqlite "PRAGMA page_size=512; CREATE TABLE t (a);"
