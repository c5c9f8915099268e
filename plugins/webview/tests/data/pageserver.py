#!/usr/bin/env python3
"""Serves the web view tests' pages on 127.0.0.1, on a port the system picks, which it prints first.

/first and /second are two linked pages; /agent names the User-Agent it was asked with in its title;
every other path is 404.
"""
import html
import http.server
import sys
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        if url.path == "/first":
            self.page("First", '<a id="next" href="/second">Second</a>')
        elif url.path == "/second":
            self.page("Second", "<p>The second page</p>")
        elif url.path == "/agent":
            agent = self.headers.get("User-Agent", "")
            self.page(agent, "<p>" + html.escape(agent) + "</p>")
        else:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()

    def page(self, title, body):
        content = ("<!DOCTYPE html><html><head><meta charset='utf-8'><title>" + html.escape(title)
                   + "</title></head><body>" + body + "</body></html>").encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(content)))
        self.end_headers()
        self.wfile.write(content)

    def log_message(self, format, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    sys.exit(0)
