#!/usr/bin/env python3
"""Writes a main image file for the tests and benchmarks: SIZE bytes starting with an 80-byte
information block for the box "SVKA7BC1STSP05" (give stb-sim that --identity), the rest a
pattern, as hex text (the marker line, then 16 bytes a line) and as the bytes a box stores.

usage: make_main_image.py SIZE OUT.hex OUT.bin
"""
import random
import sys


def info_block():
    block = bytearray(80)
    block[0] = 80
    for length_at, text_at, text in ((4, 8, b"SVK"), (20, 24, b"A"), (40, 44, b"C1"),
                                     (52, 56, b"ST"), (64, 68, b"SP")):
        block[length_at] = len(text)
        block[text_at:text_at + len(text)] = text
    block[32] = 7  # hardware number
    block[36] = ord("B")  # hardware letter
    block[76] = 5  # model
    return bytes(block)


def main():
    size, hex_path, bin_path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    image = (info_block() + random.Random(size).randbytes(max(size - 80, 0)))[:size]
    with open(bin_path, "wb") as out:
        out.write(image)
    with open(hex_path, "w") as out:
        out.write("7FE00000\n")
        for i in range(0, size, 16):
            out.write(" ".join("%02X" % b for b in image[i:i + 16]) + "\n")


if __name__ == "__main__":
    main()
