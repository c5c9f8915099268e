#!/usr/bin/env python3
"""rsyslog with its UDP input on a free port of 127.0.0.1, as the field-by-field reference of the
console's parser.

    rsyslog_peer.py FOLDER

Prints {"port": port, "output": path} once rsyslogd runs; each message it receives becomes one line of
the output file, the fields separated by "#|#": facility, severity, host name, app name, process id,
message id, structured data, message (line breaks escaped by rsyslog). Stops rsyslogd when stdin closes,
and rsyslogd stops by itself when this peer is killed.
"""

import ctypes
import json
import os
import signal
import socket
import subprocess
import sys
import time


def free_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def end_with_parent():
    # A test that ends kills this peer rather than closing its input: rsyslogd must not run on.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def write_config(config, folder, port, output):
    with open(config, "w") as f:
        f.write('global(workDirectory="%s")\n' % folder)
        f.write('module(load="imudp")\n')
        f.write('input(type="imudp" port="%d" address="127.0.0.1")\n' % port)
        f.write('template(name="fields" type="string" string="%syslogfacility%#|#%syslogseverity%#|#'
                '%hostname%#|#%app-name%#|#%procid%#|#%msgid%#|#%structured-data%#|#%msg%\\n")\n')
        f.write('*.* action(type="omfile" file="%s" template="fields")\n' % output)


def holds_port(pid, port):
    """Whether one of the process's sockets is bound to 127.0.0.1:port. Looked up rather than tried by
    binding the port: a probe that holds the port for a moment makes rsyslogd's own bind fail, and
    rsyslogd then runs on without its input."""
    try:
        inodes = set()
        for fd in os.listdir("/proc/%d/fd" % pid):
            target = os.readlink("/proc/%d/fd/%s" % (pid, fd))
            if target.startswith("socket:["):
                inodes.add(target[len("socket:["):-1])
        with open("/proc/net/udp") as table:
            rows = [line.split() for line in table.readlines()[1:]]
    except OSError:
        return False
    local = "0100007F:%04X" % port
    return any(row[1] == local and row[9] in inodes for row in rows if len(row) > 9)


def wait_for_input(process, port, errors):
    # A loaded machine can take seconds to start it.
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline and process.poll() is None:
        if holds_port(process.pid, port):
            return True
        with open(errors) as f:
            if "imudp" in f.read():
                return False
        time.sleep(0.05)
    return False


def main():
    folder = os.path.abspath(sys.argv[1])
    os.makedirs(folder, exist_ok=True)
    output = os.path.join(folder, "rsyslog-fields.txt")
    config = os.path.join(folder, "rsyslog.conf")
    errors = os.path.join(folder, "rsyslogd-errors.txt")
    # A port another process takes first leaves rsyslogd running without its input: start again on another.
    for _ in range(5):
        port = free_port()
        write_config(config, folder, port, output)
        with open(errors, "w") as error_file:
            process = subprocess.Popen(["rsyslogd", "-n", "-f", config, "-i", os.path.join(folder, "rsyslogd.pid")],
                                       stdout=subprocess.DEVNULL, stderr=error_file, preexec_fn=end_with_parent)
        if wait_for_input(process, port, errors):
            break
        process.terminate()
        process.wait(10)
    print(json.dumps({"port": port, "output": output, "running": process.poll() is None}), flush=True)
    sys.stdin.read()
    process.terminate()
    process.wait(10)


if __name__ == "__main__":
    main()
