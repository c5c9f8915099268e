"""Writes the ENC fixtures: two S-57 cells through GDAL's S57 driver and a CATALOG.031 in ISO 8211."""
import os
import struct
import sys

from osgeo import gdal, ogr

UT = b"\x1f"
FT = b"\x1e"


def write_cell(path, lights, buoys=()):
    """A cell of LIGHTS (name, x, y, height) and BOYCAR (name, x, y) points. GDAL 3.6 writes point
    geometry only through IsolatedNode records that the features name."""
    gdal.SetConfigOption("OGR_S57_OPTIONS", "RETURN_PRIMITIVES=ON,RETURN_LINKAGES=ON,LNAM_REFS=ON")
    if os.path.exists(path):
        os.remove(path)
    ds = ogr.GetDriverByName("S57").CreateDataSource(path)
    nodes = ds.GetLayerByName("IsolatedNode")
    rcid = [0]

    def add(layer_name, objl, name, x, y, extra):
        rcid[0] += 1
        node = ogr.Feature(nodes.GetLayerDefn())
        for field, value in (("RCNM", 110), ("RCID", rcid[0]), ("RVER", 1), ("RUIN", 1)):
            node.SetField(field, value)
        node.SetGeometry(ogr.CreateGeometryFromWkt("POINT (%r %r)" % (x, y)))
        nodes.CreateFeature(node)
        layer = ds.GetLayerByName(layer_name)
        feature = ogr.Feature(layer.GetLayerDefn())
        for field, value in (("RCID", 100 + rcid[0]), ("PRIM", 1), ("GRUP", 2), ("OBJL", objl),
                             ("RVER", 1), ("AGEN", 550), ("FIDN", 1000 + rcid[0]), ("FIDS", 1)):
            feature.SetField(field, value)
        for field, value in (("NAME_RCNM", 110), ("NAME_RCID", rcid[0]), ("ORNT", 255), ("USAG", 255),
                             ("MASK", 255)):
            feature.SetFieldIntegerList(feature.GetFieldIndex(field), [value])
        feature.SetField("OBJNAM", name)
        for field, value in extra:
            feature.SetField(field, value)
        layer.CreateFeature(feature)

    for name, x, y, height in lights:
        add("LIGHTS", 75, name, x, y, [("HEIGHT", height)])
    for name, x, y in buoys:
        add("BOYCAR", 14, name, x, y, [])
    ds = None
    gdal.SetConfigOption("OGR_S57_OPTIONS", None)


def write_display_cell(path):
    """A cell for the display settings: a land area and depth areas side by side (west to east, each a
    tenth of a degree wide from 59.0 to 60.0), and points of each display category at latitude 59.5."""
    gdal.SetConfigOption("OGR_S57_OPTIONS", "RETURN_PRIMITIVES=ON,RETURN_LINKAGES=ON,LNAM_REFS=ON")
    if os.path.exists(path):
        os.remove(path)
    ds = ogr.GetDriverByName("S57").CreateDataSource(path)
    rcid = [0]

    def primitive(layer_name, rcnm, wkt, fields=()):
        rcid[0] += 1
        layer = ds.GetLayerByName(layer_name)
        record = ogr.Feature(layer.GetLayerDefn())
        for field, value in (("RCNM", rcnm), ("RCID", rcid[0]), ("RVER", 1), ("RUIN", 1)) + tuple(fields):
            record.SetField(field, value)
        record.SetGeometry(ogr.CreateGeometryFromWkt(wkt))
        layer.CreateFeature(record)
        return rcid[0]

    def feature(layer_name, objl, prim, rcnm, primitive_id, attributes):
        layer = ds.GetLayerByName(layer_name)
        record = ogr.Feature(layer.GetLayerDefn())
        for field, value in (("RCID", 1000 + primitive_id), ("PRIM", prim), ("GRUP", 1 if prim == 3 else 2),
                             ("OBJL", objl), ("RVER", 1), ("AGEN", 550), ("FIDN", 5000 + primitive_id),
                             ("FIDS", 1)):
            record.SetField(field, value)
        for field, value in (("NAME_RCNM", rcnm), ("NAME_RCID", primitive_id), ("ORNT", 1 if prim == 3 else 255),
                             ("USAG", 1 if prim == 3 else 255), ("MASK", 2 if prim == 3 else 255)):
            record.SetFieldIntegerList(record.GetFieldIndex(field), [value])
        for field, value in attributes:
            record.SetField(field, value)
        layer.CreateFeature(record)

    def area(layer_name, objl, west, attributes):
        east = west + 0.1
        node = primitive("ConnectedNode", 120, "POINT (%r 59.0)" % west)
        ends = (("NAME_RCNM_0", 120), ("NAME_RCID_0", node), ("ORNT_0", 255), ("USAG_0", 255), ("TOPI_0", 1),
                ("MASK_0", 255), ("NAME_RCNM_1", 120), ("NAME_RCID_1", node), ("ORNT_1", 255), ("USAG_1", 255),
                ("TOPI_1", 2), ("MASK_1", 255))
        edge = primitive("Edge", 130, "LINESTRING (%r 59.0, %r 59.0, %r 60.0, %r 60.0, %r 59.0)"
                         % (west, east, east, west, west), ends)
        feature(layer_name, objl, 3, 130, edge, attributes)

    def point(layer_name, objl, x, attributes):
        feature(layer_name, objl, 1, 110, primitive("IsolatedNode", 110, "POINT (%r 59.5)" % x), attributes)

    area("LNDARE", 71, 10.0, [])
    area("DEPARE", 42, 10.1, [("DRVAL1", 0.0), ("DRVAL2", 1.0)])
    area("DEPARE", 42, 10.2, [("DRVAL1", 5.0), ("DRVAL2", 10.0)])
    area("DEPARE", 42, 10.3, [("DRVAL1", 40.0), ("DRVAL2", 100.0)])
    point("UWTROC", 153, 10.15, [])
    point("LIGHTS", 75, 10.25, [("OBJNAM", "Shoal light")])
    point("SEAARE", 119, 10.35, [("OBJNAM", "Test bay")])
    ds = None
    gdal.SetConfigOption("OGR_S57_OPTIONS", None)


