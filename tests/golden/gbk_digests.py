#!/usr/bin/env python3
"""Writes gbk_digests.txt: for every block of 0x1000 code points, the FNV-1a 64 digest of the
GBK form of each Unicode scalar value in it (its length as one byte, then its bytes; '?' where
GBK has no form). The reference is glibc's iconv, called directly, one character at a time;
private use and tag characters count as having no form.
    python3 tests/golden/gbk_digests.py > tests/golden/gbk_digests.txt
"""
import ctypes


def refused_everywhere(cp):
    return 0xE000 <= cp <= 0xF8FF or cp >= 0xF0000 or 0xE0000 <= cp <= 0xE007F


def digest_lines(encode):
    """The file's lines for encode(cp), which gives a scalar value's GBK bytes or None."""
    lines = []
    for block in range(0, 0x110000, 0x1000):
        h = 0xCBF29CE484222325
        for cp in range(block, block + 0x1000):
            if 0xD800 <= cp <= 0xDFFF:
                continue
            if cp < 0x80:
                b = bytes([cp])
            else:
                b = None if refused_everywhere(cp) else encode(cp)
                b = b or b"?"
            for byte in bytes([len(b)]) + b:
                h = ((h ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
        lines.append("%06X %016x" % (block, h))
    return lines


class Iconv:
    """glibc's iconv between two encodings, one conversion at a time."""

    def __init__(self, to, frm):
        self.libc = ctypes.CDLL("libc.so.6", use_errno=True)
        self.libc.iconv_open.restype = ctypes.c_void_p
        self.libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self.libc.iconv.restype = ctypes.c_size_t
        self.libc.iconv.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p] * 4
        self.cd = self.libc.iconv_open(to.encode(), frm.encode())
        assert self.cd != ctypes.c_void_p(-1).value, "no %s to %s in this iconv" % (frm, to)

    def __call__(self, data):
        """The converted bytes of the whole of data, or None where iconv refuses any of it."""
        inbuf = ctypes.create_string_buffer(data, len(data))
        outbuf = ctypes.create_string_buffer(16)
        inptr = ctypes.c_char_p(ctypes.addressof(inbuf))
        outptr = ctypes.c_char_p(ctypes.addressof(outbuf))
        inleft = ctypes.c_size_t(len(data))
        outleft = ctypes.c_size_t(16)
        self.libc.iconv(self.cd, None, None, None, None)
        if self.libc.iconv(self.cd, ctypes.byref(inptr), ctypes.byref(inleft),
                           ctypes.byref(outptr), ctypes.byref(outleft)) == ctypes.c_size_t(-1).value:
            return None
        if inleft.value != 0 or outleft.value == 16:
            return None
        return outbuf.raw[:16 - outleft.value]


def glibc_gbk():
    """encode(cp) through glibc's iconv."""
    to_gbk = Iconv("GBK", "UTF-32LE")
    return lambda cp: to_gbk(cp.to_bytes(4, "little"))


if __name__ == "__main__":
    print("\n".join(digest_lines(glibc_gbk())))
