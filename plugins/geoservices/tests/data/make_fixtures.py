#!/usr/bin/env python3
"""Makes the fixtures of the geo services tests in OUT (default: a folder "fixtures" here):

  OUT/zip/       archives for the zip reader: healthy.zip (zip -r) and stored.zip (zip -r -0) of a small
                 tree stamped 2018-01-31 10:20:30 local time, small.zip of its folder d, medium.zip
                 (entries of a few kilobytes, a fuzz seed), and damaged archives written by hand:
                 crc.zip (a changed stored byte), cut.zip (a cut deflate stream), huge2g.zip and
                 huge4g.zip (5 bytes declared as 2 GiB and 4 GiB).
  OUT/packages/  tile packages: city/ (a folder), city.tpk (zip -r) and city-stored.tpk (zip -r -0) of it,
                 and variants: roads/ (map name "Roads"), noconf/ (no conf.xml), cutindex/ and
                 cutindex.tpk (an index one byte short), packet64/ (packet size 64), packethuge/ (packet
                 size 2,000,000,000), sidetitle/ with sidetitle.iteminfo beside it, bigtiles/ (5000-pixel
                 tiles), hugeancestor/ (16/2/1 a PNG declaring 30000 x 30000 pixels), notzip.tpk (a text
                 file), harbour.tpk (levels 0-13, Web Mercator, its one tile 0/0/0 blue 30,120,200) and
                 geographic.tpk (the same in WKID 4326, yellow), zipped from OUT/maps/.
  OUT/manifest.json  what the packages hold: per tile "level/row/column" its bundle, record position,
                 offset and expected bytes (a file under OUT/tiles/, or null for a tile that must fail).

With --fuzz-seeds DIR it also writes the seed inputs of fuzz_zip_package (DIR/zip_package) and
fuzz_tile_package (DIR/tile_package) from the same material.

Usage: python3 make_fixtures.py [OUT] [--fuzz-seeds DIR]"""
import json
import os
import shutil
import struct
import subprocess
import sys
import time
import zlib

PACKET = 128
BUNDLE_HEADER = 64  # bytes 60..63 are a zero length: where the records of tiles without data point
EMPTY_OFFSET = 60


# ---------------------------------------------------------------------------------------------- images

def png(width, height, pixel):
    """A PNG (RGBA) whose pixel (x, y) is pixel(x, y)."""
    raw = b''.join(b'\0' + b''.join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def solid(rgba, size=256):
    row = b'\0' + bytes(rgba) * size
    raw = row * size

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


# A 1 x 1 GIF89a.
GIF = (b'GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00'
       b'\x00\x02\x02D\x01\x00;')


# --------------------------------------------------------------------------------------------- bundles

def bundle_name(level, row, column):
    return 'L%02d/R%04xC%04x' % (level, row & ~127, column & ~127)


def record_position(row, column, packet=PACKET):
    return 16 + 5 * ((column & 127) * packet + (row & 127))


def write_bundle(layer_dir, level, r0, c0, tiles, index_size=None):
    """tiles: list of (row, column, kind, payload) with kind "data" (payload: bytes), "length" (payload:
    a length field with no data behind it), "offset" (payload: a record offset) or "tail" (payload:
    (length, bytes) placed at the very end). Returns {(row, column): offset}."""
    data = bytearray(BUNDLE_HEADER)
    offsets = {}
    tails = []
    for row, column, kind, payload in tiles:
        if kind == 'data':
            offsets[(row, column)] = len(data)
            data += struct.pack('<i', len(payload)) + payload
        elif kind == 'length':
            offsets[(row, column)] = len(data)
            data += struct.pack('<I', payload)
        elif kind == 'offset':
            offsets[(row, column)] = payload
        elif kind == 'tail':
            tails.append((row, column, payload))
    for row, column, (length, payload) in tails:
        offsets[(row, column)] = len(data)
        data += struct.pack('<I', length) + payload
    index = bytearray(16 + 5 * PACKET * PACKET + 16)
    for c in range(PACKET):
        for r in range(PACKET):
            offset = offsets.get((r0 + r, c0 + c), EMPTY_OFFSET)
            pos = record_position(r, c)
            index[pos:pos + 5] = offset.to_bytes(5, 'little')
    name = bundle_name(level, r0, c0)
    folder = os.path.join(layer_dir, '_alllayers', os.path.dirname(name))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(layer_dir, '_alllayers', name + '.bundle'), 'wb') as out:
        out.write(bytes(data))
    with open(os.path.join(layer_dir, '_alllayers', name + '.bundlx'), 'wb') as out:
        out.write(bytes(index if index_size is None else index[:index_size]))
    return offsets


