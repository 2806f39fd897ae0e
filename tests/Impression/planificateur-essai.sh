# Sourced by the print smoke walks: a private print scheduler on a free loopback port, its PDF queue "EssaiPDF" the
# default one, stopped with the script; the files it writes land in $sortie_pdf, whose listing before the walk is
# kept in $impression/avant.txt.
impression=$(mktemp -d)
chmod 755 "$impression"
for sous in cache etat spool tmp journaux; do mkdir -p "$impression/$sous"; done
chmod 1777 "$impression/tmp"
port_cups=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cups_fixtures="$(cd "$(dirname "$0")/../fixtures/cups" && pwd)"
for conf in cupsd.conf cups-files.conf; do
  sed -e "s#@PORT@#$port_cups#g" -e "s#@DOSSIER@#$impression#g" "$cups_fixtures/$conf.in" >"$impression/$conf"
done
/usr/sbin/cupsd -f -c "$impression/cupsd.conf" -s "$impression/cups-files.conf" &
pid_cups=$!
trap 'kill "$pid_cups" 2>/dev/null; rm -rf "$impression"' EXIT
export CUPS_SERVER="127.0.0.1:$port_cups"
unset PRINTER LPDEST
essais=0
until lpstat -r >/dev/null 2>&1; do
  essais=$((essais + 1))
  [ "$essais" -ge 100 ] && { echo "ÉCHEC : le planificateur d'impression ne démarre pas"; exit 1; }
  sleep 0.1
done
lpadmin -p EssaiPDF -E -v cups-pdf:/ -P "$cups_fixtures/imprimante-essai.ppd" -o pdftops-renderer-default=pdftocairo 2>/dev/null
lpadmin -d EssaiPDF
sortie_pdf="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
mkdir -p "$sortie_pdf"
ls "$sortie_pdf" >"$impression/avant.txt"

# Notes the PDFs present just before a print: the PDF filter writes every scheduler's files into that one folder, and
# a file of an earlier test (or of a first pass before its rerun) may land there after this script began.
noter_pdf_presents() {
  ls "$sortie_pdf" >"$impression/avant.txt"
}

# Waits until the PDF queue is empty again with a new PDF in $sortie_pdf, and sets `fichier` to that file; fails
# with the message given when none comes within 60 s (the PDF filter is slow on a loaded machine), saying
# what the queue holds and which of the console's windows show, to tell a slow queue from a lost key or click.
attendre_pdf() {
  essais=0
  nouveau=
  until [ -n "$nouveau" ] && [ -z "$(lpstat -o EssaiPDF 2>/dev/null)" ]; do
    essais=$((essais + 1))
    if [ "$essais" -ge 120 ]; then
      echo "file PDF : $(lpstat -o EssaiPDF 2>/dev/null | head -n 3 | tr '\n' ' ')(travaux finis : $(lpstat -W completed -o EssaiPDF 2>/dev/null | wc -l))"
      for montree in $(xdotool search --all --onlyvisible --pid "${pid_console:-0}" --name . 2>/dev/null); do
        echo "fenêtre montrée : $(xdotool getwindowname "$montree" 2>/dev/null)"
      done
      echec "$1"
    fi
    sleep 0.5
    nouveau=$(ls "$sortie_pdf" | grep -vxF -f "$impression/avant.txt" | grep '\.pdf$' | head -n 1)
  done
  sleep 1
  fichier="$sortie_pdf/$nouveau"
}
