#!/usr/bin/env bash
# Installs the Debian packages the project builds with, and only those that are missing.
# Safe to run again and again: when everything is there it changes nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev lld ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  uuid-dev nettle-dev nlohmann-json3-dev libcurl4-openssl-dev libpugixml-dev
  libpng-dev libturbojpeg0-dev zlib1g-dev
  libicu-dev libfreetype-dev fonts-dejavu-core
  libcpp-httplib-dev
  libsdl2-dev xvfb libx11-dev
  libespeak-ng-dev espeak-ng-data
)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
