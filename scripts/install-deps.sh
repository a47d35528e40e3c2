#!/usr/bin/env bash
# Installs every Debian package the project needs: cross compilers, Wine (32- and 64-bit) with
# the fonts it draws its own parts with (Marlett's caption buttons), Xvfb and the X tools that
# read and drive its screen (libX11 for x_screen_grab, xwd, xdotool), the OCR that reads the
# screen's German words, native toolchain, test and benchmark libraries; and generates the
# German locale that the demo and the Wine tests run under, so that Wine's own buttons speak
# German; clang-tools-14 gives clang-cl, for the SDK's Microsoft-mode host. Idempotent,
# non-interactive, run as root.
set -euo pipefail

export DEBIAN_FRONTEND=noninteractive

packages=(
  g++-mingw-w64-i686-posix wine wine32:i386 xvfb xauth libx11-dev x11-apps xdotool
  g++-mingw-w64-x86-64-posix wine64
  fonts-wine locales tesseract-ocr tesseract-ocr-deu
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

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
else
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
  fi
  "${sudo_cmd[@]}" apt-get update -q </dev/null
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
  echo "install-deps: installed ${missing[*]}"
fi

# The locale of the Wine runs (scripts/wine-env.sh): Debian's locales package ships it
# commented out in /etc/locale.gen.
locale=de_DE.UTF-8
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  if grep -q "^# *$locale UTF-8" /etc/locale.gen; then
    "${sudo_cmd[@]}" sed -i "s/^# *$locale UTF-8/$locale UTF-8/" /etc/locale.gen
  elif ! grep -q "^$locale UTF-8" /etc/locale.gen; then
    echo "$locale UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo_cmd[@]}" locale-gen </dev/null
  echo "install-deps: generated the locale $locale"
fi
