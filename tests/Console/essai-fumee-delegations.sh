#!/bin/sh
# The page "Déléguer l'authentification" of a server under a real window system, against the test server's scripted
# delegations (tests/fixtures/scenario-delegations.json), on a 1024x650 screen: the page shows its groups, the protocols
# the console configures with their sets, the login modes and the certificate group; the sets' list scrolls with the
# wheel to its last row, and the gear of each set opens its window with the set's settings; a set selected, the list
# scrolled away from it and the page refreshed, a gear still opens its own row's set. Then a user's clicks, each
# of which must reach the server (its journal of delegation calls on its output): a cell of the assignments, "Actif" of
# the CAS set, the window of the CAS set that departs from its workspace model (the notice, the model's values applied
# from the server, the help sheet of direct authentication, "&Valider"), the deletion of the WS-Federation set, what
# signs the metadata of the SAML set once chosen, "+" of CAS with its window and "&Valider" (a field left empty
# refused with its reason, then typed, the new set then the list's current row, the one the bin asks about), and "+" of SAML2, whose window has the server check a metadata address served by
# openssl s_server on 127.0.0.1 (a document signed by xmlsec1) before "&Valider" creates the set. Each screen is taken
# as a picture (kept in ORQ_CAPTURES_FUMEE when that names a folder); it may show no raw GUID, no English text of the
# system and no red square.
#
#   essai-fumee-delegations.sh CONSOLE ARRET LECTURE CAPTURE SERVEUR SCENARIO
#
# Run under xvfb-run and dbus-run-session; the code 77 says that the session has no accessibility bus (the test is
# skipped).
console=$1
arret=$2
lecture=$3
capture=$4
serveur=$5
scenario=$6
. "$(dirname "$0")/fumee-session.sh"

sleep 3
fenetre=$(xdotool search --all --onlyvisible --pid "$pid_console" --name '^Administration Serveur' | head -n 1)
[ -n "$fenetre" ] || echec "pas de fenêtre principale"
# The list of pages draws its entries itself: the fourth is clicked at its place in the window at its design size.
essais=0
until "$lecture" "Gestion des délégations" 10000 >/dev/null; do
  essais=$((essais + 1))
  [ "$essais" -ge 4 ] && { "$capture" "$dossier/delegations-absente.png"; echec "la page des délégations ne s'affiche pas"; }
  # shellcheck disable=SC2086
  position=$("$lecture" --position "Déléguer l'authentification") && xdotool mousemove $position click 1 ||
    xdotool mousemove --window "$fenetre" 100 $((166 + 45 * 3)) click 1
done
attendre_texte "Cochez les délégations à activer afin de définir la délégation de chaque mode de connexion."
attendre_texte "Choix de la délégation en fonction du mode de connexion"
attendre_texte "Gestion du certificat"
attendre_texte "Objet du certificat"
sleep 1
capturer delegations-page "la page des délégations"
verifier_textes "la page des délégations"

