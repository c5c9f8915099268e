#!/usr/bin/env python3
"""UDP listener for the console's tests: binds one port on each loopback address given.

    udp_listener.py [--port N] [--group G] ADDRESS...

The first address gets port N (0: a free one) and the others the same port. With --group the sockets
also join the multicast group G on the loopback interface (for a network namespace whose group route
leads to lo), and "to" is the datagram's destination address. The first line on stdout is
{"port": port} (or {"port": 0, "error": text} when binding failed); then one JSON line per datagram:
{"to": local address, "from": sender address, "data": text}. Exits when stdin closes.

A fixed port that another process holds is tried again for a few seconds: a second run of the same tests
at once then waits for the first one's listener instead of racing it.
"""

import argparse
import errno
import json
import os
import select
import socket
import sys
import threading
import time


def bind(s, address, port, patience=10.0):
    deadline = time.monotonic() + patience
    while True:
        try:
            s.bind((address, port))
            return
        except OSError as error:
            if port == 0 or error.errno != errno.EADDRINUSE or time.monotonic() > deadline:
                raise
            time.sleep(0.1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--group", default="")
    parser.add_argument("addresses", nargs="+")
    arguments = parser.parse_args()
    for address in arguments.addresses:
        if not address.startswith("127.") and address != "0.0.0.0":
            sys.exit("loopback addresses only")

    sockets = []
    port = arguments.port
    try:
        for address in arguments.addresses:
            s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            bind(s, address, port)
            port = s.getsockname()[1]
            if arguments.group:
                s.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP,
                             socket.inet_aton(arguments.group) + socket.inet_aton("127.0.0.1"))
                s.setsockopt(socket.IPPROTO_IP, getattr(socket, "IP_PKTINFO", 8), 1)
            sockets.append((address, s))
    except OSError as error:
        print(json.dumps({"port": 0, "error": str(error)}), flush=True)
        sys.stdin.read()
        return
    print(json.dumps({"port": port}), flush=True)

    def receive():
        while True:
            ready, _, _ = select.select([s for _, s in sockets], [], [])
            for address, s in sockets:
                if s in ready:
                    data, ancillary, _, sender = s.recvmsg(65535, 256)
                    to = address
                    for level, kind, value in ancillary:
                        # struct in_pktinfo: interface index, local address, header destination address.
                        if level == socket.IPPROTO_IP and len(value) >= 12:
                            to = socket.inet_ntoa(value[8:12])
                    print(json.dumps({"to": to, "from": sender[0], "data": data.decode("utf-8", "replace")}),
                          flush=True)

    threading.Thread(target=receive, daemon=True).start()
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
