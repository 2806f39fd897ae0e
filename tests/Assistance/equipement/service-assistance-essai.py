#!/usr/bin/env python3
# The maker's assistance web service as the tests see it, on 127.0.0.1 over HTTPS (certificate and key given), on
# a free port it prints first. Each request is printed as one JSON line (path, content type, token, body); the
# path chooses the answer:
#   /infos/ok: two notices and one without address;  /infos/illisible: 200 with a body that is not XML;
#   /infos/panne: 500;
#   /connexion/login: a sign-in address;  /connexion/login-fichier: a "file:" address;
#   /connexion/login-vide: "login" without "url";  /connexion/erreurNNN: "erreur" with code NNN;
#   /connexion/erreur-texte: a code that is not a number;  /connexion/erreur-sans-message: no "message";
#   /connexion/panne: 500 "Internal Server Error";  /connexion/illisible: 200 not XML;
#   /connexion/autre: another root.
import http.server, json, ssl, sys, threading

ECRITURE = threading.Lock()

INFOS = '''<?xml version="1.0" encoding="UTF-8"?>
<REPONSE><infosImportantes>
<infoImportante><vornfont>inconnu-du-catalogue</vornfont><titre>Maintenance ce soir</titre>
<url>https://www.exemple.fr/maintenance</url><couleurTxt>#102030</couleurTxt><couleurVornFont>pas une couleur</couleurVornFont></infoImportante>
<infoImportante><titre>Sans adresse</titre></infoImportante>
<infoImportante><titre>Nouvelle version</titre><url>https://www.exemple.fr/version</url><couleurTxt>red</couleurTxt></infoImportante>
</infosImportantes></REPONSE>'''


def connexion(cas):
    if cas == 'login':
        return 200, '<login><url>https://espace.exemple.fr/entree?jeton=42</url></login>'
    if cas == 'login-fichier':
        return 200, '<login><url>file:///etc/passwd</url></login>'
    if cas == 'login-vide':
        return 200, '<login><url></url></login>'
    if cas == 'erreur-texte':
        return 200, '<erreur><code>douze</code><message>Refus</message></erreur>'
    if cas == 'erreur-sans-message':
        return 200, '<erreur><code>150</code></erreur>'
    if cas.startswith('erreur'):
        return 200, '<erreur><code>%s</code><message>Compte inconnu</message></erreur>' % cas[len('erreur'):]
    if cas == 'panne':
        return 500, ''
    if cas == 'illisible':
        return 200, 'pas du xml <'
    return 200, '<autre/>'


class Gestion(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.0'

    def repondre(self, statut, corps):
        donnees = corps.encode('utf-8')
        self.send_response(statut)
        self.send_header('Content-Type', 'text/xml; charset=utf-8')
        self.send_header('Content-Length', str(len(donnees)))
        self.end_headers()
        self.wfile.write(donnees)

    def do_POST(self):
        corps = self.rfile.read(int(self.headers.get('Content-Length') or 0))
        ligne = json.dumps({'chemin': self.path, 'type': self.headers.get('Content-Type', ''),
                            'jeton': self.headers.get('X-Token', ''), 'corps': corps.decode('utf-8', 'replace')})
        with ECRITURE:
            sys.stdout.write(ligne + '\n')
            sys.stdout.flush()
        if self.path == '/infos/ok':
            self.repondre(200, INFOS)
        elif self.path == '/infos/illisible':
            self.repondre(200, 'ceci <n\'est> pas du XML')
        elif self.path == '/infos/panne':
            self.repondre(500, '')
        elif self.path.startswith('/connexion/'):
            self.repondre(*connexion(self.path[len('/connexion/'):]))
        else:
            self.repondre(404, '')

    def log_message(self, *a):
        pass


serveur = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Gestion)
serveur.daemon_threads = True
contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexte.load_cert_chain(sys.argv[1], sys.argv[2])
serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
print(serveur.server_address[1], flush=True)
serveur.serve_forever()