# Waits until the server wrote that call of the delegations in its journal.
attendre_appel() {
  essais=0
  until grep -q "^delegations $1" "$dossier/serveur.txt"; do
    essais=$((essais + 1))
    [ "$essais" -ge 200 ] && { "$capture" "$dossier/delegations-echec.png"; echec "$2"; }
    sleep 0.2
  done
}
# A click at a place of the page, the main window at its design size (1024x650).
cliquer() {
  xdotool mousemove --window "$fenetre" "$1" "$2" click 1
  sleep 0.5
}
# A click that must reach the server: again, a few times, while the page still rebuilds and the click is lost.
cliquer_jusqua_appel() {
  essais_clic=0
  until cliquer "$1" "$2" && timeout 10 sh -c "until grep -q \"^delegations $3\" \"$dossier/serveur.txt\"; do sleep 0.2; done"; do
    essais_clic=$((essais_clic + 1))
    [ "$essais_clic" -ge 3 ] && break
  done
  attendre_appel "$3" "$4"
}
# A click that opens the window of that title, again while it does not.
cliquer_jusqua_fenetre() {
  essais_clic=0
  until cliquer "$1" "$2" &&
    attendre_fenetre "^$3\$" 8 >/dev/null; do
    essais_clic=$((essais_clic + 1))
    [ "$essais_clic" -ge 3 ] && break
  done
}
# Closes the window of that title by its "Annuler", clicked where the window shows it now (a window placed whole on a
# small screen may move once shown, and a click at its first place is lost), again while it shows; else by Escape.
annuler_fenetre() {
  for _ in 1 2 3; do
    position=$("$lecture" --visible "Annuler" 5000) || break
    # shellcheck disable=SC2086
    xdotool mousemove $position click 1
    attendre_fermeture "$1" 6 && return 0
  done
  xdotool key Escape
}
# The window of that title, focused.
fenetre_titree() {
  f=$(attendre_fenetre "^$1\$" 20)
  [ -n "$f" ] || { "$capture" "$dossier/delegations-echec.png"; echec "pas de fenêtre « $1 »"; }
  xdotool windowfocus --sync "$f" 2>/dev/null
  echo "$f"
}

# The main window fills the screen at its design size (1024x650): the sets' list shows four rows and a half, the
# assignments list every protocol's column ("SAML2" and "Aucune" the last ones). The wheel over the sets' list scrolls
# it a row a notch, as far as its last row. Then the gear of each set, where the list draws it (the SAML2 set's once
# the list is scrolled to its end, as a user reaches it), opens its protocol's window showing that set's settings,
# with no wait box over it and without the server being asked again while it is open, closed by "Annuler" (nothing
# sent).
geometrie=$(xdotool getwindowgeometry --shell "$fenetre")
largeur=$(echo "$geometrie" | sed -n 's/^WIDTH=//p')
hauteur=$(echo "$geometrie" | sed -n 's/^HEIGHT=//p')
[ "$largeur" -eq 1024 ] && [ "$hauteur" -eq 650 ] ||
  echec "la fenêtre principale ne garde pas sa taille de conception (${largeur}x${hauteur})"
# The sets' list scrolled by that many notches of the wheel (positive: down), the pointer over its names.
defiler_jeux() {
  bouton=5
  crans=$1
  [ "$crans" -lt 0 ] && { bouton=4; crans=$((-crans)); }
  xdotool mousemove --window "$fenetre" 600 300 click --repeat "$crans" --delay 100 "$bouton"
  sleep 0.5
}
defiler_jeux 3
capturer delegations-jeux-defiles "la liste des jeux au bout de son défilement"
verifier_textes "la liste des jeux au bout de son défilement"
for engrenage in "-3|290|CAS|ENT du collège|https://cas.ent.fr/cas" \
  "0|336|Ws-Federation|Annuaire de l'académie|https://adfs.academie.fr/FederationMetadata/2007-06/FederationMetadata.xml" \
  "3|336|SAML2|Fournisseur SAML|https://idp.academie.fr/metadata"; do
  IFS='|' read -r crans y protocole nom adresse <<FIN
