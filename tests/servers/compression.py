"""Compressed answers for the local HTTP peers: bodies that stand for far more than they take."""

import gzip
import struct
import zlib


def compressed_zeros(encoding, size):
    """The pieces of `size` zero bytes compressed as gzip or zlib (deflate), made as they are sent: each
    mebibyte is compressed once, ending on a full flush so that it needs nothing before it, and repeated."""
    block = bytes(1 << 20)
    compressor = zlib.compressobj(9, zlib.DEFLATED, -zlib.MAX_WBITS)
    piece = compressor.compress(block) + compressor.flush(zlib.Z_FULL_FLUSH)
    rest = bytes(size % len(block))
    rest_piece = compressor.compress(rest) + compressor.flush(zlib.Z_FULL_FLUSH)
    end = compressor.flush(zlib.Z_FINISH)
    if encoding == "gzip":
        yield b"\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff"
    else:
        yield b"\x78\xda"
    crc, adler = 0, 1
    for _ in range(size // len(block)):
        yield piece
        crc, adler = zlib.crc32(block, crc), zlib.adler32(block, adler)
    yield rest_piece + end
    crc, adler = zlib.crc32(rest, crc), zlib.adler32(rest, adler)
    if encoding == "gzip":
        yield struct.pack("<II", crc, size & 0xFFFFFFFF)
    else:
        yield struct.pack(">I", adler)


def compressed(encoding, data):
    """`data` compressed as gzip or zlib (deflate)."""
    return zlib.compress(data) if encoding == "deflate" else gzip.compress(data)


def send_pieces(handler, encoding, pieces, content_type):
    """A 200 answer with that Content-Encoding, whatever the request asked for, sent chunked piece by
    piece; a client that hangs up ends it."""
    handler.send_response(200)
    handler.send_header("Content-Type", content_type)
    handler.send_header("Content-Encoding", encoding)
    handler.send_header("Transfer-Encoding", "chunked")
    handler.end_headers()
    try:
        for piece in pieces:
            handler.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
        handler.wfile.write(b"0\r\n\r\n")
    except OSError:
        handler.close_connection = True


def send_zeros(handler, encoding, size, content_type):
    """`size` zero bytes compressed (a compression bomb when the size is large)."""
    send_pieces(handler, encoding, compressed_zeros(encoding, size), content_type)
