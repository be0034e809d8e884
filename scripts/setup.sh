#!/usr/bin/env bash
# Installs what inkstrip needs from Debian's packages (only what is missing) and builds it: the
# run path builds the program alone; the test path adds the test tools and builds the tests,
# with every warning an error.
# Usage: scripts/setup.sh [run|test]   (default run)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}

# FFmpeg's libraries record video: the program is built against their headers and loads them.
packages=(g++ cmake make pkg-config liballegro4-dev libpng-dev libgif-dev libxext-dev libxrandr-dev
  libavcodec-dev libavformat-dev libswscale-dev zlib1g-dev libutf8proc-dev libpixman-1-dev libexpat1-dev hershey-fonts-data xvfb xdotool
  imagemagick)
testing=OFF
werror=OFF
if [ "$mode" = test ]; then
  # ffmpeg: ffprobe reads the recorded videos, and a video's first frame is looked at; chromium
  # plays them from a page python3 serves; chromium and firefox-esr draw a recorded SVG, Firefox
  # driven through Marionette by Perl's Firefox::Marionette to watch it play in an <img>; groff
  # reads the manual page as man does; tesseract reads the Latin, Greek and Russian hand.
  packages+=(libgtest-dev valgrind clang libclang-rt-14-dev dpkg-dev file lintian
    x11-utils openbox desktop-file-utils appstream libxml2-utils xscreensaver xscreensaver-data
    weston xwayland ffmpeg chromium firefox-esr libfirefox-marionette-perl python3 groff-base
    tesseract-ocr tesseract-ocr-ell tesseract-ocr-rus)
  testing=ON
  werror=ON
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

# A build folder set up for the tests stays so on the run path: turning them off would leave the
# last test programs built behind, for ctest to pass on code that has since changed.
tests=$testing
grep -qsx 'BUILD_TESTING:BOOL=ON' build/CMakeCache.txt && tests=ON
cmake -S . -B build -DBUILD_TESTING="$tests" -DINKSTRIP_WERROR="$werror" >/dev/null
cmake --build build -j "$(nproc)"
# The tests read the single-line SVG fonts Inkscape ships, unpacked without Inkscape itself.
if [ "$testing" = ON ]; then
  scripts/inkscape-fonts.sh >/dev/null
fi
