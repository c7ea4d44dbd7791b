#!/usr/bin/env bash
# The viewer's memory over a walk through every page of an eBook, lap after lap.
#
# The HTML documentation of Debian's python3.11-doc (/usr/share/doc/python3.11/html, 530
# pages) is copied with a walker page (bench/page_walk.html: a frameset whose script loads
# each page in the frame, the next a few milliseconds after each load, 4 laps) and compiled
# into an eBook with the walker as its home page. The eBook runs under Xvfb; at the end of
# each lap the walker titles its window "lap N" and rests 4 s, and this script reads the
# memory of the program and of every process below it (the engine's QtWebEngineProcess:
# zygotes, renderers, the GPU and utility processes): PSS (/proc/PID/smaps_rollup, shared
# pages divided among the processes that map them) and RSS.
#
# Usage: bench/viewer_memory.sh [PROGRAM [SITE]]
#        (defaults: build/folioweaver, /usr/share/doc/python3.11/html)
#        FW_WALK_LAPS=N for another number of laps (4 default); FW_WALK_DETAIL=1 lists each
#        process at each lap; FW_WALK_KEEP=1 keeps the scratch folder; FW_WALK_TIMEOUT
#        (seconds, 1800 default); FW_WALK_PAGES=N walks only the first N pages (a quick look);
#        FW_WALK_STEP_MS=N waits N ms after each load instead of 5
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-build/folioweaver}")
site=$(realpath "${2:-/usr/share/doc/python3.11/html}")
timeout_s=${FW_WALK_TIMEOUT:-1800}
laps=${FW_WALK_LAPS:-4}

# The window needs a display: run again under a fresh Xvfb (a free display number).
if [ -z "${FW_WALK_UNDER_XVFB:-}" ]; then
    FW_WALK_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program" "$site"
fi

scratch=$(mktemp -d /tmp/fw-walk.XXXXXX)
viewer=""
cleanup() {
    if [ -n "$viewer" ] && kill -0 "$viewer" 2>/dev/null; then
        kill "$viewer" 2>/dev/null || true
        wait "$viewer" 2>/dev/null || true
    fi
    if [ -z "${FW_WALK_KEEP:-}" ]; then rm -rf "$scratch"; else echo "kept $scratch"; fi
}
trap cleanup EXIT
export FOLIOWEAVER_REGISTRY="$scratch/registry.db"
# The engine refuses to run as root with its sandbox.
if [ "$(id -u)" = 0 ]; then export QTWEBENGINE_CHROMIUM_FLAGS=${QTWEBENGINE_CHROMIUM_FLAGS:---no-sandbox}; fi

cp -r "$site" "$scratch/site"
sed -e "s/var LAPS = [0-9]*/var LAPS = $laps/" -e "s/STEP_MS = [0-9]*/STEP_MS = ${FW_WALK_STEP_MS:-5}/" \
    "$here/page_walk.html" >"$scratch/site/fw_page_walk.html"
(cd "$scratch/site" && find . -name '*.html' ! -name fw_page_walk.html | sed 's|^\./||' | LC_ALL=C sort) |
    head -n "${FW_WALK_PAGES:-1000000}" |
    python3 -c 'import json, sys; print("var walkPages = " + json.dumps(sys.stdin.read().split()) + ";")' \
        >"$scratch/site/page_walk_list.js"
pages=$(grep -o '"[^"]*"' "$scratch/site/page_walk_list.js" | wc -l)
"$program" compile "$scratch/site/fw_page_walk.html" -o "$scratch/walk.ebook" >"$scratch/compile.log" 2>&1 ||
    { cat "$scratch/compile.log"; exit 1; }
rm -rf "$scratch/site"
echo "eBook: $pages pages, $(($(stat -c %s "$scratch/walk.ebook") / 1048576)) MiB; $laps laps"

