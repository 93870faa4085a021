#!/usr/bin/env bash
# Installe, depuis les paquets Debian, tout ce qu'il faut pour construire et tester Ormelune.
# Peut être relancé sans dommage : apt-get n'installe que ce qui manque.
set -euo pipefail

paquets=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libssl-dev libgif-dev
  clang libclang-rt-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
  fonts-dejavu-core fonts-dejavu-extra desktop-file-utils shared-mime-info dpkg-dev
  lintian appstream man-db bash-completion
  xvfb xauth xdotool imagemagick openbox
  # Le test d'une étude sur une vraie grappe Slurm d'un nœud.
  slurmctld slurmd slurm-client munge
  # La page web : le cœur en WebAssembly (emscripten, dont les outils JavaScript lisent acorn), le
  # navigateur sans tête de ses tests, Node.js qui lance leur pilote et Python qui sert la page.
  emscripten node-acorn chromium nodejs python3
  # Le module Python : pybind11 et NumPy pour le construire, pytest, matplotlib et pandas pour ses
  # tests et son tutoriel.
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
# npm vient avec le Node.js de certaines machines ; sinon, celui de Debian.
if ! command -v npm >/dev/null; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q --no-install-recommends npm
fi
