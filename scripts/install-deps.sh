#!/usr/bin/env bash
# Installs the Debian packages the build needs, and only those that are missing.
# Safe to run repeatedly; does nothing when everything is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang
  libjsoncpp-dev libtinyxml-dev libpugixml-dev libcurl4-openssl-dev libssl-dev
  zlib1g-dev libminizip-dev libpng-dev libjpeg-dev libfreetype-dev fonts-dejavu-core
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless zip unzip
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
