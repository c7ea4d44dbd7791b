#!/usr/bin/env python3
"""Large stored items made cheaply, for the memory measurements of bench/memory_peaks.sh.

  large_item.py item SIZE OUT [LENGTH]
      writes an LH5 stored item that expands to SIZE bytes of spaces: blocks whose codes
      take no bits, each standing for 65535 matches of 256 bytes at distance 1 (about
      7 bytes of coded data per 16 MiB), instead of coding SIZE bytes with the coder.
      LENGTH pads the item with zero bytes, which the expander never reaches.

  large_item.py implant EBOOK NAME SIZE
      puts such an item in place of the stored bytes of the catalog entry whose name ends
      with NAME (a coded entry whose stored bytes are at least as long as the item); the
      item is padded with zero bytes, which the expander never reaches.
"""
import struct
import sys

MATCH = 256          # the longest match
BLOCK = 65535        # symbols in a block at most


class Bits:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, n, v):
        self.acc = (self.acc << n) | v
        self.n += n
        while self.n >= 8:
            self.n -= 8
            self.out.append((self.acc >> self.n) & 0xFF)
        self.acc &= (1 << self.n) - 1

    def done(self):
        if self.n:
            self.out.append((self.acc << (8 - self.n)) & 0xFF)
            self.n = 0
        return bytes(self.out)


def stream(size):
    bits = Bits()
    symbols = (size + MATCH - 1) // MATCH
    while symbols:
        count = min(symbols, BLOCK)
        symbols -= count
        bits.put(16, count)
        bits.put(5, 0), bits.put(5, 0)                      # code-length code: one symbol
        bits.put(9, 0), bits.put(9, 256 + MATCH - 3)        # every symbol a 256-byte match
        bits.put(4, 0), bits.put(4, 0)                      # every distance 1
    return bits.done()


def item(size):
    checksum = (32 * size) & 0xFFFFFFFF
    header = b"SPIS\x1aLH5" + struct.pack("<iBIi", size, 0, checksum, 0)
    return header + stream(size)


def entries(data):
    """(name, offset of the StoredFileEntry's first field, file offset, stored size) per entry."""
    catalog = struct.unpack_from("<i", data, len(data) - 8)[0]
    pos = catalog
    count = struct.unpack_from("<i", data, pos)[0]
    pos += 4
    found = []
    for _ in range(count):
        n = struct.unpack_from("<i", data, pos)[0]
        name = bytes(b ^ 0xFF for b in data[pos + 4:pos + 4 + n])
        pos += 4 + n
        offset, stored = struct.unpack_from("<ii", data, pos)
        found.append((name.decode("utf-8", "replace"), offset, stored))
        pos += 8
        for _ in range(2):  # title, keywords
            pos += 4 + max(0, struct.unpack_from("<i", data, pos)[0])
        pos += 3
    return found


def implant(path, name, size):
    data = bytearray(open(path, "rb").read())
    coded = item(size)
    for entry, offset, stored in entries(data):
        if entry.endswith(name):
            if stored < len(coded):
                sys.exit(f"{entry}: {stored} stored bytes, the item needs {len(coded)}")
            data[offset:offset + stored] = coded + bytes(stored - len(coded))
            open(path, "wb").write(data)
            return
    sys.exit(f"no catalog entry ends with {name}")


if __name__ == "__main__":
    if len(sys.argv) in (4, 5) and sys.argv[1] == "item":
        coded = item(int(sys.argv[2]))
        length = int(sys.argv[4]) if len(sys.argv) == 5 else len(coded)
        open(sys.argv[3], "wb").write(coded + bytes(max(0, length - len(coded))))
    elif len(sys.argv) == 5 and sys.argv[1] == "implant":
        implant(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    else:
        sys.exit(__doc__)
