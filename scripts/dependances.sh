#!/usr/bin/env bash
# Installs the Debian packages that the console, its tests and its benchmarks need, only those missing; among
# them the programs the console starts while it runs: xdg-open (links, files, folders), pkexec (the elevated
# mode) and the session bus daemon its tests start for the file manager.
set -euo pipefail

PAQUETS=(
  build-essential cmake ninja-build ccache mold pkg-config git
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n
  libxml2-dev libxml2-utils libxmlsec1-dev libssl-dev libicu-dev zlib1g-dev
  libcurl4-openssl-dev libproxy-dev libpacparser-dev libasio-dev libzip-dev zip unzip
  libhunspell-dev hunspell hunspell-fr libqrencode-dev libsystemd-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmsgpack-cxx-dev libabsl-dev libsqlite3-dev liblitehtml-dev
  fonts-liberation2 fonts-crosextra-carlito fonts-font-awesome fonts-material-design-icons-iconfont
  fonts-fork-awesome xvfb xdotool xclip python3-xlib libxcb1-dev
  python3 python3-icu python3-fonttools openjdk-17-jdk-headless datamash
  openssl xmlsec1 curl
  squid apache2-utils
  clang libclang-rt-14-dev
  xdg-utils pkexec dbus-daemon
  libgrpc++-dev
  libgmime-3.0-dev
  python3-aiosmtpd
  zbar-tools
  nodejs jq
  cups-daemon
  cups-client
  printer-driver-cups-pdf
  ghostscript
  libqpdf-dev
  qpdf
  poppler-utils
  cups-filters
)

# npm comes with some builds of nodejs, which then refuse Debian's npm package: asked only when the command is missing.
command -v npm >/dev/null || PAQUETS+=(npm)

manquants=()
for p in "${PAQUETS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
[ ${#manquants[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installation : ${manquants[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${manquants[@]}"
