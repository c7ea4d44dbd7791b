#!/usr/bin/env bash
# Peak memory (maximum resident set size from /usr/bin/time -v) and wall time of the
# commands that read pages whole or in pieces, on a site with one very large page against
# the same site without it:
#   small   index.htm, a.htm and b.htm (b.htm about 11 KB of random text, the others less)
#   large   the same and big.htm: PAGE_MB MiB (768 by default) of HTML (paragraphs, links,
#           references, Chinese text), its title at the top and a phrase only at its end
# For each: compile, extract, check, and search (all text, then titles: both read every
# page, as an eBook without OptimiseSearching does). Then a hostile eBook: the small site
# with b.htm replaced by a stored item of about 11 KB that expands to 2,000,000,000 bytes
# (bench/large_item.py): search, check and print (which must refuse the page).
#
# Usage: bench/page_memory.sh [PROGRAM [SCRATCH_FOLDER]]
#        (defaults: build/folioweaver, a fresh folder under /tmp); PAGE_MB=N for another size
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-build/folioweaver}")
scratch=${2:-$(mktemp -d /tmp/fw-pages.XXXXXX)}
page_mb=${PAGE_MB:-768}
mkdir -p "$scratch"
export FOLIOWEAVER_REGISTRY="$scratch/registry.db"
export QT_QPA_PLATFORM=offscreen
# The browser engine (print) refuses to run as root with its sandbox.
if [ "$(id -u)" = 0 ]; then export QTWEBENGINE_CHROMIUM_FLAGS=${QTWEBENGINE_CHROMIUM_FLAGS:---no-sandbox}; fi

declare -A peak
measure() { # key, label, command...
    local key=$1 label=$2
    shift 2
    local status=0
    /usr/bin/time -v -o "$scratch/time" "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
    local rss wall
    rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$scratch/time")
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$scratch/time")
    peak[$key]=$rss
    printf '%-22s peak %8.1f MiB  wall %9s  exit %d  %s\n' "$label" \
        "$(awk "BEGIN {print $rss / 1024}")" "$wall" "$status" \
        "$(cat "$scratch/out" "$scratch/err" | head -c 160 | tr '\n' ' ')"
}

make_site() { # folder
    mkdir -p "$1"
    echo '<html><head><title>Home</title></head><body><a href="a.htm">a</a> <a href="b.htm">b</a></body></html>' >"$1/index.htm"
    echo '<html><head><title>Page A</title></head><body><p>first page of the small site</p></body></html>' >"$1/a.htm"
    # About 11 KB stored: room for the 2 GB item of the hostile eBook below.
    { echo '<html><head><title>Page B</title></head><body><p>second page of the small site</p><pre>'
      head -c 8500 /dev/urandom | base64
      echo '</pre></body></html>'; } >"$1/b.htm"
}

commands() { # site name
    local site=$1 ebook="$scratch/$1.ebook"
    measure "compile-$site" "compile ($site)" "$program" compile "$scratch/$site/index.htm" -o "$ebook"
    measure "extract-$site" "extract ($site)" "$program" extract "$ebook" "$scratch/$site-extracted"
    rm -rf "$scratch/$site-extracted"
    measure "check-$site" "check ($site)" "$program" check "$ebook"
    measure "search-$site" "search all ($site)" "$program" search "$ebook" "needle in the haystack"
    measure "titles-$site" "search titles ($site)" "$program" search "$ebook" "big page" --scope titles
}

make_site "$scratch/small"
commands small

make_site "$scratch/large"
python3 - "$scratch/large/big.htm" "$page_mb" <<'PY'
import sys
path, mb = sys.argv[1], int(sys.argv[2])
size = mb << 20
head = b"<html><head><title>The big page</title></head><body>\n"
tail = b"<p>needle in the haystack</p></body></html>\n"
piece = "".join(
    f'<p class="para">Paragraph {n}: the stored item &amp; its <a href="a.htm">catalog</a> '
    f"entry, &lt;expanded&gt; in pieces; \u4e2d\u6587\u76ee\u5f55 \u7b2c{n}\u7ae0 "
    f"CONSECTETUR adipiscing &#931;&#963; elit.</p>\n"
    for n in range(2000)).encode()
with open(path, "wb") as f:
    f.write(head)
    written = len(head)
    while written + len(piece) + len(tail) <= size:
        f.write(piece)
        written += len(piece)
    f.write(b" " * (size - written - len(tail)))
    f.write(tail)
PY
commands large
rm -rf "$scratch/large" "$scratch/large.ebook"

echo
printf '%-16s %12s %12s %12s\n' command small large difference
for c in compile extract check search titles; do
    printf '%-16s %9.1f MiB %9.1f MiB %9.1f MiB\n' "$c" \
        "$(awk "BEGIN {print ${peak[$c-small]} / 1024}")" \
        "$(awk "BEGIN {print ${peak[$c-large]} / 1024}")" \
        "$(awk "BEGIN {print (${peak[$c-large]} - ${peak[$c-small]}) / 1024}")"
done
echo

# The hostile eBook: b.htm stored as about 11 KB that expands to 2 GB.
python3 "$here/large_item.py" implant "$scratch/small.ebook" /b.htm 2000000000
measure hostile-search "search all (2 GB page)" "$program" search "$scratch/small.ebook" "needle in the haystack"
measure hostile-titles "search titles (2 GB)" "$program" search "$scratch/small.ebook" "page" --scope titles
measure hostile-check "check (2 GB page)" "$program" check "$scratch/small.ebook"
measure hostile-print "print (2 GB page)" timeout 600 "$program" print "$scratch/small.ebook" b.htm -o "$scratch/b.pdf"
rm -rf "$scratch"
