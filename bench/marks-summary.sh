#!/usr/bin/env bash
# Summarises a time-marks file of the program (CV_MARKS, see platform/runtime/Marks.h): for each mark, in the
# order the program passes them, the median over the runs of the time since the process was created, the step's
# own time (from the mark before), the working set and the private bytes.
#   bench/marks-summary.sh <marks file>
set -euo pipefail
tr -d '\r' < "$1" | awk '
function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] + 0 > t + 0; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n ? a[int((n + 1) / 2)] : 0
}
{
    pid = $1; name = $5; for (i = 6; i <= NF; i++) name = name " " $i
    if (!(name in seen)) { seen[name] = 1; order[++count] = name }
    step = (pid in last) ? $2 - last[pid] : $2
    last[pid] = $2
    at[name] = at[name] " " $2; own[name] = own[name] " " step; ws[name] = ws[name] " " $3; pf[name] = pf[name] " " $4
    runs[name]++
}
END {
    printf "%-40s %5s %10s %10s %9s %9s\n", "mark (median over runs)", "runs", "at ms", "step ms", "ws MB", "priv MB"
    for (k = 1; k <= count; k++) {
        n = order[k]
        printf "%-40s %5d %10.1f %10.1f %9.1f %9.1f\n", n, runs[n], median(at[n]), median(own[n]), median(ws[n]), median(pf[n])
    }
}'
