"""A recording HTTP proxy for the host's backend: forwards every request unchanged to the sandbox
and keeps its request line, its headers in wire order, its body and the answer's body. Requests
are forwarded one at a time, so the record's order is the order the sandbox handled them in.

    proxy = RecordingProxy("127.0.0.1", sandbox_port)   # listens on a free port
    ... ekyc-host --backend http://127.0.0.1:%d/ % proxy.port ...
    proxy.requests  ->  [{"method": "POST", "path": "/user-api/…", "headers": [...], "body": b"…",
                          "answer": b"…"}]

With a cookie given, every answer also sets it, as a gateway in front of the backend might: the
module must never send it back.
"""

import http.client
import http.server
import threading


class RecordingProxy:
    def __init__(self, upstream_host, upstream_port, cookie=None):
        self.requests = []
        self._lock = threading.Lock()
        proxy = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def _forward(self):
                # The request line's own target: the server reduces a leading "//" in self.path.
                target = self.requestline.split(" ")[1]
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length) if length else b""
                with proxy._lock:
                    record = {"method": self.command, "path": target,
                              "headers": list(self.headers.items()), "body": body, "answer": b""}
                    proxy.requests.append(record)
                    upstream = http.client.HTTPConnection(upstream_host, upstream_port, timeout=30)
                    upstream.putrequest(self.command, target, skip_host=True,
                                        skip_accept_encoding=True)
                    for name, value in self.headers.items():
                        upstream.putheader(name, value)
                    upstream.endheaders(body)
                    answer = upstream.getresponse()
                    payload = answer.read()
                    upstream.close()
                    record["answer"] = payload
                self.send_response_only(answer.status, answer.reason)
                for name, value in answer.getheaders():
                    if name.lower() not in ("content-length", "connection", "transfer-encoding"):
                        self.send_header(name, value)
                if cookie:
                    self.send_header("Set-Cookie", cookie)
                self.send_header("Content-Length", str(len(payload)))
                self.end_headers()
                self.wfile.write(payload)

            do_GET = do_POST = do_PUT = do_DELETE = _forward

        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self._server.daemon_threads = True
        self.port = self._server.server_address[1]
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def take(self):
        """The requests recorded so far, in order; the record starts afresh."""
        with self._lock:
            taken, self.requests = self.requests, []
        return taken

    def close(self):
        self._server.shutdown()
        self._server.server_close()