# ------------------------------------------------------------------------------------- package files

def conf_xml(packet=PACKET, levels=range(0, 17), tile=256, wkid=3857):
    lods = ''.join('<LODInfo xsi:type="typens:LODInfo"><LevelID>%d</LevelID><Scale>%f</Scale>'
                   '<Resolution>%f</Resolution></LODInfo>' % (lvl, 591657527.591555 / 2 ** lvl,
                                                               156543.03392800014 / 2 ** lvl)
                   for lvl in levels)
    return ('<?xml version="1.0" encoding="utf-8" ?>\n'
            '<CacheInfo xsi:type="typens:CacheInfo" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"'
            ' xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:typens="http://example.org/cache">'
            '<TileCacheInfo xsi:type="typens:TileCacheInfo">'
            '<SpatialReference xsi:type="typens:ProjectedCoordinateSystem">'
            '<WKT>PROJCS["WGS_1984_Web_Mercator_Auxiliary_Sphere"]</WKT><WKID>%d</WKID></SpatialReference>'
            '<TileOrigin xsi:type="typens:PointN"><X>-20037508.342787001</X><Y>20037508.342787001</Y>'
            '</TileOrigin><TileCols>%d</TileCols><TileRows>%d</TileRows><DPI>96</DPI>'
            '<LODInfos xsi:type="typens:ArrayOfLODInfo">%s</LODInfos></TileCacheInfo>'
            '<TileImageInfo xsi:type="typens:TileImageInfo"><CacheTileFormat>PNG</CacheTileFormat>'
            '<CompressionQuality>0</CompressionQuality><Antialiasing>false</Antialiasing></TileImageInfo>'
            '<CacheStorageInfo xsi:type="typens:CacheStorageInfo"><StorageFormat>CompactCache</StorageFormat>'
            '<PacketSize>%d</PacketSize></CacheStorageInfo></CacheInfo>\n' % (wkid, tile, tile, lods, packet))


def iteminfo_xml(title, description, access, extent=(-10.5, 40.25, 10.75, 60.5)):
    ext = ''
    if extent:
        ext = '<extent><xmin>%s</xmin><ymin>%s</ymin><xmax>%s</xmax><ymax>%s</ymax></extent>' % extent
    return ('<?xml version="1.0" encoding="utf-8" ?>\n<QELVO_ItemInformation><title>%s</title>'
            '<description>%s</description><accessinformation>%s</accessinformation>%s'
            '<tags>tiles</tags></QELVO_ItemInformation>\n' % (title, description, access, ext))


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as out:
        out.write(content.encode() if isinstance(content, str) else content)


_ANCESTOR = []


def ancestor_tile():
    """16/2/1: every pixel tells where it lies (red = x, green = y), so a test can see which rectangle
    an enlarged tile shows."""
    if not _ANCESTOR:
        _ANCESTOR.append(png(256, 256, lambda x, y: (x, y, 128, 255)))
    return _ANCESTOR[0]