$engrenage
FIN
  [ "$crans" -ne 0 ] && defiler_jeux "$crans"
  lectures_avant=$(grep -c "^delegations GetConfianceMetadata" "$dossier/serveur.txt")
  cliquer_jusqua_fenetre 952 "$y" "Définir une délégation Protocole $protocole"
  fenetre_titree "Définir une délégation Protocole $protocole" >/dev/null
  # No wait box over it (one comes after 3 s of a call), and the page's refreshes meanwhile ask nothing again.
  "$lecture" "Traitement en cours..." 5000 >/dev/null &&
    { "$capture" "$dossier/delegations-echec.png"; echec "une boîte d'attente couvre la fenêtre de « $nom »"; }
  lectures=$(($(grep -c "^delegations GetConfianceMetadata" "$dossier/serveur.txt") - lectures_avant))
  [ "$lectures" -le 1 ] || echec "la confiance des métadonnées est lue $lectures fois pour la fenêtre de « $nom »"
  # The window's fields hold the set's name, its provider's address and its service address.
  for valeur in "$nom" "$adresse" "https://orq.college.fr/orq"; do
    "$lecture" --saisie 20000 "$valeur" >/dev/null || echec "la fenêtre de « $nom » ne montre pas « $valeur »"
  done
  sleep 0.5
  capturer "delegations-engrenage-$protocole" "la fenêtre de « $nom »"
  verifier_textes "la fenêtre de « $nom »"
  annuler_fenetre "^Définir une délégation"
  attendre_fermeture "^Définir une délégation" 20 || echec "la fenêtre de « $nom » ne se ferme pas par « Annuler »"
done
grep -q "^delegations Modifier" "$dossier/serveur.txt" && echec "« Annuler » a envoyé des paramètres au serveur"

# "ENT du collège" selected, the list scrolled to its end with the wheel: the page's refresh (every 10 s) leaves it
# there, and the gear of "Fournisseur SAML", where the user sees it, opens that set's window, not the selected one's.
defiler_jeux -3
cliquer 500 289
defiler_jeux 3
sleep 11
capturer delegations-jeux-defiles-apres-actualisation "la liste défilée après l'actualisation de la page"
cliquer_jusqua_fenetre 952 336 "Définir une délégation Protocole SAML2"
fenetre_titree "Définir une délégation Protocole SAML2" >/dev/null
"$lecture" --saisie 20000 "Fournisseur SAML" >/dev/null ||
  echec "l'engrenage de « Fournisseur SAML » dans la liste défilée n'ouvre pas la fenêtre de ce jeu"
annuler_fenetre "^Définir une délégation"
attendre_fermeture "^Définir une délégation" 20 || echec "la fenêtre de « Fournisseur SAML » ne se ferme pas"
# The list back at its first row, where the clicks below are placed.
defiler_jeux -3

# The CAS set follows the server's workspace model "ENT de la région" but departs from it (the scenario's
# "modelesDesJeux"): its window says so above the addresses, with the button that applies the model. The family
# offers no model to choose, so no chooser shows. The button puts the model's values, read from the server, in place
# of the settings (the name and the service address stay) and the notice goes; "&Valider" sends them.
avis="ATTENTION, les paramètres définis ne sont pas conformes aux valeurs définies par défaut pour l'ENT choisi"
appliquer="Appliquer les valeurs définies pour l'ENT"
cliquer_jusqua_fenetre 952 290 "Définir une délégation Protocole CAS"
fenetre_cas=$(fenetre_titree "Définir une délégation Protocole CAS")
attendre_texte "$avis" "la fenêtre CAS ne dit pas que le jeu s'écarte de son modèle"
"$lecture" --visible "$appliquer" 20000 >/dev/null || echec "pas de bouton « $appliquer »"
"$lecture" --visible "Mon ENT :" 2000 >/dev/null && echec "la fenêtre CAS offre un choix de modèles qu'elle n'a pas"
sleep 0.5
capturer delegations-cas-avis-modele "l'avis d'un jeu CAS écarté de son modèle"
verifier_textes "l'avis d'un jeu CAS écarté de son modèle"
# The whole window on the screen, its buttons included.
geometrie_cas=$(xdotool getwindowgeometry --shell "$fenetre_cas")
bas_cas=$(($(echo "$geometrie_cas" | sed -n 's/^Y=//p') + $(echo "$geometrie_cas" | sed -n 's/^HEIGHT=//p')))
[ "$bas_cas" -le 650 ] || echec "la fenêtre CAS dépasse l'écran ($bas_cas)"
# shellcheck disable=SC2086
position=$("$lecture" --visible "$appliquer" 5000) && xdotool mousemove $position click 1
attendre_appel "GetModeleConfigurationCas 1" "« $appliquer » ne demande pas les valeurs du modèle au serveur"
"$lecture" --saisie 20000 "https://cas.ent-region.fr/cas" >/dev/null || echec "les valeurs du modèle ne sont pas montrées"
for valeur in "ENT du collège" "https://orq.college.fr/orq"; do
  "$lecture" --saisie 5000 "$valeur" >/dev/null || echec "l'application du modèle a perdu « $valeur »"
