#!/usr/bin/env bash
# Bounded libFuzzer run: replays the seed corpus and fuzzes for CV_FUZZ_SECONDS (default 10) in a scratch copy,
# so the committed corpus only changes by hand. Anything found is left in the work folder as crash-*.
set -eu
fuzzer=$1 corpus=$2 work=$3
seconds=${CV_FUZZ_SECONDS:-10}
rm -rf "$work"; mkdir -p "$work/corpus"
cp -r "$corpus"/. "$work/corpus/" 2>/dev/null || true
cd "$work"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="$work/" corpus
