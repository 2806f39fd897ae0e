#!/usr/bin/env python3
# The maker's support services as the tests see them, on 127.0.0.1 over HTTPS (certificate and key given), on a free
# port printed first:
#
#   service-assistance-essai.py CERTIFICAT CLE [JOURNAL CLE_API REPONSE_MAIL]
#
# Each request is noted as one JSON line: in JOURNAL when it is given (method, path, headers, size, body of a POST),
# else on the standard output (path, content type, token, body).
#
# The assistance window's services (answers in XML), chosen by the path:
#   /infos/ok: two notices and one without address;  /infos/illisible: 200 with a body that is not XML;
#   /infos/panne: 500;
#   /connexion/login: a sign-in address;  /connexion/login-fichier: a "file:" address;
#   /connexion/login-vide: "login" without "url";  /connexion/erreurNNN: "erreur" with code NNN;
#   /connexion/erreur-texte: a code that is not a number;  /connexion/erreur-sans-message: no "message";
#   /connexion/panne: 500 "Internal Server Error";  /connexion/illisible: 200 not XML;
#   /connexion/autre: another root.
#
# The support-contact web service (answers in JSON) under /assistance/v1/, its key CLE_API in "Api-Key":
#   PUT Upload: chunks must follow one another without gap; a chunk that is not the last is answered 206 with a
#   cookie; the last one with the JSON of the service: a name holding "infecte" is refused as infected ("X"), a name
#   holding "refuse" gets UploadStatus 2, a name holding "pasjson" gets an HTML page, any other is stored and named.
#   POST Mail: answered as REPONSE_MAIL says ("ok", "statut3", "html", "statut1").
import http.server, json, re, ssl, sys, threading

certificat, cle = sys.argv[1:3]
journal = sys.argv[3] if len(sys.argv) > 3 else None
cle_api = sys.argv[4] if len(sys.argv) > 4 else None
reponse_mail = sys.argv[5] if len(sys.argv) > 5 else 'ok'
ECRITURE = threading.Lock()
recus = {}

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
    protocol_version = 'HTTP/1.1'

    def repondre(self, statut, corps, type_contenu='application/json', cookie=None):
        octets = corps.encode('utf-8')
        self.send_response(statut)
        self.send_header('Content-Type', type_contenu)
        self.send_header('Content-Length', str(len(octets)))
        if cookie:
            self.send_header('Set-Cookie', cookie)
        if self.close_connection:
            self.send_header('Connection', 'close')
        self.end_headers()
        self.wfile.write(octets)

    def noter(self, corps):
        if journal:
            ligne = {'methode': self.command, 'chemin': self.path, 'entetes': {k: v for k, v in self.headers.items()},
                     'taille': len(corps), 'corps': corps.decode('utf-8', 'replace') if self.command == 'POST' else ''}
            with ECRITURE, open(journal, 'a', encoding='utf-8') as f:
                f.write(json.dumps(ligne, ensure_ascii=False) + '\n')
        else:
            ligne = {'chemin': self.path, 'type': self.headers.get('Content-Type', ''),
                     'jeton': self.headers.get('X-Token', ''), 'corps': corps.decode('utf-8', 'replace')}
            with ECRITURE:
                sys.stdout.write(json.dumps(ligne) + '\n')
                sys.stdout.flush()

    def lire(self):
        corps = self.rfile.read(int(self.headers.get('Content-Length') or 0))
        self.noter(corps)
        return corps

    def do_PUT(self):
        corps = self.lire()
        if self.headers.get('Api-Key') != cle_api or self.path != '/assistance/v1/Upload':
            return self.repondre(403, '{"Statut": 9}')
        nom = self.headers.get('X-Upload-Content-Name', '')
        plage = self.headers.get('Content-Range')
        if plage:
            m = re.fullmatch(r'bytes (\d+)-(\d+)/(\d+)', plage)
            debut, fin, total = (int(x) for x in m.groups())
            if debut != recus.get(nom, 0) or fin - debut + 1 != len(corps):
                return self.repondre(400, '{"Statut": 8}')
        else:
            debut, total = 0, len(corps)
        recus[nom] = debut + len(corps)
        if recus[nom] < total:
            return self.repondre(206, '', 'text/plain', 'session=%s-%d' % (re.sub(r'\W', '', nom), recus[nom]))
        if 'infecte' in nom:
            return self.repondre(200, json.dumps({'Statut': 0, 'UploadStatus': 1, 'NomInfection': 'X'}))
        if 'refuse' in nom:
            return self.repondre(200, json.dumps({'Statut': 0, 'UploadStatus': 2}))
        if 'pasjson' in nom:
            return self.repondre(500, '<html>erreur</html>', 'text/html')
        return self.repondre(200, json.dumps({'Statut': 0, 'UploadStatus': 0, 'NomFichier': 'stocke-' + nom,
                                              'IdentifiantFichier': 'id-' + nom}))

    def do_POST(self):
        corps = self.lire()
        if self.path.startswith('/assistance/v1/'):
            return self.mail()
        # The assistance window's services answer once and close, as the maker's do.
        self.close_connection = True
        xml = 'text/xml; charset=utf-8'
        if self.path == '/infos/ok':
            self.repondre(200, INFOS, xml)
        elif self.path == '/infos/illisible':
            self.repondre(200, 'ceci <n\'est> pas du XML', xml)
        elif self.path == '/infos/panne':
            self.repondre(500, '', xml)
        elif self.path.startswith('/connexion/'):
            self.repondre(*connexion(self.path[len('/connexion/'):]), xml)
        else:
            self.repondre(404, '', xml)

    def mail(self):
        if self.headers.get('Api-Key') != cle_api or self.path != '/assistance/v1/Mail':
            return self.repondre(403, '{"Statut": 9}')
        if reponse_mail == 'statut3':
            return self.repondre(200, json.dumps({'Statut': 3, 'Adresse': 'A'}))
        if reponse_mail == 'statut1':
            return self.repondre(200, json.dumps({'Statut': 1, 'Exception': 'Refus du service'}))
        if reponse_mail == 'html':
            return self.repondre(502, '<html><body>Passerelle</body></html>', 'text/html')
        return self.repondre(200, '{"Statut": 0}')

    def log_message(self, *a):
        pass


serveur = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Gestion)
serveur.daemon_threads = True
contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexte.load_cert_chain(certificat, cle)
serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
print(serveur.server_address[1], flush=True)
serveur.serve_forever()
