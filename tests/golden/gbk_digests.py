#!/usr/bin/env python3
"""Writes gbk_digests.txt: for every block of 0x1000 code points, the FNV-1a 64 digest of the
GBK form of each Unicode scalar value in it (its length as one byte, then its bytes; '?' where
GBK has no form). The reference is glibc's iconv, called directly, one character at a time;
private use and tag characters count as having no form.
    python3 tests/golden/gbk_digests.py > tests/golden/gbk_digests.txt
"""
import ctypes

libc = ctypes.CDLL("libc.so.6", use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p] * 4
cd = libc.iconv_open(b"GBK", b"UTF-32LE")
assert cd != ctypes.c_void_p(-1).value, "no GBK in this iconv"


def gbk(cp):
    if cp < 0x80:
        return bytes([cp])
    if 0xE000 <= cp <= 0xF8FF or cp >= 0xF0000 or 0xE0000 <= cp <= 0xE007F:
        return b"?"
    inbuf = ctypes.create_string_buffer(cp.to_bytes(4, "little"), 4)
    outbuf = ctypes.create_string_buffer(8)
    inptr = ctypes.c_char_p(ctypes.addressof(inbuf))
    outptr = ctypes.c_char_p(ctypes.addressof(outbuf))
    inleft = ctypes.c_size_t(4)
    outleft = ctypes.c_size_t(8)
    libc.iconv(cd, None, None, None, None)
    if libc.iconv(cd, ctypes.byref(inptr), ctypes.byref(inleft), ctypes.byref(outptr),
                  ctypes.byref(outleft)) == ctypes.c_size_t(-1).value or outleft.value == 8:
        return b"?"
    return outbuf.raw[:8 - outleft.value]


for block in range(0, 0x110000, 0x1000):
    h = 0xCBF29CE484222325
    for cp in range(block, block + 0x1000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        b = gbk(cp)
        for byte in bytes([len(b)]) + b:
            h = ((h ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    print("%06X %016x" % (block, h))
