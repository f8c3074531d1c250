#!/usr/bin/env bash
# Makes sure the Debian packages that a make target needs are installed.
#   scripts/deps.sh build|check|fuzz|run|bench|package
# As root it installs what is missing with apt-get; as any other user it prints the one
# apt-get line to run and fails.
set -euo pipefail

build_packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev
    libcairo2-dev libxcb1-dev libxcb-xkb-dev libxcb-shape0-dev libxcb-randr0-dev libxcb-xfixes0-dev
    libxkbcommon-dev libxkbcommon-x11-dev libfontconfig-dev fonts-liberation2
    libx11-dev)
# The installation's tests check the desktop entries, the manual pages and the package.
install_packages=(desktop-file-utils man-db dpkg-dev file)
# The font fallback tests draw what Liberation lacks from DejaVu.
check_packages=(fonts-dejavu-core xvfb xdotool x11-utils x11-xserver-utils openbox wmctrl xclip xcompmgr util-linux mount
    libclang-rt-14-dev
    "${install_packages[@]}")
fuzz_packages=(clang libclang-rt-14-dev)

wanted=("${build_packages[@]}")
case "${1:-build}" in
  build) ;;
  check|run|bench) wanted+=("${check_packages[@]}") ;;
  fuzz) wanted+=("${fuzz_packages[@]}") ;;
  package) wanted+=("${install_packages[@]}") ;;
  *) echo "usage: $0 build|check|run|bench|fuzz|package" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

line="apt-get install -y ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "Missing Debian packages. Run as root:" >&2
  echo "  apt-get update && $line" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