def huge_png(width, height):
    """A PNG whose header declares width x height; its data is one short row."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(b'\0' * 64)) + chunk(b'IEND', b''))


def make_package(root, manifest, tiles_dir, prefix, map_name='Layers', packet=PACKET, index_size=None,
                 conf=True, descriptions=True, document_top_level=False, name_top_level=False, tile=256,
                 ancestor=None):
    layer = os.path.join(root, 'v101', map_name)
    os.makedirs(layer, exist_ok=True)
    if conf:
        write(os.path.join(layer, 'conf.xml'), conf_xml(packet, tile=tile))
    if descriptions:
        write(os.path.join(root, 'qelvoinfo', 'iteminfo.xml'),
              iteminfo_xml('City tiles', 'Streets of the city', 'Map data: the city'))
        write(os.path.join(root, 'qelvoinfo', 'thumbnail', 'thumbnail.png'), solid((200, 10, 10, 255), 16))
        document = {'Title': 'Service title', 'Author': 'Surveyor', 'Comments': 'Made for tests'}
        contents = {'description': 'Service description', 'copyrightText': 'Service copyright'}
        service = {'contents': contents}
        if name_top_level:
            service['mapName'] = map_name
        else:
            contents['mapName'] = map_name
        if document_top_level:
            service['documentInfo'] = document
        else:
            contents['documentInfo'] = document
        write(os.path.join(root, 'servicedescriptions', 'mapserver', 'mapserver.json'), json.dumps(service))

    tile_a = solid((30, 120, 200, 255))
    tile_b = solid((240, 200, 20, 255))
    tile_c = solid((10, 160, 60, 255))
    l05 = [
        (200, 300, 'data', tile_a),
        (201, 300, 'data', tile_b),
        (200, 301, 'data', GIF),
        (202, 300, 'length', 0),
        (203, 300, 'data', b'not an image at all'),
        (204, 300, 'length', 0x80000010),
        (205, 300, 'length', 2 ** 31 - 16),
        (206, 300, 'tail', (1000, b'0123456789')),
        (207, 300, 'offset', 10 ** 9),
        (255, 383, 'data', tile_c),
    ]
    offsets05 = write_bundle(layer, 5, 128, 256, l05, index_size)
    offsets12 = write_bundle(layer, 12, 3968, 4096, [(4095, 4096, 'data', tile_c)])
    ancestor = ancestor or ancestor_tile()
    offsets16 = write_bundle(layer, 16, 0, 0, [(2, 1, 'data', ancestor)])

    def note(level, row, column, offsets, content, kind='tile'):
        entry = {'bundle': 'v101/%s/_alllayers/%s.bundle' % (map_name, bundle_name(level, row, column)),
                 'record': record_position(row, column), 'offset': offsets.get((row, column), EMPTY_OFFSET),
                 'kind': kind}
        if content is not None:
            name = '%s-%d-%d-%d.bin' % (prefix, level, row, column)
            write(os.path.join(tiles_dir, name), content)
            entry['file'] = name
        manifest.setdefault(prefix, {})['%d/%d/%d' % (level, row, column)] = entry

    note(5, 200, 300, offsets05, tile_a)
    note(5, 201, 300, offsets05, tile_b)
    note(5, 200, 301, offsets05, GIF)
    note(5, 202, 300, offsets05, b'', 'empty')
    note(5, 203, 300, offsets05, b'not an image at all')
    note(5, 204, 300, offsets05, None, 'top-bit length')
    note(5, 205, 300, offsets05, None, 'length above the bound')
    note(5, 206, 300, offsets05, None, 'past the end')
    note(5, 207, 300, offsets05, None, 'offset past the end')
    note(5, 255, 383, offsets05, tile_c)
    note(12, 4095, 4096, offsets12, tile_c)
    note(16, 2, 1, offsets16, ancestor)


def make_map_package(root, levels, wkid, rgba, title):
    """A package for the map tests: its only tile is 0/0/0, one colour, so every deeper tile is that
    colour too (enlarged from it)."""
    layer = os.path.join(root, 'v101', 'Layers')
    os.makedirs(layer, exist_ok=True)
    write(os.path.join(layer, 'conf.xml'), conf_xml(levels=levels, wkid=wkid))
    write(os.path.join(root, 'qelvoinfo', 'iteminfo.xml'),
          iteminfo_xml(title, title + ' tiles', 'Map data: ' + title, extent=None))
    write_bundle(layer, 0, 0, 0, [(0, 0, 'data', solid(rgba))])


def zip_folder(folder, archive, stored=False):
    """The folder's content zipped by the zip program (its paths relative to the folder)."""
    archive = os.path.abspath(archive)
    if os.path.exists(archive):
        os.remove(archive)
    subprocess.run(['zip', '-q', '-r', '-X'] + (['-0'] if stored else []) + [archive, '.'], cwd=folder,
                   check=True)


