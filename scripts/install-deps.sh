#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# As root it runs apt-get; otherwise it prints the line to run and stops.
# --bench adds what the benchmarks compare with; --robot what trying the
# real windows through the accessibility bus under a virtual display needs.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc libgl-dev
  qt6-translations-l10n
  libsodium-dev libxlsxwriter-dev
  pxlib-dev
  fonts-noto-cjk fonts-dejavu-core
  postgresql-15 libpq-dev libsqlite3-dev
  poppler-utils python3-openpyxl python3-xlrd
  dbus-daemon
)
# The benchmarks under bench/ also compare with these (not needed by make test).
if [ "${1:-}" = "--bench" ]; then
  packages+=(sqlite3 pgloader time)
fi
if [ "${1:-}" = "--robot" ]; then
  packages+=(xvfb at-spi2-core python3-pyatspi dbus-x11 xdotool imagemagick)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" = 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Run as root:" >&2
  echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
fi
