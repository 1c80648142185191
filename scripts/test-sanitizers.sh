#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of
# its own and runs them all; any sanitizer report fails the run. The fuzz targets are built too
# and replay their generated seeds once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build_dir="${TAVREL_SANITIZER_BUILD_DIR:-build-sanitizers}"
bash scripts/sanitizer-build.sh "$build_dir"
source scripts/sanitizer-env.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure -j 2
bash fuzz/make_seeds.sh "$build_dir/fuzz/seeds"
for target in $(bash fuzz/targets.sh); do
  "$build_dir/fuzz/$target" -runs=0 -close_fd_mask=3 "$build_dir/fuzz/seeds/$target"
done
