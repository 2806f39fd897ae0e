# Shared by the smoke tests of the updates: sourced after the script has set service (the substitute update
# service), travail (a folder of the test's own) and versions (the published versions, separated by blanks). It
# makes an authority, a certificate of 127.0.0.1 and a publisher's key with openssl, publishes a signed catalogue
# and one signed package a version in "$travail/depot", serves that folder over HTTPS on the loopback and starts
# the substitute on the pipe ORQ_TUBE_SERVICE_MAJ, trusting that authority and that key and installing into
# "$travail/installe". Its output goes to "$travail/service.txt"; pid_https and pid_service name both processes.
ossl() {
  (cd "$travail" && openssl "$@" >/dev/null 2>&1) || echec "openssl $1 a échoué"
}
ossl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout autorite.key -out autorite.pem \
  -days 2 -subj "/CN=Autorite essai"
printf 'subjectAltName=IP:127.0.0.1\n' >"$travail/ext.cnf"
ossl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout serveur.key -out serveur.csr \
  -subj "/CN=127.0.0.1"
ossl x509 -req -in serveur.csr -CA autorite.pem -CAkey autorite.key -CAcreateserial -out serveur.pem -days 2 \
  -extfile ext.cnf
ossl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out editeur.key
ossl pkey -in editeur.key -pubout -out editeur.pub
mkdir -p "$travail/depot"
: >"$travail/depot/catalogue.txt"
for version in $versions; do
  printf 'paquet de la version %s\n' "$version" >"$travail/depot/paquet-$version.bin"
  printf '%s paquet-%s.bin\n' "$version" "$version" >>"$travail/depot/catalogue.txt"
  ossl dgst -sha256 -sign editeur.key -out "depot/paquet-$version.bin.sig" "depot/paquet-$version.bin"
done
ossl dgst -sha256 -sign editeur.key -out depot/catalogue.txt.sig depot/catalogue.txt

: >"$travail/https.txt"
python3 "$(dirname "$0")/auxiliaires/depot-https-maj.py" "$travail/depot" "$travail/serveur.pem" "$travail/serveur.key" \
  >"$travail/https.txt" 2>&1 &
pid_https=$!
essais=0
until grep -q '^[0-9]' "$travail/https.txt"; do
  essais=$((essais + 1))
  [ "$essais" -ge 100 ] && echec "le dossier HTTPS n'écoute pas"
  sleep 0.2
done
port_https=$(head -n 1 "$travail/https.txt")
printf '{"depot": "https://127.0.0.1:%s/", "autorite": "%s", "clePublique": "%s", "dossierInstallation": "%s", "journal": "%s"}\n' \
  "$port_https" "$travail/autorite.pem" "$travail/editeur.pub" "$travail/installe" \
  "<ROOT><EVENTS><EVENT metainfo=\\\"TEVENEMENTDEMARRAGE\\\"><CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><MESSAGE>demarrage</MESSAGE><DATE>$(date +%Y-%m-%dT%H:%M:%S)</DATE></EVENT></EVENTS></ROOT>" \
  >"$travail/script.json"
: >"$travail/service.txt"
"$service" --tube "$ORQ_TUBE_SERVICE_MAJ" --script "$travail/script.json" >"$travail/service.txt" 2>&1 &
pid_service=$!
essais=0
until grep -q '^pret' "$travail/service.txt"; do
  essais=$((essais + 1))
  [ "$essais" -ge 100 ] && echec "le service de mise à jour n'écoute pas : $(cat "$travail/service.txt")"
  sleep 0.2
done

# Waits until the service's output has that line (40 s at most).
attendre_appel() {
  essais=0
  until grep -q "^appel $1" "$travail/service.txt"; do
    essais=$((essais + 1))
    [ "$essais" -ge 200 ] && echec "le service n'a pas reçu « $1 » : $(cat "$travail/service.txt")"
    sleep 0.2
  done
}
