#!/usr/bin/env python3
"""lnk_fields.py FILE.lnk: prints a shell link's target path and working
folder, one per line, read from the file's own fields (MS-SHLLINK): the
LinkInfo's local base path, then the StringData's WORKING_DIR."""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR = 1, 2, 4, 8, 16
IS_UNICODE = 0x80
CLSID_SHELL_LINK = bytes.fromhex("0114020000000000c000000000000046")


def c_string(data, at, wide):
    if wide:
        end = at
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[at:end].decode("utf-16-le")
    return data[at:data.index(b"\0", at)].decode("cp1252")


def fields(data):
    size, clsid, flags = struct.unpack_from("<I16sI", data, 0)
    if size != 0x4C or clsid != CLSID_SHELL_LINK:
        raise ValueError("not a shell link")
    at = 0x4C
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & HAS_LINK_INFO:
        info_size, header_size, info_flags, _, local_at = struct.unpack_from("<IIIII", data, at)
        if info_flags & 1:
            if header_size >= 0x24:
                wide_at = struct.unpack_from("<I", data, at + 0x1C)[0]
                target = c_string(data, at + wide_at, True)
            else:
                target = c_string(data, at + local_at, False)
        at += info_size
    wide = bool(flags & IS_UNICODE)
    working_dir = None
    for bit in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR):
        if not flags & bit:
            continue
        count = struct.unpack_from("<H", data, at)[0]
        length = count * 2 if wide else count
        text = data[at + 2:at + 2 + length].decode("utf-16-le" if wide else "cp1252")
        at += 2 + length
        if bit == HAS_WORKING_DIR:
            working_dir = text
    return target, working_dir


if __name__ == "__main__":
    target, working_dir = fields(open(sys.argv[1], "rb").read())
    print(target or "")
    print(working_dir or "")
