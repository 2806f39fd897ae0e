# Sourced by the test commands: the run's own temporary folder, given to everything the run starts, and the check of
# what is left in it at the end. The machine's temporary folder is never compared: other programs of the machine write
# there meanwhile, and a fresh machine's is empty.
#
#   temporaire_ouvrir      makes the folder and exports TMPDIR (and the variables below); removed when the shell ends
#   temporaire_verifier    code 1, with what is left, when the run left anything in it
#
# Each build step, test, benchmark and fuzz run works in a folder of its own and removes it: the tests of GoogleTest
# each in one of their own under TMPDIR (tests/support/principal/ProcessusParTest.h), the walks and smoke tests in
# theirs (mktemp), each fuzz run in its own (scripts/fuzz.sh). What stays by design is where the console puts it in
# normal use, the temporary folder, and is known by name: the consoles' lock files (Orq-*.verrou: a lock file removed
# while another process holds it would split the lock) and the machine's folder of global instances (orq-instances,
# where every session's consoles meet).
#
# What the run cannot move stays where it is and is not checked: the X servers of the smoke tests keep their sockets
# in /tmp/.X11-unix and their lock files as /tmp/.X<n>-lock, the names every X client and server of the machine looks
# for (the X library has no setting for them); the Java runtime's performance files (/tmp/hsperfdata_<user>, fixed
# too) are not written at all (-XX:-UsePerfData).

# Names that may stay in the run's folder: an extended pattern, whole names.
temporaire_gardes='^(Orq-.*\.verrou|orq-instances)$'

temporaire_ouvrir() {
  dossier_essais=$(mktemp -d "${TMPDIR:-/tmp}/orq-essais-XXXXXX")
  trap 'rm -rf "$dossier_essais"' EXIT
  # Reachable by all, and its temporary folder open to all as the machine's is: a peer a test starts may run as
  # another user (squid) and write in its test's folder.
  chmod 755 "$dossier_essais"
  mkdir -m 1777 "$dossier_essais/tmp"
  chmod 1777 "$dossier_essais/tmp"
  export TMPDIR="$dossier_essais/tmp"
  # Without a session's runtime folder, the toolkit would make one in the temporary folder: the run gets its own.
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -m 700 "$dossier_essais/execution"
    export XDG_RUNTIME_DIR="$dossier_essais/execution"
  fi
  # The Java runtime takes its temporary folder from its own setting, not from TMPDIR.
  export JAVA_TOOL_OPTIONS="${JAVA_TOOL_OPTIONS:+$JAVA_TOOL_OPTIONS }-Djava.io.tmpdir=$TMPDIR -XX:-UsePerfData"
}

temporaire_verifier() {
  local laisses
  laisses=$(ls -A "$TMPDIR" | LC_ALL=C sort | grep -Ev "$temporaire_gardes" || true)
  [ -z "$laisses" ] && return 0
  echo "ÉCHEC : les tests ont laissé dans leur dossier temporaire ($TMPDIR) :"
  echo "$laisses"
  return 1
}
