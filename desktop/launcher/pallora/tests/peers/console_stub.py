#!/usr/bin/env python3
"""The emulator console as a test peer on 127.0.0.1: greets with OK, answers OK to every command line
and appends each line to the record file. Prints its port, serves one connection, then ends.
Usage: console_stub.py RECORD_FILE"""
import socket
import sys

record = sys.argv[1]
server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
server.bind(("127.0.0.1", 0))
server.listen(1)
print(server.getsockname()[1], flush=True)
server.settimeout(60)
connection, _ = server.accept()
connection.sendall(b"Android Console: type 'help' for a list of commands\r\nOK\r\n")
buffer = b""
with open(record, "a") as out:
    while True:
        data = connection.recv(4096)
        if not data:
            break
        buffer += data
        while b"\n" in buffer:
            line, buffer = buffer.split(b"\n", 1)
            out.write(line.decode() + "\n")
            out.flush()
            connection.sendall(b"OK\r\n")
connection.close()
