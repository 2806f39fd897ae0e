#!/usr/bin/env bash
# Installs the npm peers of the tests (a JSON Web Token signer, a reader of service-provider descriptors, two OAuth2 authorisation servers) in the
# build tree's npm folder, where the tests look for them. Versions are pinned; without the registry the tests that
# need them are skipped with a message, the rest runs.
set -uo pipefail
dossier="${1:?usage: paquets-npm.sh <dossier npm>}"
paquets=(jose@6.3.1 samlify@2.15.1 oidc-provider@9.13.3 oauth2-mock-server@8.2.3)
command -v npm >/dev/null || { echo "npm absent : tests des pairs node ignorés" >&2; exit 0; }
if [ -f "$dossier/node_modules/jose/package.json" ] && [ -f "$dossier/node_modules/samlify/package.json" ] &&
   [ -f "$dossier/node_modules/oidc-provider/package.json" ] &&
   [ -f "$dossier/node_modules/oauth2-mock-server/package.json" ]; then
  exit 0
fi
mkdir -p "$dossier"
npm install --prefix "$dossier" --no-audit --no-fund --loglevel=error "${paquets[@]}" ||
  echo "installation npm impossible : tests des pairs node ignorés" >&2
exit 0
