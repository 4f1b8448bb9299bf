"""Local HTTP server of the look-up tests, on 127.0.0.1 only.

Answers GET with the files of --pasta (the path's "/" made "_"), 404 when
missing; writes each path to pedidos.txt and its Accept-Encoding header to
cabecalhos.txt. Prints its port, serves until stdin closes."""
import argparse
import http.server
import os
import sys
import threading


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--pasta", required=True)
    pasta = p.parse_args().pasta

    class Manipulador(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            with open(os.path.join(pasta, "pedidos.txt"), "a") as f:
                f.write(self.path + "\n")
            with open(os.path.join(pasta, "cabecalhos.txt"), "a") as f:
                f.write("%s\n" % self.headers.get("Accept-Encoding", ""))
            arquivo = os.path.join(pasta, self.path.replace("/", "_"))
            if not os.path.isfile(arquivo):
                self.send_error(404)
                return
            with open(arquivo, "rb") as f:
                corpo = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/json;charset=UTF-8")
            self.send_header("Content-Length", str(len(corpo)))
            self.end_headers()
            self.wfile.write(corpo)

        def log_message(self, *args):
            pass

    servidor = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Manipulador)
    print(servidor.server_address[1], flush=True)
    threading.Thread(target=servidor.serve_forever, daemon=True).start()
    sys.stdin.read()
    servidor.shutdown()


main()
