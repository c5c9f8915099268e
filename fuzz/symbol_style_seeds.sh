#!/usr/bin/env bash
# Makes the seed files of fuzz_symbol_style with the sqlite3 program (page size 512, so they stay small).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/corpus/symbol_style"
rm -f *.sqlite
symbols="PRAGMA page_size=512;
CREATE TABLE symbols(key TEXT PRIMARY KEY, name TEXT, category TEXT, symbol_class TEXT, tags TEXT, json TEXT);
INSERT INTO symbols VALUES
 ('road-major', 'Major Road', 'Transport', 'line', 'road;Highway',
  '{\"type\":\"simpleLineSymbol\",\"color\":\"#ffff0000\",\"width\":3,\"style\":5}'),
 ('pin', 'Pin', 'Markers', 'point', 'place',
  '{\"type\":\"simpleMarkerSymbol\",\"color\":\"#ff0000ff\",\"size\":12,\"style\":0}'),
 ('layered', 'Layered', 'Markers', 'point', 'a;b',
  '{\"type\":\"compositeSymbol\",\"symbols\":[{\"type\":\"simpleMarkerSymbol\",\"size\":4}]}'),
 ('broken', NULL, NULL, NULL, NULL, 'not json');"
sqlite3 plain.sqlite "$symbols"
sqlite3 dictionary.sqlite "$symbols
CREATE TABLE dictionary(name TEXT PRIMARY KEY, value TEXT);
INSERT INTO dictionary VALUES ('specificationType', 'seed'), ('textFields', 'label;note'),
 ('configuration', '{\"model\":\"ORDERED\",\"n\":5}');
CREATE TABLE rules(position INTEGER PRIMARY KEY, field TEXT, value TEXT, key TEXT);
INSERT INTO rules VALUES (1, 'kind', 'pin', 'pin'), (2, 'ring', '1', 'layered'), (3, 'kind', 'road', 'road-major');"
