#!/usr/bin/env python3
"""Serves a directory on 127.0.0.1 for the browser tests, with byte ranges, which a browser needs
to seek in a video; a page's POST to /said/NAME is written to the file said-NAME there. Prints the
port it listens on, then serves until it is ended.
Usage: serve.py DIRECTORY"""
import http.server
import os
import re
import sys


class Ranged(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        wanted = re.fullmatch(r"bytes=(\d*)-(\d*)", self.headers.get("Range", ""))
        path = self.translate_path(self.path)
        if not wanted or not os.path.isfile(path):
            return super().send_head()
        size = os.path.getsize(path)
        first, last = wanted.groups()
        start = int(first) if first else max(0, size - int(last))
        end = min(int(last), size - 1) if first and last else size - 1
        if start >= size or start > end:
            self.send_error(416)
            return None
        body = open(path, "rb")
        body.seek(start)
        self.send_response(206)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Range", f"bytes {start}-{end}/{size}")
        self.send_header("Content-Length", str(end - start + 1))
        self.send_header("Accept-Ranges", "bytes")
        self.end_headers()
        self.remaining = end - start + 1
        return body

    def copyfile(self, source, outputfile):
        left = getattr(self, "remaining", None)
        while left is None or left > 0:
            chunk = source.read(65536 if left is None else min(65536, left))
            if not chunk:
                break
            outputfile.write(chunk)
            if left is not None:
                left -= len(chunk)

    def do_POST(self):
        name = re.fullmatch(r"/said/([\w.-]+)", self.path)
        if not name:
            self.send_error(404)
            return
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with open("said-" + name.group(1) + ".part", "wb") as out:
            out.write(body)
        os.rename("said-" + name.group(1) + ".part", "said-" + name.group(1))
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


os.chdir(sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Ranged)
print(server.server_address[1], flush=True)
server.serve_forever()
