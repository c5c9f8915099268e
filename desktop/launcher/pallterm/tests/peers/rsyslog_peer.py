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


def main():
    folder = os.path.abspath(sys.argv[1])
    os.makedirs(folder, exist_ok=True)
    output = os.path.join(folder, "rsyslog-fields.txt")
    port = free_port()
    config = os.path.join(folder, "rsyslog.conf")
    with open(config, "w") as f:
        f.write('global(workDirectory="%s")\n' % folder)
        f.write('module(load="imudp")\n')
        f.write('input(type="imudp" port="%d" address="127.0.0.1")\n' % port)
        f.write('template(name="fields" type="string" string="%syslogfacility%#|#%syslogseverity%#|#'
                '%hostname%#|#%app-name%#|#%procid%#|#%msgid%#|#%structured-data%#|#%msg%\\n")\n')
        f.write('*.* action(type="omfile" file="%s" template="fields")\n' % output)
    process = subprocess.Popen(["rsyslogd", "-n", "-f", config, "-i", os.path.join(folder, "rsyslogd.pid")],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=end_with_parent)
    # Ready once its input is bound: binding the port again then fails.
    for _ in range(200):
        probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            probe.bind(("127.0.0.1", port))
            probe.close()
            if process.poll() is not None:
                break
            time.sleep(0.05)
        except OSError:
            probe.close()
            break
    print(json.dumps({"port": port, "output": output, "running": process.poll() is None}), flush=True)
    sys.stdin.read()
    process.terminate()
    process.wait(10)


if __name__ == "__main__":
    main()
