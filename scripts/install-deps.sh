#!/usr/bin/env bash
# Installs every Debian package the project needs: cross compilers, Wine (32- and 64-bit), Xvfb
# and the X tools that read and drive its screen (libX11 for x_screen_grab, xwd, xdotool),
# native toolchain (clang-tools-14 for clang-cl, the SDK's Microsoft-mode host), test and
# benchmark libraries. Idempotent, non-interactive, run as root.
set -euo pipefail

export DEBIAN_FRONTEND=noninteractive

packages=(
  g++-mingw-w64-i686-posix wine wine32:i386 xvfb xauth libx11-dev x11-apps xdotool
  g++-mingw-w64-x86-64-posix wine64
  cmake make ninja-build pkg-config g++ clang libclang-rt-14-dev clang-format
  llvm-14 lld-14 clang-tools-14
  googletest libgtest-dev libbenchmark-dev libpixman-1-dev
  python3 python3-matplotlib
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
"${sudo_cmd[@]}" apt-get update -q </dev/null
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
echo "install-deps: installed ${missing[*]}"
