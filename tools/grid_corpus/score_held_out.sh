#!/usr/bin/env bash
# Scores the grid guesses on the held-out sheets: games kept out of the corpus and never used to
# tune the guess (see read_held_out_labels.py), so the score shows how the guess does on sheets
# it has never seen. Fetches the packages with `apt-get download` (nothing is installed), needs
# ImageMagick's `convert` for the XPM pictures, builds the grid_corpus tool (configure BUILD_DIR
# with -DTAVREL_BUILD_BENCHMARKS=ON), writes OUT (default BUILD_DIR/grid-held-out) with
# labels.tsv, and prints the score table to OUT/score.txt and the terminal.
#
#   tools/grid_corpus/score_held_out.sh [BUILD_DIR] [OUT]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
out="${2:-$build/grid-held-out}"

command -v convert >/dev/null || {
    echo "ImageMagick's convert is needed (apt-get install imagemagick)" >&2
    exit 1
}
cmake --build "$build" -j2 --target grid_corpus
tool="$build/tools/grid_corpus/grid_corpus"
mkdir -p "$out"
rm -rf "$out/sheets"
python3 "$here/read_held_out_labels.py" "$out"
"$tool" score "$out/labels.tsv" | tee "$out/score.txt"