done
"$lecture" --visible "$avis" 2000 >/dev/null && echec "l'avis reste une fois le modèle appliqué"
sleep 0.5
capturer delegations-cas-modele-applique "le jeu CAS aux valeurs de son modèle"
# The help button beside direct authentication: the sheet of the server's product. The button stands at the right
# of the check box, 238 pixels below the window's top once the model is applied (no notice, the standard layout);
# the pointer goes over it first, as the flat button takes a click only once the pointer has entered it.
essais_aide=0
until xdotool mousemove --window "$fenetre_cas" 772 248 && sleep 0.5 && xdotool click 1 &&
  attendre_fenetre "^Authentification directe par ORQ" 8 >/dev/null; do
  essais_aide=$((essais_aide + 1))
  [ "$essais_aide" -ge 3 ] && { "$capture" "$dossier/delegations-echec.png"; echec "l'aide de l'authentification directe ne s'ouvre pas"; }
  xdotool mousemove --window "$fenetre_cas" 600 248
done
sleep 0.5
capturer delegations-cas-aide-login-direct "la fiche de l'authentification directe"
xdotool key Escape
attendre_fermeture "^Authentification directe par ORQ" 20 || echec "la fiche de l'authentification directe ne se ferme pas"
xdotool windowfocus --sync "$fenetre_cas" 2>/dev/null
# shellcheck disable=SC2086
position=$("$lecture" --visible "Valider" 5000) && xdotool mousemove $position click 1 || xdotool key Return
attendre_appel "ModifierParametresCas" "« &Valider » n'envoie pas les valeurs du modèle"
attendre_fermeture "^Définir une délégation" 20 || echec "la fenêtre CAS ne se ferme pas par « Valider »"
sleep 1

# "Aucune" for the teachers' mode: the assignments go to the server.
cliquer_jusqua_appel 903 494 "AffecterModesDeLoginOuEspaces" "le choix d'une délégation n'atteint pas le serveur"
# "Actif" of the CAS set.
cliquer_jusqua_appel 300 289 "AffecterActif daCAS .* false" "la case « Actif » n'atteint pas le serveur"

# "+" of SAML2: a metadata address the server checks, then "&Valider".
if command -v openssl >/dev/null && command -v xmlsec1 >/dev/null; then
  idp="$dossier/idp"
  mkdir -p "$idp" "$XDG_CONFIG_HOME/AdminServeurOrq/Certificats/ROOT"
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$idp/idp.key" -out "$idp/idp.pem" -days 2 -subj /CN=localhost \
    -addext subjectAltName=IP:127.0.0.1,DNS:localhost 2>/dev/null || echec "certificat du fournisseur non créé"
  cp "$idp/idp.pem" "$XDG_CONFIG_HOME/AdminServeurOrq/Certificats/ROOT/idp.pem"
  der=$(openssl x509 -in "$idp/idp.pem" -outform DER | base64 -w0)
  cat >"$idp/modele.xml" <<FIN
