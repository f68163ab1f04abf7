"""quorvel.exe is a Windows GUI program (no console beside its window) and carries the
application icon, in every size from 16 to 256 pixels and the very pictures the native build
renders, a manifest (run as invoker, the Windows versions it supports, the common controls of
version 6) and a version resource that names the product, its version and its copyright; read
back with icoutils' wrestool and icotool and mingw-w64's objdump, as Explorer would find
them. It carries no link time: its header's time stamp is zero."""
import os
import re
import struct
import subprocess
import xml.etree.ElementTree as ET

from pe_resources import exe_version, wrestool

SIZES = [16, 32, 48, 64, 128, 256]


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


def test_has_a_version_resource(exe):
    fixed, strings = exe_version(exe)
    assert fixed == (1, 0, 0, 0)
    assert strings["ProductName"] == "Quorvel"
    assert strings["ProductVersion"] == strings["FileVersion"] == "1.0.0"
    assert strings["OriginalFilename"] == "quorvel.exe"
    # Task Manager and the firewall's prompt name the program by its description.
    assert strings["FileDescription"] == "Quorvel"
    assert re.match(r"Copyright \d{4} Quorvel developers", strings["LegalCopyright"])
    assert "GPL" in strings["LegalCopyright"]


def test_objdump_sees_the_resources(exe):
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True,
                          text=True, check=True).stdout
    directory = re.search(r"Entry 2 [0-9a-f]+ ([0-9a-f]+) Resource Directory \[\.rsrc\]", dump)
    assert directory and int(directory.group(1), 16) > 0, "no resource directory"


def test_is_a_gui_program_with_a_manifest(exe):
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True,
                          text=True, check=True).stdout
    assert re.search(r"^Subsystem\s+00000002\s+\(Windows GUI\)", dump, re.M), \
        re.findall(r"^Subsystem.*", dump, re.M)

    listing = wrestool(exe, "-l").decode()
    # One manifest, number 1: the one Windows reads for a program.
    assert re.findall(r"--type=24 --name=(\S+)", listing) == ["1"], listing
    manifest = ET.fromstring(wrestool(exe, "-x", "--raw", "--type=24", "--name=1"))
    ns = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3",
          "c": "urn:schemas-microsoft-com:compatibility.v1"}
    level = manifest.find("v3:trustInfo/v3:security/v3:requestedPrivileges/"
                          "v3:requestedExecutionLevel", ns)
    assert level.get("level") == "asInvoker"
    supported = {e.get("Id") for e in manifest.findall("c:compatibility/c:application/"
                                                        "c:supportedOS", ns)}
    # Windows 10 and 11 share this one.
    assert "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" in supported, supported
    # Message boxes drawn by version 6 of the common controls, in the system's own look.
    controls = [a.attrib for a in manifest.findall("v1:dependency/v1:dependentAssembly/"
                                                    "v1:assemblyIdentity", ns)]
    assert {"type": "win32", "name": "Microsoft.Windows.Common-Controls",
            "version": "6.0.0.0", "processorArchitecture": "*",
            "publicKeyToken": "6595b64144ccf1df", "language": "*"} in controls, controls


def pe_checksum(data, at):
    """The checksum Windows computes over a program file: the sum of its 16-bit words with
    the carries folded in, the checksum field itself (at `at`) counted as zero, plus the
    file's length."""
    total = 0
    words = data[:at] + b"\0\0\0\0" + data[at + 4:]
    if len(words) % 2:
        words += b"\0"
    for (word,) in struct.iter_unpack("<H", words):
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    return total + len(data)


def test_carries_no_link_time_and_a_valid_checksum(exe):
    with open(exe, "rb") as f:
        data = f.read()
    header = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[header:header + 4] == b"PE\0\0"
    # The file header's time stamp, then the optional header's checksum.
    stamp = struct.unpack_from("<I", data, header + 8)[0]
    checksum_at = header + 24 + 64
    assert stamp == 0, "link time %d in the header" % stamp
    assert struct.unpack_from("<I", data, checksum_at)[0] == pe_checksum(data, checksum_at)
