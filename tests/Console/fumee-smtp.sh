# Shared by the smoke tests that send mail: starts the loopback SMTP sink (the script given as the first argument,
# python3-aiosmtpd) in a private folder, and sets `travail` (that folder, removed at the end with the sink stopped)
# and `port_smtp`. Its received mails land in "$travail/courriers.jsonl". Without aiosmtpd the test is skipped
# (code 77).
demarrer_smtp() {
  /usr/bin/python3 -c 'import aiosmtpd' 2>/dev/null || { echo "python3-aiosmtpd absent : essai ignoré"; exit 77; }
  travail=$(mktemp -d)
  mkfifo "$travail/smtp.entree"
  /usr/bin/python3 "$1" clair "$travail/courriers.jsonl" <"$travail/smtp.entree" >"$travail/smtp.txt" &
  pid_smtp=$!
  # The sink reads its standard input until it closes: this descriptor keeps it open as long as the test runs.
  exec 9>"$travail/smtp.entree"
  trap 'kill $pid_smtp 2>/dev/null; rm -rf "$travail"' EXIT
  local essais=0
  until grep -q '^PORT ' "$travail/smtp.txt"; do
    essais=$((essais + 1))
    [ "$essais" -ge 100 ] && { echo "ÉCHEC : le serveur SMTP n'écoute pas"; exit 1; }
    sleep 0.2
  done
  port_smtp=$(sed -n 's/^PORT //p' "$travail/smtp.txt")
}