<?xml version="1.0"?>
<EntityDescriptor xmlns="urn:oasis:names:tc:SAML:2.0:metadata" xmlns:s2="urn:oasis:names:tc:SAML:2.0:assertion" entityID="https://idp.essai">
  <Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo><CanonicalizationMethod Algorithm="http://www.w3.org/2001/10/xml-exc-c14n#"/><SignatureMethod Algorithm="http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"/><Reference URI=""><Transforms><Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/><Transform Algorithm="http://www.w3.org/2001/10/xml-exc-c14n#"/></Transforms><DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"/><DigestValue/></Reference></SignedInfo><SignatureValue/><KeyInfo><X509Data/></KeyInfo></Signature>
  <IDPSSODescriptor protocolSupportEnumeration="urn:oasis:names:tc:SAML:2.0:protocol">
    <KeyDescriptor use="signing"><KeyInfo xmlns="http://www.w3.org/2000/09/xmldsig#"><X509Data><X509Certificate>$der</X509Certificate></X509Data></KeyInfo></KeyDescriptor>
    <SingleSignOnService Binding="urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect" Location="https://idp.academie.fr/connexion"/>
    <s2:Attribute Name="urn:oid:0.9.2342.19200300.100.1.1" FriendlyName="uid"/>
  </IDPSSODescriptor>
</EntityDescriptor>
FIN
  xmlsec1 --sign --privkey-pem "$idp/idp.key,$idp/idp.pem" --output "$idp/idp.xml" "$idp/modele.xml" 2>/dev/null ||
    echec "métadonnées non signées"
  port_idp=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  (cd "$idp" && exec openssl s_server -accept "127.0.0.1:$port_idp" -cert idp.pem -key idp.key -WWW -quiet) \
    >/dev/null 2>&1 &
  pid_idp=$!
  trap 'kill "$pid_idp" 2>/dev/null' EXIT
  # The server reads the metadata when the address is left: the peer listens first (else "Impossible de contacter").
  essais_idp=0
  until python3 -c "import socket; socket.create_connection(('127.0.0.1', $port_idp), 1).close()" 2>/dev/null; do
    essais_idp=$((essais_idp + 1))
    [ "$essais_idp" -ge 100 ] && echec "le serveur des métadonnées n'écoute pas"
    sleep 0.2
  done
  cliquer_jusqua_fenetre 952 358 "Définir une délégation Protocole SAML2"
  saml=$(fenetre_titree "Définir une délégation Protocole SAML2")
  cliquer_champ_vide --window "$saml" 240 17
  saisir "IdP de l'académie"
  cliquer_champ_vide --window "$saml" 300 78
  saisir "https://127.0.0.1:$port_idp/idp.xml"
  xdotool key Tab
  attendre_appel "VerifierUrlMetadata https://127.0.0.1:$port_idp/idp.xml" "la vérification de l'adresse n'atteint pas le serveur"
  attendre_texte "URL d'authentification :" "le serveur n'a pas lu les métadonnées"
  sleep 1
  capturer delegations-saml "la fenêtre SAML"
  verifier_textes "la fenêtre SAML"
  # shellcheck disable=SC2086
  position=$("$lecture" --visible "Valider" 5000) && xdotool mousemove $position click 1 ||
    xdotool mousemove --window "$saml" 477 304 click 1
  attendre_appel "CreerParametresSaml IdP de l'académie" "« &Valider » ne crée pas le jeu SAML sur le serveur"
  kill "$pid_idp" 2>/dev/null
  sleep 1
fi

# Deleting the WS-Federation set, once confirmed.
# The row, then the list's bin beside it; again while the page still rebuilds after the creation. The list brings
# a set just created into view, at its end: it is scrolled back to its top first, where the page showed the row.
question="Confirmez-vous la suppression des paramètres de délégation \"Annuaire de l'académie\"?"
essais=0
until defiler_jeux -6 && cliquer 499 333 && cliquer 973 252 && "$lecture" "$question" 8000 >/dev/null; do
  essais=$((essais + 1))
  [ "$essais" -ge 4 ] && { "$capture" "$dossier/delegations-echec.png"; echec "pas de confirmation de la suppression"; }
  sleep 1
