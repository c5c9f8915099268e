#!/usr/bin/python3
# Makes the seeds of the SQL module's virtual-table fuzz targets: fuzz_csv_table, fuzz_dbf_file,
# fuzz_shapefile_table, fuzz_shape_record and fuzz_shapefile_index, from the test fixtures (made with
# pyshp by plugins/sql/tests/data/shapefiles/make_shapefiles.py) and from bytes built here.
#   /usr/bin/python3 fuzz/virtual_table_seeds.py
import glob
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
fixtures = os.path.join(here, '..', 'plugins', 'sql', 'tests', 'data', 'shapefiles')
MARKER = b'\n=====\n'


def corpus(name):
    path = os.path.join(here, 'corpus', name)
    os.makedirs(path, exist_ok=True)
    return path


def write(folder, name, data):
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def read(path):
    with open(path, 'rb') as f:
        return f.read()


# CSV: the first byte picks the separator and quote (see fuzz_csv_table.cpp).
csv = corpus('csv_table')
csv_files = {
    'basic': b'id,name\n1,"Smith, John"\n2,Jones\n',
    'tokens': b'a,b,c\n"say ""hi""",x,y\na, "b" ,c\n"a"b,c\n"abc,d\na,,c\na,b,\n',
    'blank-lines': b'a,b\n\n1,2\r\n\n3\n',
    'nul': b'a,b\nx,y\0z\n',
    'utf8': 'stadt,café\nZürich,Müsli\n'.encode(),
    'header-only': b'a,b,c\n',
    'no-final-newline': b'a\n1\n2',
    'quoted-header': b'"a"" INTEGER, ""b"\n1\n',
    'semicolons': b'a;b\n"x;y";z\n',
    'single-quotes': b"a,b\n'x''y',z\n'a,b',c\n",
}
for name, content in csv_files.items():
    for option in range(6):
        write(csv, '%s-%d.csv' % (name, option), bytes([option]) + content)


# dBASE files.
def dbf(fields, records, language=0, terminator=True, count=None, header_length=None, record_length=None):
    length = 1 + sum(f[2] for f in fields)
    hlen = 32 + 32 * len(fields) + (1 if terminator else 0)
    out = struct.pack('<BBBBiHH', 3, 124, 12, 15, len(records) if count is None else count,
                      hlen if header_length is None else header_length,
                      length if record_length is None else record_length)
    out += b'\0' * 17 + bytes([language]) + b'\0\0'
    for name, kind, size, decimals in fields:
        out += name.ljust(11, b'\0')[:11] + kind + b'\0' * 4 + bytes([size, decimals]) + b'\0' * 14
    if terminator:
        out += b'\r'
    for flag, values in records:
        out += flag
        for (name, kind, size, decimals), value in zip(fields, values):
            out += (value.rjust(size) if kind in b'NF' else value.ljust(size))[:size]
    return out + b'\x1a'


dbf_corpus = corpus('dbf_file')
fields = [(b'NAME', b'C', 20, 0), (b'AMOUNT', b'N', 12, 3), (b'COUNT', b'N', 4, 0), (b'DAY', b'D', 8, 0),
          (b'OK', b'L', 1, 0), (b'ID', b'N', 10, 0)]
rows = [(b' ', [b'Alpha', b'12.500', b'7', b'20240131', b'T', b'4294967296']),
        (b'*', [b'Gone', b'1', b'1', b'20240101', b'F', b'1']),
        (b' ', [b'', b'', b'', b'', b' ', b'']),
        (b' ', [b'Caf\xe9', b'*****', b'x', b'19990230', b'?', b'-1'])]
write(dbf_corpus, 'sample.dbf', dbf(fields, rows))
write(dbf_corpus, 'cp1252.dbf', dbf(fields, rows, language=0x03))
write(dbf_corpus, 'cp437.dbf', dbf(fields, rows, language=0x01))
write(dbf_corpus, 'no-terminator.dbf', dbf(fields, rows, terminator=False))
write(dbf_corpus, 'count-too-large.dbf', dbf(fields, rows, count=1000000))
write(dbf_corpus, 'short-records.dbf', dbf(fields, rows, record_length=9))
write(dbf_corpus, 'header-length-short.dbf', dbf(fields, rows, header_length=40))
write(dbf_corpus, 'truncated.dbf', dbf(fields, rows)[:-30])
write(dbf_corpus, 'empty.dbf', dbf(fields, []))
for path in glob.glob(os.path.join(fixtures, '*.dbf')) + glob.glob(os.path.join(fixtures, '*.DBF')):
    write(dbf_corpus, 'fixture-' + os.path.basename(path).lower(), read(path))

