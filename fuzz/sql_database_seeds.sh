#!/usr/bin/env bash
# Makes the seed databases of fuzz_sql_database with the sqlite3 program (page size 512, so they stay small).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/corpus/sql_database"
rm -f types.db views.db trigger.db recursive.db empty.db notadb.db
mk() { sqlite3 "$1" "PRAGMA page_size=512; $2"; }
mk types.db "CREATE TABLE t (i INTEGER, r REAL, s TEXT, b BLOB, n);
  INSERT INTO t VALUES (4294967297, 3.14159265, 'it''s', x'6162006364', NULL),
    (-9223372036854775808, 1e308, '2020-01-02T03:04:05Z', x'', 1),
    (0, -0.0, '#80ff0000', x'ff', 'https://example.org/a b'), (2147483648, -2.7, '', zeroblob(3), 'FALSE');"
mk views.db "CREATE TABLE t (a, b); INSERT INTO t VALUES (21, 'x'), (NULL, x'00'), (1e21, '12abc');
  CREATE VIEW v AS SELECT echo(a) AS e, probe(b, a) AS p FROM t;
  CREATE VIEW w AS SELECT probe(a * 2, b || 'z') AS q, typeof(a) FROM t; CREATE INDEX ia ON t (a DESC);"
mk trigger.db "CREATE TABLE \"we\"\"ird name\" (\"col one\" INTEGER PRIMARY KEY, [x y] TEXT);
  INSERT INTO \"we\"\"ird name\" VALUES (1, 'h$(printf '\xc3\xa9')'); CREATE TABLE log (x);
  CREATE TRIGGER tr AFTER INSERT ON log BEGIN INSERT INTO log VALUES (echo(new.x)); END;"
mk recursive.db "CREATE TABLE t (a); INSERT INTO t VALUES (1);
  CREATE VIEW forever AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c;"
: > empty.db
printf 'SQLite format 3\0garbage' > notadb.db
