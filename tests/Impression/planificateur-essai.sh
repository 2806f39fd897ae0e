# Sourced by the print smoke walks: a private print scheduler on a free loopback port, its queue "EssaiPDF" the
# default one, stopped with the script. The queue writes each job into a file of the test's own folder (the
# scheduler's file device): nothing another test prints can be taken for this test's print.
impression=$(mktemp -d)
chmod 755 "$impression"
for sous in cache etat spool tmp journaux sortie; do mkdir -p "$impression/$sous"; done
chmod 1777 "$impression/tmp"
port_cups=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cups_fixtures="$(cd "$(dirname "$0")/../fixtures/cups" && pwd)"
for conf in cupsd.conf cups-files.conf; do
  sed -e "s#@PORT@#$port_cups#g" -e "s#@DOSSIER@#$impression#g" -e 's/^FileDevice No$/FileDevice Yes/' \
    "$cups_fixtures/$conf.in" >"$impression/$conf"
done
/usr/sbin/cupsd -f -c "$impression/cupsd.conf" -s "$impression/cups-files.conf" &
pid_cups=$!
trap 'kill "$pid_cups" 2>/dev/null; wait "$pid_cups" 2>/dev/null; rm -rf "$impression"' EXIT
export CUPS_SERVER="127.0.0.1:$port_cups"
unset PRINTER LPDEST
essais=0
until lpstat -r >/dev/null 2>&1; do
  essais=$((essais + 1))
  [ "$essais" -ge 100 ] && { echo "ÉCHEC : le planificateur d'impression ne démarre pas"; exit 1; }
  sleep 0.1
done
# The test printer prints PostScript: each job's output replaces the last one in $sortie_travail.
sortie_travail="$impression/sortie/travail.ps"
# The queue and the default are checked once made, and asked again while they are not there (their commands' errors
# would otherwise only show as a console that finds no printer).
essais=0
until lpstat -d 2>/dev/null | grep -q ': EssaiPDF$'; do
  essais=$((essais + 1))
  [ "$essais" -ge 20 ] && { echo "ÉCHEC : la file EssaiPDF ne se crée pas : $erreur_file"; exit 1; }
  erreur_file=$( { lpadmin -p EssaiPDF -E -v "file://$sortie_travail" -P "$cups_fixtures/imprimante-essai.ppd" \
    -o pdftops-renderer-default=pdftocairo && lpadmin -d EssaiPDF; } 2>&1 | grep -v 'deprecated')
  lpstat -d 2>/dev/null | grep -q ': EssaiPDF$' || sleep 0.5
done
travaux_finis=0

# Called just before a print: the last job's output goes, and the jobs finished so far are counted.
avant_impression() {
  rm -f "$sortie_travail" "$impression/sortie/travail.pdf"
  travaux_finis=$(lpstat -W completed -o EssaiPDF 2>/dev/null | wc -l)
}

# Waits until the queue has finished one more job and is empty again, then turns its output into a PDF (as a PDF
# printer would) and sets `fichier` to it; fails with the message given when none comes within 60 s (the filters are
# slow on a loaded machine), saying what the queue holds (the failure names the console's windows shown), to tell a
# slow queue from a lost key or click.
attendre_pdf() {
  essais=0
  until [ "$(lpstat -W completed -o EssaiPDF 2>/dev/null | wc -l)" -gt "$travaux_finis" ] &&
    [ -z "$(lpstat -o EssaiPDF 2>/dev/null)" ] && [ -s "$sortie_travail" ]; do
    essais=$((essais + 1))
    if [ "$essais" -ge 120 ]; then
      echo "file PDF : $(lpstat -o EssaiPDF 2>/dev/null | head -n 3 | tr '\n' ' ')(travaux finis : $(lpstat -W completed -o EssaiPDF 2>/dev/null | wc -l) ; $(lpstat -p EssaiPDF 2>&1 | head -n 1))"
      echec "$1"
    fi
    sleep 0.5
  done
  fichier="$impression/sortie/travail.pdf"
  ps2pdf "$sortie_travail" "$fichier" || echec "$1 : la sortie de la file n'est pas lisible"
}
