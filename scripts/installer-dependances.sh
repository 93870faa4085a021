#!/usr/bin/env bash
# Installe, depuis les paquets Debian, tout ce qu'il faut pour construire et tester Ormelune.
# Peut être relancé sans dommage : apt-get n'installe que ce qui manque.
set -euo pipefail

paquets=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libgif-dev
  clang libclang-rt-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
  fonts-dejavu-core fonts-dejavu-extra desktop-file-utils shared-mime-info dpkg-dev
  lintian appstream man-db bash-completion
  xvfb xauth xdotool imagemagick openbox
  pybind11-dev python3-dev python3-pybind11 python3-numpy python3-pytest python3-matplotlib python3-pandas
)

manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
if [ ${#manquants[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -q
  $sudo_cmd apt-get install -y -q --no-install-recommends "${manquants[@]}"
fi
