#!/usr/bin/env python3
"""Blowfish in 8-bit cipher feedback by pycryptodome: the independent reference of the
feedback file tests.

usage: blowfish_reference.py encrypt|decrypt KEYHEX IN OUT

The key is the key bytes in hexadecimal; the vector is the key's first 8 bytes followed
by zero bytes.
"""
import sys

try:
    from Cryptodome.Cipher import Blowfish  # Debian's python3-pycryptodome
except ImportError:
    from Crypto.Cipher import Blowfish


def main():
    mode, key_hex, source, target = sys.argv[1:5]
    key = bytes.fromhex(key_hex)
    vector = (key + bytes(8))[:8]
    # pycryptodome takes keys of 4 to 56 bytes. The key schedule reads the key cyclically
    # (72 bytes in all), so a shorter key schedules exactly as its repetition to a
    # multiple of its length of at least 4 bytes.
    schedule_key = key * -(-4 // len(key))
    cipher = Blowfish.new(schedule_key, Blowfish.MODE_CFB, iv=vector, segment_size=8)
    with open(source, "rb") as f:
        data = f.read()
    out = cipher.encrypt(data) if mode == "encrypt" else cipher.decrypt(data)
    with open(target, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
