#!/usr/bin/env bash
# Times `tavrel-cli batch --scale 50` on 20 photos of 3000 x 2000 against a libvips pipeline
# (`vips resize --kernel nearest` per file, then `zip -1`) and ImageMagick (`convert -sample 50%`
# per file, then `zip`), printing how many times faster ours is than each, and the peak memory.
# Then the PNG sequence: `tavrel-cli frames` of 1,024 cells of 16 x 16 against ImageMagick's
# `-crop 16x16`, its system calls (strace -c), and the 65,536 cells of a 4096 x 4096 sheet (16 and
# 8 bits a channel).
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
command -v vips >/dev/null || need+=(libvips-tools)
command -v strace >/dev/null || need+=(strace)
[[ -x /usr/bin/time ]] || need+=(time)
if ((${#need[@]})); then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq || true
    $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${need[@]}"
fi

mkdir -p "$work/in" "$work/im" "$work/vips"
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
vips="rm -f '$work/vips.zip' '$work/vips/'*.png; for f in $work/in/*.jpg; do b=\$(basename \"\$f\" .jpg); vips resize \"\$f\" \"$work/vips/\${b}_resized.png\" 0.5 --kernel nearest; done; zip -1 -q -j '$work/vips.zip' '$work/vips/'*.png"
magick="rm -f '$work/im.zip' '$work/im/'*.png; for f in $work/in/*.jpg; do b=\$(basename \"\$f\" .jpg); convert \"\$f\" -sample 50% \"$work/im/\${b}_resized.png\"; done; zip -q -j '$work/im.zip' '$work/im/'*.png"

echo "== Time (hyperfine, $runs runs, 1 warm-up) ==" >&2
hyperfine --warmup 1 --runs "$runs" --export-json "$work/times.json" \
    -n "tavrel-cli batch --scale 50" "$ours" \
    -n "vips resize --kernel nearest + zip -1" "$vips" \
    -n "convert -sample 50% + zip" "$magick"

ratios() { # prints how many times faster the first command of hyperfine's JSON is than the others
    python3 - "$1" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
ours = results[0]["mean"]
for r in results[1:]:
    print(f"{results[0]['command']}: {r['mean'] / ours:.2f} x faster than {r['command']} "
          f"({ours:.2f} s against {r['mean']:.2f} s)")
PY
}
echo "== Ratios ==" >&2
ratios "$work/times.json"

peak() { # prints the peak resident memory in MiB of the command
    /usr/bin/time -v bash -c "$1" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ {printf "%.0f MiB\n", $2 / 1024}'
}
echo "== Peak memory (/usr/bin/time -v, largest process) ==" >&2
echo "tavrel-cli batch --scale 50: $(peak "$ours")"
echo "vips resize + zip -1:        $(peak "$vips")"
echo "convert -sample 50% + zip:  $(peak "$magick")"
echo "Archives: $(stat -c %s "$work/ours.zip") bytes (tavrel), $(stat -c %s "$work/vips.zip") bytes (libvips), $(stat -c %s "$work/im.zip") bytes (ImageMagick)"

# The PNG sequence: one noisy sheet of 512 x 512 (1,024 cells of 16 x 16) and one of 4096 x 4096.
[[ -f corner.png ]] || convert -seed 3 -size 512x512 plasma:fractal -alpha set corner.png
[[ -f big.png ]] || convert -seed 4 -size 4096x4096 plasma:fractal -alpha set big.png
# The same sheet at 8 bits a channel, as sprite sheets are: the 16-bit one spends a third of its
# run reading the sheet.
[[ -f big8.png ]] || convert big.png -depth 8 big8.png
frames="'$cli' frames '$work/corner.png' --columns 32 --rows 32 -o '$work/frames' >/dev/null"
crop="mkdir -p '$work/crop' && cd '$work/crop' && convert '$work/corner.png' -crop 16x16 +repage f_%d.png"
echo "== PNG sequence of 1,024 cells (hyperfine, $runs runs) ==" >&2
hyperfine --warmup 1 --runs "$runs" --export-json "$work/frames.json" \
    --prepare "rm -rf '$work/frames' '$work/crop'" \
    -n "tavrel-cli frames (1,024 cells)" "$frames" \
    -n "convert -crop 16x16" "$crop"
ratios "$work/frames.json"
echo "== System calls of the 1,024-frame run (strace -c -f) ==" >&2
rm -rf "$work/frames"
strace -f -c -o "$work/strace.txt" \
    "$cli" frames "$work/corner.png" --columns 32 --rows 32 -o "$work/frames" >/dev/null
head -n 2 "$work/strace.txt"
sort -k4 -n -r "$work/strace.txt" | sed -n '1,14p'
echo "== 65,536 cells of a 4096 x 4096 sheet ==" >&2
rm -rf "$work/frames"
sync
/usr/bin/time -f "tavrel-cli frames (65,536 cells, 16-bit sheet): %e s (%U s user, %S s system), peak %M KiB" \
    "$cli" frames "$work/big.png" --columns 256 --rows 256 -o "$work/frames" >/dev/null
rm -rf "$work/frames"
sync
/usr/bin/time -f "tavrel-cli frames (65,536 cells, 8-bit sheet): %e s (%U s user, %S s system), peak %M KiB" \
    "$cli" frames "$work/big8.png" --columns 256 --rows 256 -o "$work/frames" >/dev/null
rm -rf "$work/frames" "$work/crop"
