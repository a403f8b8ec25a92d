#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 serving recorded answers for the online tests.

Prints the port it listens on as the first line of its output, then serves until killed.
  --root DIR   the answers: GET /a/b serves DIR/a/b; a request with a photo_id parameter
               serves DIR/<path>/photo_<id>.xml; a missing file answers 404
  --log FILE   append every requested path with its query to FILE
"""
import argparse
import http.server
import os
import sys
import urllib.parse


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log")
    args = parser.parse_args()
    root = os.path.realpath(args.root)

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *unused):
            pass

        def do_GET(self):
            if args.log:
                with open(args.log, "a", encoding="utf-8") as log:
                    log.write(self.path + "\n")
            url = urllib.parse.urlsplit(self.path)
            query = urllib.parse.parse_qs(url.query)
            path = url.path.lstrip("/")
            if "photo_id" in query:
                path = os.path.join(path, "photo_%s.xml" % query["photo_id"][0])
            file = os.path.realpath(os.path.join(root, path))
            if not file.startswith(root + os.sep) or not os.path.isfile(file):
                self.send_error(404)
                return
            with open(file, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
