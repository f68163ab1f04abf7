"""Reading a Windows program's resources as Explorer finds them: the version resource
(VS_VERSIONINFO) extracted with icoutils' wrestool."""
import struct
import subprocess


def wrestool(exe, *args):
    return subprocess.run(["wrestool"] + list(args) + [exe], capture_output=True,
                          check=True).stdout


def align4(n):
    return (n + 3) & ~3


def version_node(data, pos):
    """One node of a version resource: (key, value bytes, children, length). Each node is
    its length, its value's length (in characters for text), its kind (1 text, 0 binary), a
    NUL-terminated UTF-16 key, then value and children, each on a 4-byte boundary."""
    length, value_length, kind = struct.unpack_from("<HHH", data, pos)
    key_end = pos + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[pos + 6:key_end].decode("utf-16-le")
    value_at = align4(key_end + 2)
    value = data[value_at:value_at + (2 * value_length if kind == 1 else value_length)]
    children = []
    child = align4(value_at + len(value))
    while child < pos + length:
        node = version_node(data, child)
        children.append(node)
        child = align4(child + node[3])
    return key, value, children, length


def version_info(data):
    """The fixed file version and the strings of a VS_VERSIONINFO resource."""
    key, value, children, _ = version_node(data, 0)
    assert key == "VS_VERSION_INFO"
    signature, _, ms, ls = struct.unpack_from("<IIII", value)
    assert signature == 0xFEEF04BD
    strings = {}
    for block, _, tables, _ in children:
        if block == "StringFileInfo":
            for _, _, entries, _ in tables:
                for name, text, _, _ in entries:
                    strings[name] = text.decode("utf-16-le").rstrip("\0")
    return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF), strings


def exe_version(exe):
    """The version resource of a program, as version_info gives it."""
    return version_info(wrestool(exe, "-x", "--raw", "--type=16"))
