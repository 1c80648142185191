#!/usr/bin/env bash
# Picking 20 JPEG photos of 6000 x 4000 in the batch converter: makes the photos (once, with
# ImageMagick) and runs build/bench/batch_thumbnails_bench on them. It reports the time until
# every thumbnail is shown and the program's peak memory, which must stay below the memory of
# two decoded photos (183 MiB).
#
# Usage: bench/batch_thumbnails_bench.sh [BUILD_DIR]      (default: build)
# Environment: WORK (default ${TMPDIR:-/tmp}/tavrel-thumbnail-bench).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
bench="$build/bench/batch_thumbnails_bench"
work="${WORK:-${TMPDIR:-/tmp}/tavrel-thumbnail-bench}"

if [[ ! -x "$bench" ]]; then
    echo "batch_thumbnails_bench.sh: $bench not found; configure with" \
        "-DTAVREL_BUILD_BENCHMARKS=ON and build the batch_thumbnails_bench target" >&2
    exit 1
fi
if ! command -v convert >/dev/null; then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq || true
    $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq imagemagick
fi

mkdir -p "$work/photos"
# 20 photo-like JPEGs: two fractal plasmas, each photo shifted and tinted so that no two are
# alike. Made once and kept for later runs.
if [[ $(ls "$work"/photos/*.jpg 2>/dev/null | wc -l) -ne 20 ]]; then
    echo "Making 20 JPEG photos of 6000 x 4000 in $work/photos ..." >&2
    rm -f "$work"/photos/*.jpg
    for s in 1 2; do
        convert -seed "$s" -size 1500x1000 plasma:fractal -resize '6000x4000!' \
            -attenuate 0.3 +noise Gaussian "$work/base$s.png"
    done
    for i in $(seq 1 20); do
        convert "$work/base$(((i - 1) % 2 + 1)).png" -roll "+$((i * 137))+$((i * 71))" \
            -modulate "100,$((85 + i)),$((95 + i))" -quality 90 \
            "$(printf '%s/photos/photo_%02d.jpg' "$work" "$i")"
    done
    rm -f "$work"/base*.png
fi

TAVREL_BENCH_PHOTOS="$work/photos" QT_QPA_PLATFORM=offscreen "$bench" \
    --benchmark_counters_tabular=true
