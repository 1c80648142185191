#!/usr/bin/env bash
# Builds the labelled grid corpus from Debian's game data packages and scores the grid guesses
# on it. Installs the packages when missing (apt only; nothing else is fetched), builds the
# grid_corpus tool, writes OUT (default build/grid-corpus) with labels.tsv, and prints the score
# table to OUT/score.txt and the terminal.
#
#   tools/grid_corpus/build_corpus.sh [BUILD_DIR] [OUT]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
out="${2:-$build/grid-corpus}"
packages=(freeciv-data pingus-data boswars-data warmux-data btanks-data teeworlds-data
          cataclysm-dda-data supertux-data minetest-data lgeneral-data lordsawar-data solarwolf
          enigma-data openclonk-data berusky-data)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "installing ${missing[*]}"
    if [[ $(id -u) -eq 0 ]]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    else
        sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    fi
fi

cmake --build "$build" -j2 --target grid_corpus
tool="$build/tools/grid_corpus/grid_corpus"
rm -rf "$out"
mkdir -p "$out"
python3 "$here/read_labels.py" "$out" "$tool"
"$tool" score "$out/labels.tsv" | tee "$out/score.txt"
