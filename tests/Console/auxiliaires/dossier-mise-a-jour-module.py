# The update folder of a resource module, over HTTP on 127.0.0.1: serves the module given with one French text
# replaced, and its SHA-256 (the file's name with ".sha256" added). Prints "port N" once it listens, then one line
# per request ("GET /name"), until it is killed. Test equipment only.
#
#   dossier-mise-a-jour-module.py MODULE ANCIEN_TEXTE NOUVEAU_TEXTE
#
# The module layout: "ORQRES01", the number of resources (32 bits), then each resource: the length of its name
# (8 bits), the name, its language (16 bits), the size of its data (32 bits) and the data; little-endian.
import hashlib
import http.server
import os
import struct
import sys

chemin, ancien, nouveau = sys.argv[1], sys.argv[2].encode(), sys.argv[3].encode()
with open(chemin, "rb") as fichier:
    octets = fichier.read()
if octets[:8] != b"ORQRES01":
    sys.exit("pas un module : " + chemin)
(nombre,) = struct.unpack_from("<I", octets, 8)
position = 12
ressources = []
for _ in range(nombre):
    longueur = octets[position]
    nom = octets[position + 1:position + 1 + longueur]
    position += 1 + longueur
    langue, taille = struct.unpack_from("<HI", octets, position)
    position += 6
    donnees = octets[position:position + taille]
    position += taille
    if nom == b"CHAINES" and langue == 12:
        remplace = donnees.replace(b">" + ancien + b"</chaine>", b">" + nouveau + b"</chaine>")
        if remplace == donnees:
            sys.exit("texte absent de la base française : " + sys.argv[2])
        donnees = remplace
    ressources.append((nom, langue, donnees))
module = b"ORQRES01" + struct.pack("<I", len(ressources))
for nom, langue, donnees in ressources:
    module += bytes([len(nom)]) + nom + struct.pack("<HI", langue, len(donnees)) + donnees

nom_module = "/" + os.path.basename(chemin)
contenus = {nom_module: module, nom_module + ".sha256": hashlib.sha256(module).hexdigest().encode() + b"\n"}


class Dossier(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        print("GET " + self.path, flush=True)
        contenu = contenus.get(self.path)
        self.send_response(200 if contenu is not None else 404)
        self.send_header("Content-Length", str(len(contenu or b"")))
        self.end_headers()
        self.wfile.write(contenu or b"")

    def log_message(self, *arguments):
        pass


serveur = http.server.HTTPServer(("127.0.0.1", 0), Dossier)
print("port %d" % serveur.server_address[1], flush=True)
serveur.serve_forever()