def leader(kind, length, base, sizes):
    level, extension, version, control = (b"3", b"E", b"1", b"09") if kind == b"L" else (b" ", b" ", b" ", b"  ")
    return (b"%05d" % length) + level + kind + extension + version + b" " + control + (b"%05d" % base) \
        + b" ! " + b"%d%d0%d" % sizes


def record(kind, fields):
    """One ISO 8211 record of (tag, bytes) fields."""
    sizes = (3, 4, 4)
    directory = b""
    area = b""
    for tag, data in fields:
        directory += tag + (b"%03d" % len(data)) + (b"%04d" % len(area))
        area += data
    directory += FT
    base = 24 + len(directory)
    return leader(kind, base + len(area), base, sizes) + directory + area


def catalogue(entries):
    """CATALOG.031 of (file, long name, volume, implementation, bounds or None, comment) entries."""
    ddr = record(b"L", [
        (b"0000", b"0000;&   " + b"CATALOG" + FT),
        (b"0001", b"0100;&   " + b"ISO 8211 Record Identifier" + UT + UT + b"(b12)" + FT),
        (b"CATD", b"1600;&   " + b"Catalogue Directory field" + UT
         + b"RCNM!RCID!FILE!LFIL!VOLM!IMPL!SLAT!WLON!NLAT!ELON!CRCS!COMT" + UT
         + b"(A(2),I(10),3A,A(3),4R,2A)" + FT),
    ])
    out = ddr
    for number, (file, long_name, volume, implementation, bounds, comment) in enumerate(entries, 1):
        reals = [b"%.7f" % v for v in bounds] if bounds else [b""] * 4
        catd = b"CD" + (b"%10d" % number) + file.encode() + UT + long_name.encode() + UT + volume.encode() \
            + UT + implementation.encode() + UT.join(reals) + UT + b"" + UT + comment.encode() + UT + FT
        out += record(b"D", [(b"0001", struct.pack("<H", number) + FT), (b"CATD", catd)])
    return out


def main(folder):
    root = os.path.join(folder, "ENC_ROOT")
    for cell in ("NO5TEST1", "NO5TEST2"):
        os.makedirs(os.path.join(root, cell), exist_ok=True)
    write_cell(os.path.join(root, "NO5TEST1", "NO5TEST1.000"),
               [("North light", 10.5, 59.7, 12.5), ("South light", 11.0, 59.5, 8.0)],
               [("Reef buoy", 10.75, 59.55)])
    write_cell(os.path.join(root, "NO5TEST2", "NO5TEST2.000"), [("Harbour light", 10.25, 59.9, 6.0)])
    with open(os.path.join(root, "README.TXT"), "w") as readme:
        readme.write("Test exchange set of two cells.\n")
    entries = [
        ("CATALOG.031", "", "V01X01", "ASC", None, ""),
        ("NO5TEST1\\NO5TEST1.000", "Test harbour approach", "V01X01", "BIN", (59.4, 10.4, 59.8, 11.1),
         "Two lights and a buoy"),
        ("NO5TEST2\\NO5TEST2.000", "Test harbour", "V01X01", "BIN", None, "One light"),
        ("README.TXT", "", "V01X01", "TXT", None, ""),
    ]
    with open(os.path.join(root, "CATALOG.031"), "wb") as out:
        out.write(catalogue(entries))
    os.makedirs(os.path.join(folder, "display"), exist_ok=True)
    write_display_cell(os.path.join(folder, "display", "NO5DISP1.000"))


def bench_cell(path, count):
    """A cell of count lights on a grid, for the ENC benchmark."""
    side = int(count ** 0.5) + 1
    write_cell(path, [("Light %d" % i, 10.0 + (i % side) * 0.001, 59.0 + (i // side) * 0.001, 5.0 + i % 20)
                      for i in range(count)])


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--bench":
        bench_cell(sys.argv[2], int(sys.argv[3]))
    else:
        main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
