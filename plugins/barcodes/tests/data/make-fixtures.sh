#!/bin/sh
# Remakes the committed fixtures of the QML tests (the C++ tests make theirs at run time).
set -e
cd "$(dirname "$0")"
qrencode -s 4 -m 4 -o hello.png HELLO
zbarimg -q hello.png # QR-Code:HELLO
