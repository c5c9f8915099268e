#!/usr/bin/env bash
# Makes the seed blobs of fuzz_st_geometry: GeoPackage, WKB and EWKB blobs of every kind from SpatiaLite,
# and a few made by hand (ISO Z/M codes, an empty GeoPackage geometry, a collection with an
# unsupported member).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/corpus/st_geometry"
blob() { python3 -c 'import sys; sys.stdout.buffer.write(bytes.fromhex(sys.argv[1]))' "$2" > "$1"; }
peer() { spatialite -batch :memory: "SELECT $1" 2>/dev/null | tail -n 1; }
kinds=(
  "point:MakePoint(1,2,4326)"
  "line:GeomFromText('LINESTRING(0 0,1 1,2 0)',4326)"
  "polygon:GeomFromText('POLYGON((0 0,10 0,10 10,0 10,0 0),(2 2,3 2,3 3,2 2))',4326)"
  "multipoint:GeomFromText('MULTIPOINT(1 2,3 4)',4326)"
  "multiline:GeomFromText('MULTILINESTRING((0 0,1 1),(2 2,3 3,4 4))',4326)"
  "multipolygon:GeomFromText('MULTIPOLYGON(((0 0,1 0,1 1,0 0)),((5 5,6 5,6 6,5 5)))',4326)"
  "collection:GeomFromText('GEOMETRYCOLLECTION(POINT(1 2),LINESTRING(0 0,1 1))',4326)"
  "linez:GeomFromText('LINESTRING Z(0 0 5,1 1 6)',4326)"
  "polygonzm:GeomFromText('POLYGON ZM((0 0 1 2,1 0 1 2,1 1 1 2,0 0 1 2))',4326)"
)
for entry in "${kinds[@]}"; do
  name=${entry%%:*}; geometry=${entry#*:}
  blob "$name.gpb" "$(peer "hex(AsGPB($geometry))")"
  blob "$name.wkb" "$(peer "hex(AsBinary($geometry))")"
  # AsEWKB gives hexadecimal text already.
  blob "$name.ewkb" "$(peer "AsEWKB($geometry)")"
done
blob point-zm-iso.wkb 01B90B0000000000000000F03F000000000000004000000000000008400000000000001040
blob line-m-iso.wkb 01D207000002000000000000000000000000000000000000000000000000001440000000000000F03F000000000000F03F0000000000001840
blob empty.gpb 4750001100000000
blob collection-unsupported.wkb 010700000002000000010100000000000000000000000000000000000000010800000000000000000000000000000000000000
