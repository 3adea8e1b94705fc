#!/usr/bin/env bash
# Builds the fuzz preset and runs every target for a bounded time, side by side,
# over its seeds in fuzz/corpus/<target> (with the words of fuzz/<target>.dict
# where there is one).  What a run adds to the corpus and any
# crash input stay in a temporary folder; a crash input is shown in hex, to be
# made a regression test.  FUZZ_SECONDS sets the time of each target (20),
# and the targets that
# read files take inputs of up to FUZZ_MAX_LEN bytes (2 MiB): deep nesting and
# puzzle files of many records need that room.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
file_max_len=${FUZZ_MAX_LEN:-2097152}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_targets

work=$(mktemp -d "${TMPDIR:-/tmp}/lexigrid-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for symbolizer in llvm-symbolizer-16 llvm-symbolizer; do
  if command -v "$symbolizer" >/dev/null; then
    ASAN_SYMBOLIZER_PATH=$(command -v "$symbolizer")
    export ASAN_SYMBOLIZER_PATH
    break
  fi
done

targets=()
pids=()
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  [ -x "build-fuzz/$target" ] || { echo "fuzz: no target $target for $corpus" >&2; exit 1; }
  mkdir -p "$work/$target"
  case "$target" in
    fuzz_state_block | fuzz_line_input) max_len=16384 ;;
    *) max_len=$file_max_len ;;
  esac
  options=(-max_total_time="$seconds" -max_len="$max_len" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$work/$target-")
  [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")
  "build-fuzz/$target" "${options[@]}" "$work/$target" "$corpus" >"$work/$target.log" 2>&1 &
  targets+=("$target")
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log" | tail -1)
  if [ "$status" -eq 0 ]; then
    echo "fuzz: $target: ${runs:-?} executions, no crash"
    continue
  fi
  failed=1
  echo "fuzz: $target FAILED (status $status) after ${runs:-?} executions:" >&2
  grep -v -e '^#' -e '^INFO:' -e 'Uses:' "$work/$target.log" | tail -60 >&2
  for crash in "$work/$target"-*; do
    [ -f "$crash" ] || continue
    echo "--- $(basename "$crash"), $(stat -c %s "$crash") bytes:" >&2
    od -An -tx1 -v "$crash" | head -40 >&2
  done
done
exit "$failed"
