#!/usr/bin/python3
# Makes the shapefile fixtures of the SQL module's tests with python3-pyshp (Debian's python3):
#   /usr/bin/python3 make_shapefiles.py
# Rings are given in the orientation the format asks for: outer rings clockwise, holes counter-clockwise.
import os
import shapefile

here = os.path.dirname(os.path.abspath(__file__))
WGS84 = ('GEOGCS["GCS_WGS_1984",DATUM["D_WGS_1984",SPHEROID["WGS_1984",6378137.0,298.257223563]],'
         'PRIMEM["Greenwich",0.0],UNIT["Degree",0.0174532925199433]]')
MERCATOR = ('PROJCS["WGS_1984_Web_Mercator_Auxiliary_Sphere",GEOGCS["GCS_WGS_1984",DATUM["D_WGS_1984",'
            'SPHEROID["WGS_1984",6378137.0,298.257223563]],PRIMEM["Greenwich",0.0],UNIT["Degree",0.0174532925199433]],'
            'PROJECTION["Mercator_Auxiliary_Sphere"],UNIT["Meter",1.0]]')


def path(name):
    return os.path.join(here, name)


def prj(name, text):
    with open(path(name + '.prj'), 'w') as f:
        f.write(text)


def square(x, y, size, clockwise=True):
    ring = [[x, y], [x, y + size], [x + size, y + size], [x + size, y], [x, y]]
    return ring if clockwise else list(reversed(ring))


with shapefile.Writer(path('points'), shapeType=shapefile.POINT) as w:
    w.field('NAME', 'C', 20)
    w.field('VALUE', 'N', 10, 0)
    w.point(1.5, 2.5)
    w.record('first', 10)
    w.point(-3.25, 4.0)
    w.record('second', 20)
    w.point(100, -45.5)
    w.record('third', 30)
prj('points', WGS84)

with shapefile.Writer(path('polygons'), shapeType=shapefile.POLYGON) as w:
    w.field('NAME', 'C', 20)
    w.field('AREA', 'N', 12, 3)
    # A square with a hole.
    w.poly([square(0, 0, 10), square(2, 2, 2, clockwise=False)])
    w.record('holed', 96.0)
    # Two outer rings: a multipolygon, the second with an island in its hole.
    w.poly([square(20, 0, 5), square(30, 0, 10), square(32, 2, 6, clockwise=False), square(34, 4, 2)])
    w.record('islands', 93.0)
    w.null()
    w.record('nothing', 0)
    # A hole listed before its outer ring.
    w.poly([square(52, 2, 2, clockwise=False), square(50, 0, 10)])
    w.record('hole first', 96.0)
prj('polygons', MERCATOR)

with shapefile.Writer(path('linesz'), shapeType=shapefile.POLYLINEZ) as w:
    w.field('ID', 'N', 4, 0)
    w.linez([[[0, 0, 1, 10], [1, 1, 2, 20], [2, 0, 3, 30]], [[5, 5, 4, 40], [6, 6, 5, 50]]])
    w.record(1)
    w.linez([[[10, 10, 7, 1], [11, 12, 8, 2]]])
    w.record(2)

with shapefile.Writer(path('pointsm'), shapeType=shapefile.POINTM) as w:
    w.field('ID', 'N', 4, 0)
    w.pointm(1, 2, 3.5)
    w.record(1)
    w.pointm(4, 5, 6.5)
    w.record(2)

with shapefile.Writer(path('multipointz'), shapeType=shapefile.MULTIPOINTZ) as w:
    w.field('ID', 'N', 4, 0)
    w.multipointz([[1, 2, 3, 4], [5, 6, 7, 8], [9, 10, 11, 12]])
    w.record(1)

with shapefile.Writer(path('multipoint'), shapeType=shapefile.MULTIPOINT) as w:
    w.field('ID', 'N', 4, 0)
    w.multipoint([[1, 2], [3, 4], [5, 6]])
    w.record(1)

with shapefile.Writer(path('polygonm'), shapeType=shapefile.POLYGONM) as w:
    w.field('ID', 'N', 4, 0)
    w.polym([[[0, 0, 1], [0, 1, 2], [1, 1, 3], [1, 0, 4], [0, 0, 1]]])
    w.record(1)

# Another layer's attribute table beside a layer with a full stop in its name (pyshp would take
# ".roads" for an extension: the files are renamed).
with shapefile.Writer(path('roads_tmp'), shapeType=shapefile.POLYLINE) as w:
    w.field('ROAD', 'C', 20)
    w.line([[[0, 0], [1, 1]]])
    w.record('Main Street')
for ext in ('shp', 'shx', 'dbf'):
    os.replace(path('roads_tmp.' + ext), path('city.roads.' + ext))
with shapefile.Writer(path('city'), shapeType=shapefile.POINT) as w:
    w.field('CITY', 'C', 20)
    w.point(0, 0)
    w.record('Springfield')

# Upper-case names throughout.
with shapefile.Writer(path('upper_tmp'), shapeType=shapefile.POINT) as w:
    w.field('ID', 'N', 4, 0)
    w.point(7, 8)
    w.record(1)
for ext in ('shp', 'shx', 'dbf'):
    os.replace(path('upper_tmp.' + ext), path('UPPER.' + ext.upper()))
with open(path('UPPER.PRJ'), 'w') as f:
    f.write('4326\n')