descendants() { # pid: the pid and every process below it
    local pid=$1 child
    echo "$pid"
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do descendants "$child"; done
}
# kB of one field summed over the processes named.
sum_field() { # file, field, pids...
    local file=$1 field=$2 total=0 pid value
    shift 2
    for pid in "$@"; do
        value=$(awk -v f="$field:" '$1 == f {print $2}' /proc/"$pid"/"$file" 2>/dev/null || true)
        total=$((total + ${value:-0}))
    done
    echo "$total"
}
window_title() {
    xwininfo -root -tree 2>/dev/null | sed -n 's/^ *0x[0-9a-f]* "\(lap [0-9]*\|walked\).*/\1/p' | head -1
}

"$scratch/walk.ebook" >"$scratch/viewer.log" 2>&1 &
viewer=$!
start=$(date +%s)
printf '%-6s %8s %10s %10s %10s %10s %10s %6s\n' lap seconds "PSS MiB" "RSS MiB" "anon PSS" "main PSS" "pages PSS" procs
seen=""
first_pss=""
while :; do
    if ! kill -0 "$viewer" 2>/dev/null; then
        echo "the viewer ended before the walk did:"
        tail -20 "$scratch/viewer.log"
        exit 1
    fi
    now=$(date +%s)
    if [ $((now - start)) -gt "$timeout_s" ]; then
        echo "the walk did not end within $timeout_s s (last: ${seen:-none})"
        exit 1
    fi
    title=$(window_title)
    if [ -n "$title" ] && [ "$title" != "$seen" ]; then
        seen=$title
        [ "$title" = walked ] && break
        sleep 2 # the page at the lap's end settles
        mapfile -t pids < <(descendants "$viewer")
        pss=$(sum_field smaps_rollup Pss "${pids[@]}")
        rss=$(sum_field status VmRSS "${pids[@]}")
        main=$(sum_field smaps_rollup Pss "$viewer")
        anon=$(($(sum_field smaps_rollup Pss_Anon "${pids[@]}") + $(sum_field smaps_rollup Pss_Shmem "${pids[@]}")))
        printf '%-6s %8d %10.1f %10.1f %10.1f %10.1f %10.1f %6d\n' "${title#lap }" $(($(date +%s) - start)) \
            "$(awk "BEGIN {print $pss / 1024}")" "$(awk "BEGIN {print $rss / 1024}")" \
            "$(awk "BEGIN {print $anon / 1024}")" \
            "$(awk "BEGIN {print $main / 1024}")" "$(awk "BEGIN {print ($pss - $main) / 1024}")" \
            "${#pids[@]}"
        if [ -n "${FW_WALK_DETAIL:-}" ]; then
            for pid in "${pids[@]}"; do
                printf '       %7d %-10s %s\n' "$pid" \
                    "$(tr '\0' '\n' </proc/"$pid"/cmdline | sed -n 's/^--type=//p' | head -1)" \
                    "$(awk '$1 ~ /^(Rss|Pss|Pss_Anon|Pss_File|Pss_Shmem|Anonymous):$/ {printf "%s %d  ", $1, $2 / 1024}' /proc/"$pid"/smaps_rollup)"
            done
        fi
        [ -n "$first_pss" ] || { first_pss=$pss; first_rss=$rss; first_anon=$anon; }
        last_pss=$pss
        last_rss=$rss
        last_anon=$anon
    fi
    sleep 0.5
done
# PSS of a library's pages is shared with every other process on the machine that maps
# the library (other programs on the engine, a test suite), so it moves with them; RSS and
# the anonymous and shared-memory PSS depend on the viewer alone.
growth() { awk "BEGIN {printf \"%.1f\", ($2 - $1) / 1024}"; }
echo "growth from the end of lap 1 to the end of lap $laps (MiB): PSS $(growth "$first_pss" "$last_pss")," \
    "RSS $(growth "$first_rss" "$last_rss"), anonymous and shared-memory PSS $(growth "$first_anon" "$last_anon")"
