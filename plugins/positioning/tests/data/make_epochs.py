#!/usr/bin/env python3
"""Writes epochs.nmea: a small receiver log of one-second epochs (GGA, GSA, GSV, RMC, VTG) with a
no-fix epoch and a few damaged lines, for the peer comparison with gpsdecode and Qt's NMEA source.

Run from this folder: python3 make_epochs.py > epochs.nmea
"""


def sentence(body):
    checksum = 0
    for ch in body:
        checksum ^= ord(ch)
    return "$%s*%02X" % (body, checksum)


def degrees_minutes(value, width):
    value = abs(value)
    degrees = int(value)
    minutes = (value - degrees) * 60.0
    return "%0*d%07.4f" % (width, degrees, minutes)


DATE = "150624"
# PRN, elevation, azimuth, signal strength at the first epoch.
SATELLITES = [(3, 12, 45, 33), (7, 64, 211, 44), (11, 38, 97, 40), (16, 22, 302, 37),
              (20, 51, 150, 42), (26, 9, 18, 28)]

lines = []
for epoch in range(6):
    second = 10 + epoch
    time = "1015%02d.00" % second
    fix = epoch != 3
    lat = 48.1173 + 0.0001 * epoch
    lon = 11.5166 + 0.00015 * epoch
    alt = 545.4 + epoch
    knots = 10.0 + epoch
    course = 84.0 + 2 * epoch
    lat_text = degrees_minutes(lat, 2)
    lon_text = degrees_minutes(lon, 3)
    sats = [(prn, min(90, el + epoch), (az + 3 * epoch) % 360, ss - epoch % 3) for prn, el, az, ss in SATELLITES]
    if epoch >= 4:
        sats = sats[1:]  # PRN 3 sets
    used = [prn for prn, el, _, _ in sats if el > 15][:5] if fix else []

    quality = 1 if fix else 0
    lines.append(sentence("GPGGA,%s,%s,N,%s,E,%d,%02d,1.1,%.1f,M,47.0,M,," % (
        time, lat_text, lon_text, quality, len(used), alt)))
    if epoch == 1:
        # One wrong checksum digit.
        bad = sentence("GPGGA,%s,%s,N,%s,E,1,05,1.1,%.1f,M,47.0,M,," % (time, lat_text, lon_text, alt + 100))
        lines.append(bad[:-1] + ("0" if bad[-1] != "0" else "1"))
    mode = 3 if fix else 1
    prns = ["%02d" % prn for prn in used] + [""] * (12 - len(used))
    lines.append(sentence("GPGSA,A,%d,%s,2.0,1.1,1.7" % (mode, ",".join(prns))))
    count = (len(sats) + 3) // 4
    for message in range(count):
        part = sats[4 * message:4 * message + 4]
        fields = ",".join("%02d,%02d,%03d,%02d" % s for s in part)
        lines.append(sentence("GPGSV,%d,%d,%02d,%s" % (count, message + 1, len(sats), fields)))
    status = "A" if fix else "V"
    rmc = sentence("GPRMC,%s,%s,%s,N,%s,E,%.1f,%.1f,%s,,," % (
        time, status, lat_text, lon_text, knots, course, DATE))
    if epoch == 2:
        # Half a sentence carrying the whole one's checksum, then binary noise.
        lines.append(rmc[:30] + rmc[-3:])
        lines.append("\x01\x02\xfe\xff\x07noise\x03")
    lines.append(rmc)
    lines.append(sentence("GPVTG,%.1f,T,,M,%.1f,N,%.3f,K,%s" % (course, knots, knots * 1.852, "A" if fix else "N")))

import sys
sys.stdout.buffer.write(("\r\n".join(lines) + "\r\n").encode("latin-1"))
