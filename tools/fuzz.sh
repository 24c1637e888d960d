#!/usr/bin/env bash
# Runs the fuzz targets of the sanitizer build (bash tools/build.sh sanitize) on their seed
# corpora in tests/fuzz/corpus.
#   bash tools/fuzz.sh                      every target with a fixed seed and number of runs
#                                           (about a minute each), several at once: reproducible,
#                                           what CI runs; each starts from its seeds alone
#   bash tools/fuzz.sh --minutes M [TARGET...]
#                                           each target (all when none is named) for M minutes,
#                                           one after the other, keeping what it found in
#                                           build-asan/fuzz/TARGET/corpus for the next run
# A finding (a crash, a unit slower than the time-out, more memory than the limit, a leak) ends
# the run of its target, is kept as build-asan/fuzz/TARGET/crash-*, timeout-*, oom-* or leak-*,
# and fails this script; replay it with build-asan/out/TARGET_fuzz FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-asan}
JOBS=${JOBS:-$(nproc)}
# Runs of each target in CI, slowest first: about a minute each on one core.
TARGETS=(remote_ad:2500 config:20000 picture:10000 sound:8000 host_message:20000 record:30000 asset_list:60000
         action:9000 store_link:100000 arithmetic:600000 script:800000)
# Every target: a fixed seed, a unit taking more than 10 s or 2 GiB is a finding.
COMMON=(-seed=1 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)

minutes=""
if [[ "${1:-}" == "--minutes" ]]; then
  minutes=${2:?--minutes needs a number}
  shift 2
fi
names=("$@")
if ((${#names[@]} == 0)); then
  for t in "${TARGETS[@]}"; do names+=("${t%%:*}"); done
fi

runs_of() {
  for t in "${TARGETS[@]}"; do
    [[ "${t%%:*}" == "$1" ]] && { echo "${t##*:}"; return; }
  done
  echo "fuzz: no target \"$1\"" >&2
  return 1
}

# Runs one target; its output goes to build-asan/fuzz/TARGET/log.
fuzz_one() {
  local name=$1 program="$BUILD/out/$1_fuzz" dir="$BUILD/fuzz/$1" limit
  [[ -x "$program" ]] || { echo "fuzz: $program is missing; run bash tools/build.sh sanitize" >&2; return 1; }
  if [[ -n "$minutes" ]]; then
    limit=(-max_total_time=$((minutes * 60)))
    mkdir -p "$dir/corpus"
  else
    limit=(-runs="$(runs_of "$name")")
    rm -rf "$dir"
    mkdir -p "$dir/corpus"
  fi
  local dict=()
  [[ -f "tests/fuzz/$name.dict" ]] && dict=(-dict="tests/fuzz/$name.dict")
  local start=$SECONDS status=0
  # Without address randomisation, so that compared pointers, which the fuzzer learns from,
  # are the same in every run.
  setarch "$(uname -m)" -R "$program" "${COMMON[@]}" "${limit[@]}" "${dict[@]}" -artifact_prefix="$dir/" \
    "$dir/corpus" "tests/fuzz/corpus/$name" >"$dir/log" 2>&1 || status=$?
  local done_line
  done_line=$(grep -E '^Done [0-9]+ runs' "$dir/log" | tail -1 || true)
  if ((status)); then
    echo "fuzz: $name FAILED after $((SECONDS - start)) s ($done_line); the end of $dir/log:"
    tail -40 "$dir/log"
    ls "$dir"/crash-* "$dir"/timeout-* "$dir"/oom-* "$dir"/leak-* 2>/dev/null || true
    return 1
  fi
  echo "fuzz: $name passed in $((SECONDS - start)) s: ${done_line:-no runs}"
}

failed=0
if [[ -n "$minutes" ]]; then
  for name in "${names[@]}"; do fuzz_one "$name" || failed=1; done
else
  # At most JOBS targets at once.
  running=0
  for name in "${names[@]}"; do
    if ((running >= JOBS)); then
      wait -n || failed=1
      running=$((running - 1))
    fi
    fuzz_one "$name" &
    running=$((running + 1))
  done
  while ((running > 0)); do
    wait -n || failed=1
    running=$((running - 1))
  done
fi
exit "$failed"
