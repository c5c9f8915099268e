#!/usr/bin/env bash
# Writes the WMS 1.1.1 and 1.3.0 capabilities of two_layers.map as mapserv (mapserver-bin, cgi-mapserver)
# answers them. Run once; the documents are committed beside it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
for version in 1.1.1 1.3.0; do
    out="wms${version//./}_mapserv.xml"
    MAPSERVER_CONFIG_FILE="$PWD/mapserver.conf" REQUEST_METHOD=GET \
        QUERY_STRING="map=$PWD/two_layers.map&SERVICE=WMS&VERSION=$version&REQUEST=GetCapabilities" \
        mapserv | sed '1,/^\r\?$/d' >"$out"
    # The mapfile's own path stays out of the committed document.
    sed -i "s|$PWD/||g" "$out"
done
