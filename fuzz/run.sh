#!/usr/bin/env bash
# Runs every fuzz target (or those named) for the given number of seconds each at the lowest
# CPU priority (NICE=n sets another), JOBS at a time (default 1), and reports executions, coverage
# and findings. Not part of CI.
# Usage: [JOBS=n] [NICE=n] [NO_BUILD=1] fuzz/run.sh [SECONDS] [TARGET...]
# (NO_BUILD=1 runs the targets as they are built, while the build folder is busy with a build.)
# Corpora grow in build-sanitizers/fuzz/corpus/; crashes, leaks and slow inputs are written to
# build-sanitizers/fuzz/findings/ and named on the report.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  mapfile -t targets < <(bash fuzz/targets.sh)
fi
build_dir="${TAVREL_SANITIZER_BUILD_DIR:-build-sanitizers}"
if [ -z "${NO_BUILD:-}" ]; then
  bash scripts/sanitizer-build.sh "$build_dir" "${targets[@]}" >/dev/null
fi
source scripts/sanitizer-env.sh
# Fake stacks for use-after-return halve the rate of the small readers; the tests keep them.
export ASAN_OPTIONS="${ASAN_OPTIONS/detect_stack_use_after_return=1:/}"
fuzz_dir="$(realpath "$build_dir")/fuzz"
bash fuzz/make_seeds.sh "$fuzz_dir/seeds"
mkdir -p "$fuzz_dir/logs" "$fuzz_dir/findings"

# One target; its report line goes to logs/TARGET.result.
run_one() {
  local t="$1" log="$fuzz_dir/logs/$1.log" start status=0
  mkdir -p "$fuzz_dir/corpus/$t"
  start=$(date +%s)
  # 2 GiB per input at most. At the lowest priority on a busy machine wall time says little, so
  # the session only catches hangs (20 s); the replay below holds every input to 1 second.
  nice -n "${NICE:-19}" "$fuzz_dir/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -malloc_limit_mb=2048 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$fuzz_dir/findings/$t-" \
    "$fuzz_dir/corpus/$t" "$fuzz_dir/seeds/$t" >"$log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    "$fuzz_dir/$t" -runs=0 -timeout=1 -rss_limit_mb=2048 -malloc_limit_mb=2048 -close_fd_mask=3 \
      -print_final_stats=1 -artifact_prefix="$fuzz_dir/findings/$t-" \
      "$fuzz_dir/corpus/$t" >"$log.replay" 2>&1 || status=$?
  fi
  local took=$(($(date +%s) - start)) runs last cov ft slowest result
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(grep -o 'cov: [0-9]*' <<<"$last" | grep -o '[0-9]*' || true)
  ft=$(grep -o 'ft: [0-9]*' <<<"$last" | grep -o '[0-9]*' || true)
  slowest=$(grep -o 'slowest_unit_time_sec: *[0-9]*' "$log.replay" 2>/dev/null | grep -o '[0-9]*$' || true)
  if [ "$status" -eq 0 ]; then
    result=clean
  else
    result="FOUND (exit $status): $(cat "$log" "$log.replay" 2>/dev/null |
      grep -o 'Test unit written to .*' | head -1)"
  fi
  printf '%-24s %8s %12s %8s %8s %8s  %s\n' "$t" "$took" "${runs:-?}" "${cov:-?}" "${ft:-?}" \
    "${slowest:-?}" "$result" >"$fuzz_dir/logs/$t.result"
}

jobs_at_once="${JOBS:-1}"
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do
    wait -n || true
  done
  run_one "$t" &
done
wait

printf '%-24s %8s %12s %8s %8s %8s  %s\n' target seconds executions cov features slowest result
failed=0
for t in "${targets[@]}"; do
  cat "$fuzz_dir/logs/$t.result"
  grep -q ' clean$' "$fuzz_dir/logs/$t.result" || failed=1
done
exit "$failed"
