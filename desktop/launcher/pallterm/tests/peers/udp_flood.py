#!/usr/bin/env python3
"""UDP flood for the console's tests: sends COUNT datagrams of SIZE bytes to 127.0.0.1:PORT.

    udp_flood.py PORT COUNT SIZE

Each datagram is "<14>" then its number, a blank and text up to SIZE bytes. They go in bursts of 10 with
a short pause between, so that a receiver that keeps up mostly loses none (the test is about what the
receiver keeps, not about what the system drops); once they are all out, "<14>done" follows, three times.
"""

import socket
import sys
import time


def main():
    port, count, size = (int(value) for value in sys.argv[1:4])
    sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    for number in range(count):
        head = b"<14>%d " % number
        sender.sendto(head + b"x" * (size - len(head)), ("127.0.0.1", port))
        if number % 10 == 9:
            time.sleep(0.01)
    for _ in range(3):
        time.sleep(0.2)
        sender.sendto(b"<14>done", ("127.0.0.1", port))
    sender.close()


if __name__ == "__main__":
    main()
