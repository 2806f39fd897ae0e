# The maker's support-contact web service as the tests see it, over TLS on 127.0.0.1.
# argv: certificate PEM, key PEM, journal file, expected API key, mail answer ("ok", "statut3", "html", "statut1").
# Prints the port once listening. Every request is one JSON line of the journal (method, path, headers, size).
# Uploads: chunks must follow one another without gap; a chunk that is not the last is answered 206 with a cookie;
# the last one with the JSON of the service: a name holding "infecte" is refused as infected ("X"), a name holding
# "refuse" gets UploadStatus 2, a name holding "pasjson" gets an HTML page, any other is stored and named.
import http.server, json, re, ssl, sys

certificat, cle, journal, cle_api, reponse_mail = sys.argv[1:6]
recus = {}


def noter(objet):
    with open(journal, 'a', encoding='utf-8') as f:
        f.write(json.dumps(objet, ensure_ascii=False) + '\n')


class Gestion(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def repondre(self, statut, corps, type_contenu='application/json', cookie=None):
        octets = corps.encode('utf-8')
        self.send_response(statut)
        self.send_header('Content-Type', type_contenu)
        self.send_header('Content-Length', str(len(octets)))
        if cookie:
            self.send_header('Set-Cookie', cookie)
        self.end_headers()
        self.wfile.write(octets)

    def corps(self):
        return self.rfile.read(int(self.headers.get('Content-Length') or 0))

    def noter_requete(self, corps):
        noter({'methode': self.command, 'chemin': self.path, 'entetes': {k: v for k, v in self.headers.items()},
               'taille': len(corps), 'corps': corps.decode('utf-8', 'replace') if self.command == 'POST' else ''})

    def do_PUT(self):
        corps = self.corps()
        self.noter_requete(corps)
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
        corps = self.corps()
        self.noter_requete(corps)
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
contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexte.load_cert_chain(certificat, cle)
serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
print(serveur.server_address[1], flush=True)
serveur.serve_forever()
