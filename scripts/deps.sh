#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build (and, with "test", the test suite) needs, when any
# is missing. Runs apt-get only if something is absent, so a prepared machine starts fast.
set -euo pipefail
pkgs=(cmake g++ make pkg-config qt6-base-dev libmspack-dev libsodium-dev
      libx11-dev libx11-xcb-dev libxcb-shm0-dev libjpeg62-turbo-dev libpulse-dev fonts-liberation fonts-dejavu-core)
pkgs+=(qt6-wayland)   # native windows on a Wayland desktop
pkgs+=(qt6-image-formats-plugins libheif-dev)   # WebP and TIFF backgrounds through Qt's plugins, HEIC/HEIF through libheif
if [ "${1:-}" = test ]; then
  pkgs+=(googletest libgtest-dev libbenchmark-dev xvfb xdotool x11-utils mscompress imagemagick
         clang libclang-rt-14-dev locales xplanet twm xfonts-base)   # twm: a window manager for the lock test to kill
  pkgs+=(appstream groff-base desktop-file-utils)   # checking the manual page, AppStream and desktop entries
  pkgs+=(sway grim wtype)   # the headless Wayland desktop of the whole-program tests (setpriv: util-linux)
  pkgs+=(pulseaudio pulseaudio-utils sox)   # the sound tests: a private sound server, its recorder, sox for the figures
  pkgs+=(python3-pyatspi at-spi2-core)   # the accessibility dump of the setup dialog (tests/setup/atspi_dump.py)
  pkgs+=(libjpeg-turbo-progs xplanet-images)   # the performance table: djpeg beside the scene composition, xplanet's maps
fi
if [ "${1:-}" = package ]; then
  pkgs+=(dpkg-dev debhelper fakeroot lintian appstream groff-base man-db desktop-file-utils libxml2-utils
         xscreensaver xvfb x11-utils xdotool imagemagick inotify-tools)   # building, checking and trying the Debian package
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# The number-format tests switch to a German locale to prove "." stays the decimal point.
if [ "${1:-}" = test ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "warning: no German locale; a locale test will skip"
fi
