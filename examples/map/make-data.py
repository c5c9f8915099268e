#!/usr/bin/env python3
"""Writes data.gpkg beside this script: points, lines and polygons of a small made-up island, in Web
Mercator, as GeoPackage feature tables. Run it again to make the file anew: python3 make-data.py"""
import os
import sqlite3
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def blob(wkb):
    # GeoPackage header: magic, version 0, flags 0 (big endian, no envelope), srs 3857.
    return b"GP\x00\x00" + struct.pack(">i", 3857) + wkb


def point(x, y):
    return blob(struct.pack(">bIdd", 0, 1, x, y))


def line(points):
    return blob(struct.pack(">bII", 0, 2, len(points)) + b"".join(struct.pack(">dd", *p) for p in points))


def polygon(ring):
    ring = ring + [ring[0]]
    return blob(struct.pack(">bIII", 0, 3, 1, len(ring)) + b"".join(struct.pack(">dd", *p) for p in ring))


def main():
    path = os.path.join(HERE, "data.gpkg")
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.executescript("""
        CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT NOT NULL, srs_id INTEGER PRIMARY KEY,
            organization TEXT NOT NULL, organization_coordsys_id INTEGER NOT NULL, definition TEXT NOT NULL,
            description TEXT);
        INSERT INTO gpkg_spatial_ref_sys VALUES ('WGS 84 / Pseudo-Mercator', 3857, 'EPSG', 3857, 'undefined', NULL);
        CREATE TABLE gpkg_contents (table_name TEXT PRIMARY KEY, data_type TEXT NOT NULL, identifier TEXT,
            description TEXT DEFAULT '', last_change DATETIME, min_x DOUBLE, min_y DOUBLE, max_x DOUBLE,
            max_y DOUBLE, srs_id INTEGER);
        CREATE TABLE gpkg_geometry_columns (table_name TEXT NOT NULL, column_name TEXT NOT NULL,
            geometry_type_name TEXT NOT NULL, srs_id INTEGER NOT NULL, z TINYINT NOT NULL, m TINYINT NOT NULL);
    """)
    tables = {
        "land": ("POLYGON", [("Island", polygon([(-60000, -40000), (50000, -50000), (70000, 20000),
                                                 (10000, 60000), (-50000, 40000)])),
                             ("Lake", polygon([(-10000, 0), (10000, -5000), (15000, 12000), (-5000, 15000)]))]),
        "roads": ("LINESTRING", [("Coast road", line([(-50000, -30000), (40000, -38000), (58000, 15000)])),
                                 ("Hill path", line([(-40000, 30000), (0, 25000), (8000, 50000)]))]),
        "places": ("POINT", [("Harbour", point(45000, -40000)), ("Village", point(-35000, 10000)),
                             ("Summit", point(5000, 45000))]),
    }
    for name, (kind, rows) in tables.items():
        db.execute("INSERT INTO gpkg_contents (table_name, data_type, identifier, srs_id) VALUES (?, 'features', ?, 3857)",
                   (name, name))
        db.execute("INSERT INTO gpkg_geometry_columns VALUES (?, 'geom', ?, 3857, 0, 0)", (name, kind))
        db.execute(f"CREATE TABLE {name} (fid INTEGER PRIMARY KEY AUTOINCREMENT, geom {kind}, name TEXT)")
        db.executemany(f"INSERT INTO {name} (name, geom) VALUES (?, ?)", rows)
    db.commit()
    db.close()


if __name__ == "__main__":
    main()
