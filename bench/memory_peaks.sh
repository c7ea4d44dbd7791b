#!/usr/bin/env bash
# Peak memory (maximum resident set size from /usr/bin/time -v) and wall time of the
# commands on large files:
#   compile  a folder holding index.htm, a 1 GiB file of random bytes (random.bin, coded
#            with LH5, which gives up and stores it plain) and a 256 MiB text file
#   unpack   a stored item that expands to 2,000,000,000 bytes
#   extract, check, cat   an eBook holding that item as one of its files
# The 2 GB item is made by bench/large_item.py (blocks of codes that take no bits), so
# nothing has to code 2 GB. It is padded to 64 KiB, as a coded file of that size would
# be. Every big file is deleted when its step is done; at most about 4.5 GB of disk is in
# use at once.
#
# Usage: bench/memory_peaks.sh [PROGRAM [SCRATCH_FOLDER]]
#        (defaults: build/folioweaver, a fresh folder under /tmp)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-build/folioweaver}")
scratch=${2:-$(mktemp -d /tmp/fw-memory.XXXXXX)}
mkdir -p "$scratch"
export FOLIOWEAVER_REGISTRY="$scratch/registry.db"
item_size=2000000000

measure() { # label, command...
    local label=$1
    shift
    local status=0
    /usr/bin/time -v -o "$scratch/time" "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
    local rss wall
    rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$scratch/time")
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$scratch/time")
    printf '%-8s peak %8.1f MiB  wall %9s  exit %d  %s\n' "$label" "$(awk "BEGIN {print $rss / 1024}")" \
        "$wall" "$status" "$(head -c 200 "$scratch/err" | tr '\n' ' ')"
}

# Compile: 1 GiB of random bytes and 256 MiB of text.
site="$scratch/site"
mkdir -p "$site"
echo '<html><head><title>Large files</title></head><body>big</body></html>' >"$site/index.htm"
head -c $((1 << 30)) /dev/urandom >"$site/random.bin"
python3 - "$site/text.txt" <<'EOF'
import random, sys
random.seed(7)
words = ("the stored item header window match tree coder block table page file eBook "
         "catalog folder reader program offset bytes text of a in to and").split()
line = lambda: " ".join(random.choice(words) for _ in range(random.randint(5, 15))) + "\n"
piece = "".join(line() for _ in range(20000)).encode()
with open(sys.argv[1], "wb") as f:
    written, n = 0, 0
    while written < 256 << 20:
        chunk = (b"%d " % n) + piece
        chunk = chunk[: (256 << 20) - written]
        f.write(chunk)
        written += len(chunk)
        n += 1
EOF
measure compile "$program" compile "$site/index.htm" -o "$scratch/site-ebook"
rm -rf "$site" "$scratch/site-ebook"

# Unpack of a 2 GB item.
python3 "$here/large_item.py" item "$item_size" "$scratch/big.item" 65536
measure unpack "$program" unpack "$scratch/big.item" "$scratch/big.out"
rm -f "$scratch/big.item" "$scratch/big.out"

# Extract, check and cat of an eBook holding the 2 GB item.
site="$scratch/book"
mkdir -p "$site"
echo '<html><head><title>One big file</title></head><body>big</body></html>' >"$site/index.htm"
head -c 65536 /dev/urandom >"$site/big.bin"
"$program" compile "$site/index.htm" -o "$scratch/ebook" >/dev/null
python3 "$here/large_item.py" implant "$scratch/ebook" /big.bin "$item_size"
measure extract "$program" extract "$scratch/ebook" "$scratch/extracted"
rm -rf "$scratch/extracted"
measure check "$program" check "$scratch/ebook"
measure cat sh -c "'$program' cat '$scratch/ebook' big.bin >/dev/null"
rm -rf "$site" "$scratch/ebook"
rm -rf "$scratch"
