#!/usr/bin/env bash
# Runs every benchmark and prints every ratio in one table, so one run gives the whole picture. Each benchmark
# measures against its own baseline side by side in the same run; on a shared machine timings still move from run
# to run, so the start-up and command-line add benchmarks, whose aims are tight, run several times and the table
# gives the range of their ratios.
#   CV_BUILD_DIR=<build folder> bench/run-all.sh [runs of the start-up and add benchmarks (default 3)]
# Needs the Windows build (scripts/test.sh builds it). Each benchmark's own output goes to the screen as it runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
out=$(mktemp -d /tmp/cvvd-bench-all.XXXXXX)
trap 'rm -rf "$out"' EXIT

# name, script (from bench/) and its arguments, how many runs.
benches=(
    "startup|startup/run-bench.sh 10|$runs"
    "add|vdrive-cli/run-bench.sh 15|$runs"
    "log|engine/run-log-bench.sh|1"
    "htpanel|htpanel/run-bench.sh|1"
    "imaging|imaging/run-bench.sh|1"
    "grab|grab/run-grab-bench.sh|1"
    "vdrive|vdrive/run-vdrive-bench.sh|1"
)

for entry in "${benches[@]}"; do
    IFS='|' read -r name command count <<<"$entry"
    for ((i = 1; i <= count; i++)); do
        echo "== $name, run $i of $count: bench/$command"
        # shellcheck disable=SC2086
        if ! bash "$root/bench/"$command 2>&1 | tee "$out/$name.$i"; then
            echo "(bench/$command failed)" | tee -a "$out/$name.$i"
        fi
    done
done

# One row per ratio a benchmark prints: what it measures, the ratio of each run, their range, and the aim where the
# project has one. The labels are the benchmarks' own words.
echo
echo "== all ratios (lower is better; program or code under test against its baseline)"
printf '%-9s %-66s %-22s %-12s %s\n' bench measure "ratio per run" range aim
for entry in "${benches[@]}"; do
    IFS='|' read -r name command count <<<"$entry"
    cat "$out/$name".* | tr -d '\r' | awk -v name="$name" '
        # "<measure>: ..., ratio 1.23 ...", "<name> ... ratio 1.2 to ...", "... ms   <measure> = 1.23" and
        # "ratio ours/system: 1.23"
        /ratio +[0-9]/ || /ratio [a-z\/]+: [0-9]/ || /= [0-9.]+$/ {
            line = $0
            if (match(line, /ratio +[0-9.]+/)) { value = substr(line, RSTART, RLENGTH); sub(/ratio +/, "", value) }
            else if (match(line, /ratio [a-z\/]+: [0-9.]+/)) { value = substr(line, RSTART, RLENGTH); sub(/.*: /, "", value) }
            else { match(line, /= [0-9.]+$/); value = substr(line, RSTART + 2) }
            label = line
            if (line ~ /^ratio /) sub(/: [0-9.]+.*/, "", label)
            else if (index(line, ":") > 0 && index(line, ":") < index(line, "ratio")) label = substr(line, 1, index(line, ":") - 1)
            else if (line ~ /=/) { sub(/ *=.*/, "", label); sub(/^.* ms +/, "", label) }
            else sub(/ +[0-9].*/, "", label)
            if (!(label in seen)) { seen[label] = 1; order[++n] = label }
            values[label] = values[label] (values[label] == "" ? "" : " ") value
            if (!(label in lo) || value + 0 < lo[label]) lo[label] = value + 0
            if (!(label in hi) || value + 0 > hi[label]) hi[label] = value + 0
        }
        END {
            for (k = 1; k <= n; k++) {
                l = order[k]; aim = "-"
                if (name == "startup") aim = "at most 1.3"
                if (name == "add") aim = "at most 1.5"
                printf "%-9s %-66s %-22s %-12s %s\n", name, substr(l, 1, 66), values[l], sprintf("%.2f-%.2f", lo[l], hi[l]), aim
            }
        }'
done
