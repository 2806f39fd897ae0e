# The download folder of the substitute update service: the files of a folder served over HTTPS on 127.0.0.1,
# with the certificate and key given; prints its port, then serves until it is killed.
#
#   python3 depot-https-maj.py DOSSIER CERTIFICAT CLE
import functools
import http.server
import ssl
import sys


class Gestion(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *a):
        pass


serveur = http.server.HTTPServer(("127.0.0.1", 0), functools.partial(Gestion, directory=sys.argv[1]))
contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexte.load_cert_chain(sys.argv[2], sys.argv[3])
serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
print(serveur.server_address[1], flush=True)
serveur.serve_forever()
