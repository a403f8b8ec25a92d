#!/usr/bin/env python3
"""A small FTP server on 127.0.0.1 for the upload tests and the benchmark.

Prints the port it listens on as the first line of its output, then serves until killed.
  --root DIR          the server's root folder (one user has full rights on it)
  --user U --password P
  --cert PEM          offer explicit TLS (AUTH TLS) with this certificate and key
  --drop-after N      once, close the connection after N bytes of file data were received
  --commands FILE     append every command received (without the password) to FILE
"""
import argparse
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", default="user")
    parser.add_argument("--password", default="")
    parser.add_argument("--cert")
    parser.add_argument("--drop-after", type=int, default=0)
    parser.add_argument("--commands")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    base_handler = TLS_FTPHandler if args.cert else FTPHandler
    base_dtp = TLS_DTPHandler if args.cert else DTPHandler
    state = {"received": 0, "dropped": args.drop_after <= 0}

    class Dtp(base_dtp):
        # A client may start the TLS handshake of a data connection before it sends the
        # transfer command; pyftpdlib would close such a connection as idle.
        def readable(self):
            if not args.cert:
                return super().readable()
            if self._ssl_accepting or self._ssl_want_read:
                return True
            if not self.receive and not self._initialized:
                return False
            return super().readable()

        def handle_read_event(self):
            before = self.tot_bytes_received
            super().handle_read_event()
            state["received"] += self.tot_bytes_received - before
            if not state["dropped"] and state["received"] >= args.drop_after:
                state["dropped"] = True
                control = self.cmd_channel
                self.close()
                control.close()

    class Handler(base_handler):
        def pre_process_command(self, line, cmd, arg):
            if args.commands:
                with open(args.commands, "a", encoding="utf-8") as log:
                    log.write((cmd + " ****" if cmd == "PASS" else line) + "\n")
            return super().pre_process_command(line, cmd, arg)

    Handler.authorizer = authorizer
    Handler.dtp_handler = Dtp
    Handler.encoding = "utf-8"
    Handler.banner = "test server ready"
    if args.cert:
        Handler.certfile = args.cert
        # pyftpdlib 1.5.7 loses the end of some uploads over TLS 1.3 data connections (while
        # answering 226): the test server speaks TLS 1.2.
        from OpenSSL import SSL
        Handler.ssl_options = base_handler.ssl_options | SSL.OP_NO_TLSv1_3
        Handler.tls_control_required = False
        Handler.tls_data_required = False
    server = FTPServer(("127.0.0.1", 0), Handler)
    server.max_cons = 64
    print(server.address[1], flush=True)
    sys.stdout.flush()
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    import logging
    logging.basicConfig(level=getattr(logging, __import__("os").environ.get("FTP_LOG", "ERROR")))
    main()
