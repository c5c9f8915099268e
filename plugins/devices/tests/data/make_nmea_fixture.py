#!/usr/bin/env python3
"""Writes the NMEA fixture of the devices tests: a receiver's log with correct checksums and a few
damaged lines (mixed.nmea), and the sentences an NMEA reader accepts from it, one per line
(mixed.accepted). Run from this folder: python3 make_nmea_fixture.py"""


def checksum(body):
    value = 0
    for byte in body.encode("ascii"):
        value ^= byte
    return "%02X" % value


def sentence(body):
    return "$%s*%s" % (body, checksum(body))


GOOD = [
    "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
    "GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1",
    "GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45",
    "GPGSV,2,2,08,15,12,065,38,24,55,113,50,25,33,179,44,29,09,300,31",
    "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",
    "GPGLL,4916.45,N,12311.12,W,225444,A",
    "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K",
    "GPZDA,201530.00,04,07,2002,00,00",
    "GNGST,172814.0,0.006,0.023,0.020,273.6,0.023,0.020,0.031",
    "PGRME,15.0,M,45.0,M,25.0,M",
]

lines = []
accepted = []
for index, body in enumerate(GOOD):
    text = sentence(body)
    lines.append(text)
    accepted.append(text)
    if index == 2:
        # One digit of the checksum changed.
        damaged = text[:-1] + ("0" if text[-1] != "0" else "1")
        lines.append(damaged)
    if index == 4:
        # The same sentence with its checksum in lower case.
        lines.append(text[:-2] + text[-2:].lower())
    if index == 6:
        # Cut short, no checksum; an AIS sentence; a line without fields.
        lines.append("$GPGGA,123520,4807.0")
        lines.append(sentence("AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0").replace("$", "!"))
        lines.append("$*00")

with open("mixed.nmea", "w", newline="") as out:
    out.write("".join(line + "\r\n" for line in lines))
with open("mixed.accepted", "w", newline="") as out:
    out.write("".join(line + "\n" for line in accepted))
