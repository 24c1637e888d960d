#!/usr/bin/env bash
# Runs every benchmark program and prints one table: each figure beside the target its program
# reports (bench/support/Target.h), with its cost in multiples of the frame-copy floor F of the
# same program's run.
#   tools/bench.sh            builds, runs every program in full, exits 1 when a target is missed
#   tools/bench.sh --short    a short run of each (CI): reports, never fails
#   --no-build                runs what build/ holds; BENCH_FILTER=REGEX passes a benchmark filter
set -euo pipefail
cd "$(dirname "$0")/.."
short=0 build=1
for a in "$@"; do
  case "$a" in
    --short) short=1 ;;
    --no-build) build=0 ;;
    *) echo "bench: unknown option $a (--short, --no-build)" >&2; exit 2 ;;
  esac
done
((build)) && bash tools/build.sh
results=build/bench-results
mkdir -p "$results"
rm -f "$results"/*.json "$results"/*.txt
export SDL_AUDIODRIVER=dummy
failed=()
for program in build/out/*_bench; do
  name=$(basename "$program")
  args=(--benchmark_out="$results/$name.json" --benchmark_out_format=json)
  ((short)) && args+=(--benchmark_min_time=0.01)
  [ -n "${BENCH_FILTER:-}" ] && args+=(--benchmark_filter="$BENCH_FILTER")
  start=$SECONDS
  if "$program" "${args[@]}" >"$results/$name.txt" 2>&1; then
    echo "bench: $name ($((SECONDS - start)) s)" >&2
  else
    echo "bench: $name FAILED after $((SECONDS - start)) s, see $results/$name.txt" >&2
    failed+=("$name")
  fi
done
status=0
python3 tools/bench-table.py "$results"/*.json || status=$?
if ((${#failed[@]})); then
  echo "bench: programs that failed: ${failed[*]}"
  status=1
fi
((short)) && exit 0
exit $status
