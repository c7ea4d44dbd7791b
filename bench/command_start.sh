#!/usr/bin/env bash
# The start of a command against grep's, side by side in one run (hyperfine): wall time of
#   grep -c x PAGE                  a small file (the eBook's home page, 1.3 KB)
#   folioweaver --version
#   folioweaver list BOOK           a small eBook (3 stored files)
#   folioweaver cat BOOK index.htm  one small stored file
# for each program given (e.g. a build before a change and one after), then the peak
# resident memory of each (maximum resident set size from /usr/bin/time, the median of
# five runs) and the number of shared objects the process maps. Last, the window's start:
# an eBook of the same site compiled by each program is started offscreen with
# FOLIOWEAVER_EXIT_AFTER_FIRST_PAGE=1, the programs in turns (the order swapped every
# round); the medians of the time to the first page shown, as the window reports it (from
# the process start, 10 ms steps) and as measured around the process (FW_WINDOW_ROUNDS
# rounds, 15 by default; 0 leaves this out).
#
# Usage: bench/command_start.sh [PROGRAM [OTHER_PROGRAM...]]  (default: build/folioweaver)
# Needs hyperfine (Debian package hyperfine; scripts/bench installs it).
set -euo pipefail
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(build/folioweaver)
for i in "${!programs[@]}"; do programs[$i]=$(realpath "${programs[$i]}"); done
scratch=$(mktemp -d /tmp/fw-command-start.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
export FOLIOWEAVER_REGISTRY="$scratch/registry.db"

mkdir -p "$scratch/site"
{
    echo '<html><head><title>A small page</title></head><body>'
    for i in $(seq 1 20); do echo "<p>Line $i of a small page, for x and y.</p>"; done
    echo '</body></html>'
} >"$scratch/site/index.htm"
echo '<html><head><title>Other</title></head><body>other</body></html>' >"$scratch/site/other.htm"
printf 'body { color: black; }\n' >"$scratch/site/style.css"
"${programs[0]}" compile "$scratch/site/index.htm" -o "$scratch/book" >/dev/null
page="$scratch/site/index.htm"

commands=(-n "grep -c x" "grep -c x $page")
for p in "${programs[@]}"; do
    label=$(basename "$(dirname "$p")")
    commands+=(-n "$label: --version" "$p --version"
               -n "$label: list" "$p list $scratch/book"
               -n "$label: cat" "$p cat $scratch/book index.htm")
done
hyperfine -N --warmup 10 --min-runs 100 --export-markdown "$scratch/times.md" "${commands[@]}" \
    >/dev/null 2>&1
echo "Wall time (hyperfine, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)):"
cat "$scratch/times.md"

# Peak resident memory in KiB, the median of five runs.
peak() {
    for _ in 1 2 3 4 5; do
        /usr/bin/time -f %M -o "$scratch/rss" "$@" >/dev/null 2>&1
        cat "$scratch/rss"
    done | sort -n | sed -n 3p
}
# Shared objects the process maps (the loader's own list).
objects() { LD_DEBUG=libs "$@" 2>&1 >/dev/null | grep -c "calling init:"; }
echo
echo "| Command | peak resident KiB | shared objects |"
echo "|---|---|---|"
echo "| grep -c x | $(peak grep -c x "$page") | $(objects grep -c x "$page") |"
for p in "${programs[@]}"; do
    label=$(basename "$(dirname "$p")")
    echo "| $label: --version | $(peak "$p" --version) | $(objects "$p" --version) |"
    echo "| $label: list | $(peak "$p" list "$scratch/book") | $(objects "$p" list "$scratch/book") |"
    echo "| $label: cat | $(peak "$p" cat "$scratch/book" index.htm) | $(objects "$p" cat "$scratch/book" index.htm) |"
done

rounds=${FW_WINDOW_ROUNDS:-15}
[ "$rounds" -gt 0 ] || exit 0
for i in "${!programs[@]}"; do
    "${programs[$i]}" compile "$scratch/site/index.htm" -o "$scratch/book-$i" >/dev/null
    : >"$scratch/window-$i"
done
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox
export FOLIOWEAVER_EXIT_AFTER_FIRST_PAGE=1 XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$scratch/runtime"
order=("${!programs[@]}")
for round in $(seq 1 "$rounds"); do
    for i in "${order[@]}"; do
        start=$(date +%s%N)
        self=$("$scratch/book-$i" 2>&1 | sed -n 's/^first page shown: \([0-9]*\) ms.*/\1/p')
        end=$(date +%s%N)
        echo "$self $(((end - start) / 1000000))" >>"$scratch/window-$i"
    done
    order=($(printf '%s\n' "${order[@]}" | tac))
done
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
echo
echo "Window start, first page shown ($rounds rounds, medians, ms):"
echo "| eBook of | reported by the window | around the process |"
echo "|---|---|---|"
for i in "${!programs[@]}"; do
    label=$(basename "$(dirname "${programs[$i]}")")
    echo "| $label | $(cut -d' ' -f1 "$scratch/window-$i" | median) | $(cut -d' ' -f2 "$scratch/window-$i" | median) |"
done