# Shapefile sets: main, index, attribute and projection files in one input.
sets = corpus('shapefile_table')
records = corpus('shape_record')
for path in glob.glob(os.path.join(fixtures, '*.shp')) + glob.glob(os.path.join(fixtures, '*.SHP')):
    base, ext = os.path.splitext(path)
    upper = ext.isupper()
    part = lambda e: base + '.' + (e.upper() if upper else e)
    prj = read(part('prj')) if os.path.exists(part('prj')) else b''
    main = read(path)
    name = os.path.basename(base).lower()
    write(sets, name + '.set', main + MARKER + read(part('shx')) + MARKER + read(part('dbf')) + MARKER + prj)
    position = 100
    number = 0
    while position + 8 <= len(main):
        _, words = struct.unpack('>ii', main[position:position + 8])
        content = main[position + 8:position + 8 + 2 * words]
        write(records, '%s-%d.rec' % (name, number), content)
        position += 8 + 2 * words
        number += 1
write(records, 'polyline-count-too-large.rec', struct.pack('<i4dii', 3, 0, 0, 1, 1, 1, 1000) + struct.pack('<i', 0)
      + struct.pack('<4d', 0, 0, 1, 1))
write(records, 'polylinez-without-m.rec', struct.pack('<i4dii', 13, 0, 0, 1, 1, 1, 2) + struct.pack('<i', 0)
      + struct.pack('<4d', 0, 0, 1, 1) + struct.pack('<4d', 5, 6, 5, 6))
write(records, 'pointz-without-m.rec', struct.pack('<i3d', 11, 1, 2, 3))
write(records, 'multipatch.rec', struct.pack('<i', 31))
write(records, 'part-start-beyond.rec', struct.pack('<i4dii', 5, 0, 0, 1, 1, 2, 2) + struct.pack('<ii', 0, 7)
      + struct.pack('<4d', 0, 0, 1, 1))


# Binned spatial index pairs (data file, position file), both byte orders, double and float extents.
def index_pair(big, doubles, bins, shapes=3, extent=(0, 0, 255, 255)):
    order = '>' if big else '<'
    i32 = lambda v: struct.pack(order + 'i', v)

    def header(words):
        out = i32(9994) + b'\0' * 20 + i32(words) + i32(shapes)
        out += b''.join(struct.pack(order + ('d' if doubles else 'f'), v) for v in extent)
        return out.ljust(100, b'\0')

    records = []
    table = b''
    following = 2
    for features in bins:
        table += i32(following if features else 0) + i32(len(features))
        if not features:
            continue
        record = b''
        for x0, y0, x1, y1, number in features:
            grid = bytes([x0, y0, x1, y1])
            record += (grid if big else grid[::-1]) + i32(number)
        records.append(record)
        following += 1
    records.insert(0, table)
    body = b''
    entries = b''
    for i, record in enumerate(records):
        entries += i32((100 + len(body)) // 2) + i32(len(record) // 2)
        body += i32(i + 1) + i32(len(record) // 2) + record
    return header((100 + len(body)) // 2) + body + MARKER + header((100 + len(entries)) // 2) + entries


index = corpus('shapefile_index')
bins = [[], [(200, 200, 250, 250, 2)], [(0, 0, 10, 10, 1), (100, 0, 120, 5, 3)]]
for big in (True, False):
    for doubles in (True, False):
        name = '%s-%s' % ('big' if big else 'little', 'double' if doubles else 'float')
        write(index, name + '.idx', index_pair(big, doubles, bins))
write(index, 'zero-width.idx', index_pair(True, True, bins, extent=(5, 0, 5, 255)))
write(index, 'deep.idx', index_pair(True, True, [[(i % 256, i % 256, i % 256, i % 256, i)] for i in range(1, 64)],
                                    shapes=64))
write(index, 'cut.idx', index_pair(True, True, bins)[:130])
