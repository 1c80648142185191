#!/usr/bin/env bash
# Times `tavrel-cli batch --scale 50` on 20 photos of 3000 x 2000 against ImageMagick
# (`convert -sample 50%` per file, then `zip`) and reports the peak memory of both.
#
# Usage: bench/batch_bench.sh [BUILD_DIR]      (default: build)
# Environment: RUNS (default 5), WORK (default ${TMPDIR:-/tmp}/tavrel-batch-bench).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
cli="$build/src/cli/tavrel-cli"
runs="${RUNS:-5}"
work="${WORK:-${TMPDIR:-/tmp}/tavrel-batch-bench}"

if [[ ! -x "$cli" ]]; then
    echo "batch_bench: $cli not found; build the tavrel-cli target first" >&2
    exit 1
fi

# Tools of the benchmark only; the project's setup script does not need them.
need=()
command -v hyperfine >/dev/null || need+=(hyperfine)
command -v zip >/dev/null || need+=(zip)
command -v convert >/dev/null || need+=(imagemagick)
[[ -x /usr/bin/time ]] || need+=(time)
if ((${#need[@]})); then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq || true
    $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${need[@]}"
fi

mkdir -p "$work/in" "$work/im"
cd "$work"

# 20 photo-like JPEGs: fractal plasma softened by a blur, each one shifted and tinted so
# that no two files are alike. Made once and kept for later runs.
if [[ $(ls in/*.jpg 2>/dev/null | wc -l) -ne 20 ]]; then
    echo "Making 20 JPEG photos of 3000 x 2000 in $work/in ..." >&2
    rm -f in/*.jpg
    for s in 1 2 3 4; do
        convert -seed "$s" -size 3000x2000 plasma:fractal -blur 0x1.5 -quality 92 "base$s.jpg"
    done
    for i in $(seq 1 20); do
        base="base$(((i - 1) % 4 + 1)).jpg"
        convert "$base" -roll "+$((i * 137))+$((i * 71))" -modulate "100,$((85 + i)),$((95 + i))" \
            -quality 92 "$(printf 'in/photo_%02d.jpg' "$i")"
    done
fi

ours="'$cli' batch --scale 50 -o '$work/ours.zip' $work/in/*.jpg 2>/dev/null"
magick="rm -f '$work/im.zip' '$work/im/'*.png; for f in $work/in/*.jpg; do b=\$(basename \"\$f\" .jpg); convert \"\$f\" -sample 50% \"$work/im/\${b}_resized.png\"; done; zip -q -j '$work/im.zip' '$work/im/'*.png"

echo "== Time (hyperfine, $runs runs, 1 warm-up) ==" >&2
hyperfine --warmup 1 --runs "$runs" --export-markdown "$work/times.md" \
    -n "tavrel-cli batch --scale 50" "$ours" \
    -n "convert -sample 50% + zip" "$magick"

peak() { # prints the peak resident memory in MiB of the command
    /usr/bin/time -v bash -c "$1" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ {printf "%.0f MiB\n", $2 / 1024}'
}
echo "== Peak memory (/usr/bin/time -v, largest process) ==" >&2
echo "tavrel-cli batch --scale 50: $(peak "$ours")"
echo "convert -sample 50% + zip:  $(peak "$magick")"
echo "Archives: $(stat -c %s "$work/ours.zip") bytes (tavrel), $(stat -c %s "$work/im.zip") bytes (ImageMagick)"