done
capturer delegations-suppression "la confirmation de la suppression"
# shellcheck disable=SC2086
position=$("$lecture" --visible "Oui" 5000) && xdotool mousemove $position click 1 || xdotool key Return
attendre_appel "SupprimerConfiguration daWsFed" "la suppression n'atteint pas le serveur"

# The SAML set "Fournisseur SAML" chosen in the list (a row up since the deletion): under the sets, what signs its
# metadata, nothing trusted yet.
essais=0
until cliquer 499 358 && "$lecture" "\"Fournisseur SAML\" : aucun certificat de confiance. Ses métadonnées ne sont pas authentifiées." 8000 >/dev/null; do
  essais=$((essais + 1))
  [ "$essais" -ge 4 ] && { "$capture" "$dossier/delegations-echec.png"; echec "le certificat de signature des métadonnées n'est pas montré"; }
  sleep 1
done
attendre_texte "Approuver un certificat de signature"
capturer delegations-signature-metadonnees "le certificat de signature des métadonnées"

# "+" of CAS, its window, "&Valider".
cliquer_jusqua_fenetre 952 266 "Définir une délégation Protocole CAS"
cas=$(fenetre_titree "Définir une délégation Protocole CAS")
# The name's field, clicked as the SAML one: a window that has not yet given the focus to a field loses the keys.
xdotool mousemove --window "$cas" 290 17 click 1
xdotool key ctrl+a
saisir "ENT départemental"
sleep 0.5
capturer delegations-cas "la fenêtre CAS"
# "&Valider" with a field left empty (the CAS server's address, the service's) keeps the window open and says why;
# the box closed, the cursor is in that field, where the address typed completes the set.
complete=
for adresse in "https://cas.ent-departement.fr/cas" "https://orq.college.fr/orq" ""; do
  xdotool windowfocus --sync "$cas" 2>/dev/null
  # shellcheck disable=SC2086
  position=$("$lecture" --visible "Valider" 5000) && xdotool mousemove $position click 1 || xdotool key Return
  if timeout 10 sh -c "until grep -q '^delegations CreerParametresCas' \"$dossier/serveur.txt\"; do sleep 0.2; done"; then
    complete=1
    break
  fi
  [ -n "$adresse" ] || break
  attendre_fenetre "^Erreur - " 10 >/dev/null || echec "un champ vide de la fenêtre CAS n'est pas dit"
  sleep 0.5
  "$lecture" --fenetre-active 2>/dev/null | grep -qF "Une délégation CAS a besoin d'un nom, de l'adresse de son serveur" ||
    echec "le refus d'un jeu CAS incomplet ne dit pas pourquoi"
  capturer delegations-cas-incomplete "le refus d'un jeu CAS incomplet"
  xdotool key Return
  attendre_fermeture "^Erreur - " 10 || echec "le refus d'un jeu CAS incomplet ne se ferme pas"
  xdotool windowfocus --sync "$cas" 2>/dev/null
  xdotool type --delay 20 "$adresse"
done
[ -n "$complete" ] || echec "« &Valider » ne crée pas le jeu CAS sur le serveur"
attendre_appel "CreerParametresCas ENT départemental" "« &Valider » ne crée pas le jeu CAS sur le serveur"
sleep 1
# The new set is the list's current row: the bin over the list asks about it, and "Non" keeps it.
cliquer 973 252
"$lecture" "Confirmez-vous la suppression des paramètres de délégation \"ENT départemental\"?" 8000 >/dev/null ||
  echec "la corbeille ne demande pas la suppression du jeu créé : il n'est pas la ligne courante"
# shellcheck disable=SC2086
position=$("$lecture" --visible "Non" 5000) && xdotool mousemove $position click 1 || xdotool key Escape
sleep 1
! grep -q "^delegations SupprimerConfiguration daCAS" "$dossier/serveur.txt" || echec "« Non » supprime le jeu créé"
capturer delegations-fin "la page après les changements"
verifier_textes "la page après les changements"

arreter_console
