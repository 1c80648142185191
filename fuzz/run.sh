#!/usr/bin/env bash
# Runs every fuzz target (or those named) for the given number of seconds each at the lowest
# CPU priority, JOBS at a time (default 1), and reports executions, coverage and findings.
# Not part of CI. Usage: [JOBS=n] fuzz/run.sh [SECONDS] [TARGET...]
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
bash scripts/sanitizer-build.sh "$build_dir" "${targets[@]}" >/dev/null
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
  # 1 second and 2 GiB per input at most; the code's own output is silenced.
  nice -n 19 "$fuzz_dir/$t" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
    -malloc_limit_mb=2048 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$fuzz_dir/findings/$t-" \
    "$fuzz_dir/corpus/$t" "$fuzz_dir/seeds/$t" >"$log" 2>&1 || status=$?
  local took=$(($(date +%s) - start)) runs last cov ft result
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(grep -o 'cov: [0-9]*' <<<"$last" | grep -o '[0-9]*' || true)
  ft=$(grep -o 'ft: [0-9]*' <<<"$last" | grep -o '[0-9]*' || true)
  if [ "$status" -eq 0 ]; then
    result=clean
  else
    result="FOUND (exit $status): $(grep -o 'Test unit written to .*' "$log" | head -1)"
  fi
  printf '%-24s %8s %12s %8s %8s  %s\n' "$t" "$took" "${runs:-?}" "${cov:-?}" "${ft:-?}" \
    "$result" >"$fuzz_dir/logs/$t.result"
}

jobs_at_once="${JOBS:-1}"
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do
    wait -n || true
  done
  run_one "$t" &
done
wait

printf '%-24s %8s %12s %8s %8s  %s\n' target seconds executions cov features result
failed=0
for t in "${targets[@]}"; do
  cat "$fuzz_dir/logs/$t.result"
  grep -q ' clean$' "$fuzz_dir/logs/$t.result" || failed=1
done
exit "$failed"