# ---------------------------------------------------------------------------------- zip, written by hand

def dos_time(year, month, day, hour, minute, second):
    return ((hour << 11) | (minute << 5) | (second // 2),
            ((year - 1980) << 9) | (month << 5) | day)


def hand_zip(path, entries):
    """entries: dicts with name, data (what is stored), method (0 or 8), crc, size (declared
    uncompressed size, may exceed 32 bits), compressed (declared compressed size; default len(data)).
    Local headers carry a data-descriptor flag, so only the central directory declares sizes."""
    out = bytearray()
    central = bytearray()
    t, d = dos_time(2018, 1, 31, 10, 20, 30)
    for e in entries:
        name = e['name'].encode()
        data = e['data']
        compressed = e.get('compressed', len(data))
        size = e['size']
        offset = len(out)
        out += struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 8, e['method'], t, d, 0, 0, 0, len(name), 0)
        out += name + data
        extra = b''
        size32 = size
        if size > 0xfffffffe:
            size32 = 0xffffffff
            extra = struct.pack('<HHQ', 1, 8, size)
        central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 45 if extra else 20, 8, e['method'], t, d,
                               e['crc'], compressed, size32, len(name), len(extra), 0, 0, 0, 0, offset)
        central += name + extra
    start = len(out)
    out += central
    out += struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, len(entries), len(entries), len(central), start, 0)
    with open(path, 'wb') as f:
        f.write(bytes(out))


def deflate(data):
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


def big_text():
    return b''.join(b'line %06d of the big entry\n' % i for i in range(8000))


