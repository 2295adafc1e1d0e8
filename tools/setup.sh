#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds and runs with (through sudo
# when not root). Safe to run again: apt skips what is already there.
# `tools/setup.sh --fuzz` adds clang with libFuzzer and the symbolizer, which
# only tools/fuzz.sh needs.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libbullet-dev libbox2d-dev librecast-dev
  libsdl2-dev libimgui-dev libopengl-dev libegl-dev libgl-dev libgl1-mesa-dri xvfb
  libopenal-dev libsndfile1-dev
  nlohmann-json3-dev libglm-dev libstb-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core sox clang-format zlib1g-dev
)
if [ "${1:-}" = "--fuzz" ]; then packages+=(clang libclang-rt-dev llvm); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
