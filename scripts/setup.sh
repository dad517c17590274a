#!/bin/sh
# Installs what the build needs when it is missing (Debian packages).
set -e
PKGS="cmake g++ make libgtest-dev libjpeg62-turbo-dev nlohmann-json3-dev libbenchmark-dev ccache librsvg2-bin libpng-dev fonts-dejavu-core"
MISSING=""
for p in $PKGS; do
  dpkg -s "$p" >/dev/null 2>&1 || MISSING="$MISSING $p"
done
if [ -n "$MISSING" ]; then
  echo "Installing:$MISSING"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $MISSING
fi