def make_zip_fixtures(out):
    tree = os.path.join(out, 'tree')
    write(os.path.join(tree, 'd', 'a.txt'), 'alpha\n')
    write(os.path.join(tree, 'd', 'b.bin'), bytes(range(256)) * 3)
    write(os.path.join(tree, 'd', 'empty.txt'), b'')
    os.makedirs(os.path.join(tree, 'e'), exist_ok=True)
    write(os.path.join(tree, 'big.txt'), big_text())
    medium = os.path.join(out, 'medium')
    write(os.path.join(medium, 'd', 'a.txt'), 'alpha\n')
    write(os.path.join(medium, 'e', 'text.txt'), big_text()[:12000])
    write(os.path.join(medium, 'e', 'table.bin'), bytes(range(256)) * 24)
    # One date for every file and folder, so that the archives come out the same on every run.
    stamp = time.mktime((2018, 1, 31, 10, 20, 30, 0, 0, -1))
    for top in (tree, medium):
        for folder, dirs, files in os.walk(top):
            for name in dirs + files:
                os.utime(os.path.join(folder, name), (stamp, stamp))
    zip_folder(tree, os.path.join(out, 'healthy.zip'))
    zip_folder(tree, os.path.join(out, 'stored.zip'), stored=True)
    zip_folder(os.path.join(tree, 'd'), os.path.join(out, 'small.zip'))
    zip_folder(medium, os.path.join(out, 'medium.zip'))

    hello = b'hello, world'
    changed = b'hello, World'
    hand_zip(os.path.join(out, 'crc.zip'),
             [{'name': 'a.txt', 'data': changed, 'method': 0, 'crc': zlib.crc32(hello), 'size': len(hello)}])
    big = big_text()
    packed = deflate(big)
    hand_zip(os.path.join(out, 'cut.zip'),
             [{'name': 'big.txt', 'data': packed[:len(packed) // 2], 'method': 8, 'crc': zlib.crc32(big),
               'size': len(big)}])
    five = b'12345'
    hand_zip(os.path.join(out, 'huge2g.zip'),
             [{'name': 'x.bin', 'data': five, 'method': 0, 'crc': zlib.crc32(five), 'size': 2 ** 31}])
    hand_zip(os.path.join(out, 'huge4g.zip'),
             [{'name': 'x.bin', 'data': five, 'method': 0, 'crc': zlib.crc32(five), 'size': 2 ** 32}])


# ------------------------------------------------------------------------------------------- fuzz seeds

SEPARATOR = b'\n@@\n'


def tile_seed(params, conf, iteminfo, mapserver, bundlx, bundle):
    return SEPARATOR.join([params, conf, iteminfo, mapserver, bundlx, bundle])


def small_bundle(packet, tiles, padding=0):
    """An index for the packet size and its bundle; tiles: {(row, column): bytes or a length int}, the
    last one after `padding` zero bytes."""
    data = bytearray(BUNDLE_HEADER)
    index = bytearray(16 + 5 * packet * packet + 16)
    for r in range(packet):
        for c in range(packet):
            pos = 16 + 5 * (c * packet + r)
            index[pos:pos + 5] = EMPTY_OFFSET.to_bytes(5, 'little')
    for number, ((row, column), content) in enumerate(tiles.items()):
        if number == len(tiles) - 1:
            data += bytes(padding)
        pos = 16 + 5 * (column * packet + row)
        index[pos:pos + 5] = len(data).to_bytes(5, 'little')
        if isinstance(content, int):
            data += struct.pack('<I', content)
        else:
            data += struct.pack('<i', len(content)) + content
    return bytes(index), bytes(data)


def make_fuzz_seeds(out, fixtures):
    zip_seeds = os.path.join(out, 'zip_package')
    tile_seeds = os.path.join(out, 'tile_package')
    os.makedirs(zip_seeds, exist_ok=True)
    os.makedirs(tile_seeds, exist_ok=True)
    for name in ('small.zip', 'medium.zip', 'crc.zip', 'cut.zip', 'huge2g.zip', 'huge4g.zip'):
        shutil.copy(os.path.join(fixtures, 'zip', name), os.path.join(zip_seeds, name))

    # params: level, row (2 bytes), column (2 bytes), levels up to the bundle, flags (bit 0 zipped,
    # bit 1 stored, bit 2 oversample, bit 3 debug), another row and column byte for a second read.
    def params(level, row, column, up, flags, row2=0, column2=0):
        return struct.pack('<BHHBBBB', level, row, column, up, flags, row2, column2)

    iteminfo = iteminfo_xml('Seed', 'A seed package', 'Seed data').encode()
    mapserver = json.dumps({'contents': {'mapName': 'Layers', 'documentInfo': {'Title': 'T'}}}).encode()
    small = solid((30, 120, 200, 255), 8)
    gradient = png(16, 16, lambda x, y: (x * 16, y * 16, 128, 255))
    index8, bundle8 = small_bundle(8, {(2, 1): gradient, (3, 3): small, (1, 1): 0, (4, 4): 0x80000000,
                                       (5, 5): b'not an image'})
    conf8 = conf_xml(8, range(0, 4), tile=16).encode()
    seeds = {
        'folder-oversample': tile_seed(params(18, 11, 7, 2, 0b0100, 2, 1), conf8, iteminfo, mapserver, index8,
                                       bundle8),
        'zip-deflated': tile_seed(params(16, 2, 1, 0, 0b0101, 3, 3), conf8, iteminfo, mapserver, index8,
                                  bundle8),
        'zip-stored-debug': tile_seed(params(3, 5, 5, 0, 0b1011, 1, 1), conf8, iteminfo, mapserver, index8,
                                      bundle8),
        'packet-mismatch': tile_seed(params(5, 7, 7, 0, 0b0000, 7, 6), conf_xml(4, range(0, 6)).encode(),
                                     iteminfo, mapserver, index8, bundle8),
        'small-tiles': tile_seed(params(6, 6, 3, 3, 0b0101), conf_xml(8, range(0, 4), tile=4).encode(), b'',
                                 b'{}', index8, bundle8),
    }
    index128, bundle128 = small_bundle(128, {(2, 1): gradient, (100, 120): small})
    seeds['packet-128'] = tile_seed(params(17, 5, 3, 1, 0b0101, 100, 120), conf_xml(tile=16).encode(), iteminfo,
                                    mapserver, index128, bundle128)
    # The first tile far into the bundle: a deflated bundle is inflated at once, a stored one read in place.
    index_far, bundle_far = small_bundle(128, {(2, 1): gradient, (100, 120): small}, padding=70000)
    for name, flags in (('zip-deflated-far', 0b0001), ('zip-stored-far', 0b0011)):
        seeds[name] = tile_seed(params(17, 100, 120, 0, flags, 2, 1), conf_xml(tile=16).encode(), iteminfo,
                                mapserver, index_far, bundle_far)
    for name, content in seeds.items():
        with open(os.path.join(tile_seeds, name), 'wb') as f:
            f.write(content)


# -------------------------------------------------------------------------------------------------- main

def main(argv):
    seeds = None
    if '--fuzz-seeds' in argv:
        at = argv.index('--fuzz-seeds')
        seeds = argv[at + 1]
        argv = argv[:at] + argv[at + 2:]
    out = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), 'fixtures'))
    os.makedirs(out, exist_ok=True)
    make_zip_fixtures(os.path.join(out, 'zip'))

    packages = os.path.join(out, 'packages')
    tiles = os.path.join(out, 'tiles')
    manifest = {}
    make_package(os.path.join(packages, 'city'), manifest, tiles, 'city')
    zip_folder(os.path.join(packages, 'city'), os.path.join(packages, 'city.tpk'))
    zip_folder(os.path.join(packages, 'city'), os.path.join(packages, 'city-stored.tpk'), stored=True)
    make_package(os.path.join(packages, 'roads'), manifest, tiles, 'roads', map_name='Roads',
                 document_top_level=True, name_top_level=True)
    make_package(os.path.join(packages, 'noconf'), manifest, tiles, 'noconf', conf=False, descriptions=False)
    make_package(os.path.join(packages, 'cutindex'), manifest, tiles, 'cutindex',
                 index_size=16 + 5 * PACKET * PACKET + 16 - 1)
    zip_folder(os.path.join(packages, 'cutindex'), os.path.join(packages, 'cutindex.tpk'))
    make_package(os.path.join(packages, 'packet64'), manifest, tiles, 'packet64', packet=64)
    make_package(os.path.join(packages, 'packethuge'), manifest, tiles, 'packethuge', packet=2000000000)
    make_package(os.path.join(packages, 'sidetitle'), manifest, tiles, 'sidetitle')
    write(os.path.join(packages, 'sidetitle.iteminfo'),
          json.dumps({'title': 'Side title', 'description': 'Side description', 'accessInformation': 'Side access'}))
    make_package(os.path.join(packages, 'bigtiles'), manifest, tiles, 'bigtiles', tile=5000)
    make_package(os.path.join(packages, 'hugeancestor'), manifest, tiles, 'hugeancestor',
                 ancestor=huge_png(30000, 30000))
    write(os.path.join(packages, 'notzip.tpk'), 'This is a text file, not an archive.\n')
    maps = os.path.join(out, 'maps')
    make_map_package(os.path.join(maps, 'harbour'), range(0, 14), 3857, (30, 120, 200, 255), 'Harbour')
    zip_folder(os.path.join(maps, 'harbour'), os.path.join(packages, 'harbour.tpk'))
    make_map_package(os.path.join(maps, 'geographic'), range(0, 14), 4326, (240, 200, 20, 255), 'Geographic')
    zip_folder(os.path.join(maps, 'geographic'), os.path.join(packages, 'geographic.tpk'))
    with open(os.path.join(out, 'manifest.json'), 'w') as f:
        json.dump(manifest, f, indent=1, sort_keys=True)

    if seeds:
        make_fuzz_seeds(os.path.abspath(seeds), out)


if __name__ == '__main__':
    main(sys.argv)
