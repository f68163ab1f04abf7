"""quorvel.exe carries the application icon, in every size from 16 to 256 pixels and the very
pictures the native build renders, and a version resource that names the product, its
version, what it is and its copyright; read back with icoutils' wrestool and icotool and
mingw-w64's objdump, as Explorer would find them."""
import os
import re
import struct
import subprocess

SIZES = [16, 32, 48, 64, 128, 256]


def wrestool(exe, *args):
    return subprocess.run(["wrestool"] + list(args) + [exe], capture_output=True,
                          check=True).stdout


def pixels(path):
    """RGBA bytes of a picture file, through ImageMagick."""
    return subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True,
                          check=True).stdout


def test_has_the_icon_in_every_size(exe, program, tmp_path):
    listing = wrestool(exe, "-l").decode()
    groups = re.findall(r"--type=14 --name=(\S+) .*\[type=group_icon", listing)
    # freeglut gives the window the icon of this name, so Explorer, the title bar and the
    # task bar all show the same.
    assert groups == ["'GLUT_ICON'"], listing
    ico = tmp_path / "quorvel.ico"
    ico.write_bytes(wrestool(exe, "-x", "--type=14"))
    entries = subprocess.run(["icotool", "-l", str(ico)], capture_output=True, text=True,
                             check=True).stdout
    found = [(int(w), int(h), int(b)) for w, h, b in
             re.findall(r"--width=(\d+) --height=(\d+) --bit-depth=(\d+)", entries)]
    assert found == [(s, s, 32) for s in SIZES], entries

    # The same pictures as the icon the native build rendered for the Linux desktops.
    out = tmp_path / "out"
    out.mkdir()
    subprocess.run(["icotool", "-x", "-o", str(out), str(ico)], check=True)
    icons = os.path.join(os.path.dirname(program), "icons")
    for size in SIZES:
        extracted = [f for f in os.listdir(out) if f.endswith("_%dx%dx32.png" % (size, size))]
        assert len(extracted) == 1, os.listdir(out)
        assert pixels(str(out / extracted[0])) == \
            pixels(os.path.join(icons, "quorvel-%d.png" % size)), size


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


def test_has_a_version_resource(exe):
    fixed, strings = version_info(wrestool(exe, "-x", "--raw", "--type=16"))
    assert fixed == (1, 0, 0, 0)
    assert strings["ProductName"] == "Quorvel"
    assert strings["ProductVersion"] == strings["FileVersion"] == "1.0.0"
    assert strings["OriginalFilename"] == "quorvel.exe"
    assert "chess" in strings["FileDescription"]
    assert re.match(r"Copyright \d{4} Quorvel developers", strings["LegalCopyright"])
    assert "GPL" in strings["LegalCopyright"]


def test_objdump_sees_the_resources(exe):
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True,
                          text=True, check=True).stdout
    directory = re.search(r"Entry 2 [0-9a-f]+ ([0-9a-f]+) Resource Directory \[\.rsrc\]", dump)
    assert directory and int(directory.group(1), 16) > 0, "no resource directory"
