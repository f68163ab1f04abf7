"""The Debian package as Debian's tools judge it, unpacked (no root needed): lintian finds no
error and no warning in the upload (source and binary packages); the program is laid out as a game (launcher in /usr/games, program
out of the PATH, data in /usr/share/games/quorvel); the copyright file is machine-readable
and names the licences; the changelog is this release's; the manual page renders without a
warning and says what a first game needs; the menu entry, the software centres' metadata
and the icons are what their validators and the desktops expect."""
import configparser
import gzip
import os
import re
import struct
import subprocess
import xml.etree.ElementTree as ET

import pytest

PACKAGE = "quorvel"
APP_ID = "org.quorvel.quorvel"
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


@pytest.fixture(scope="module")
def deb(package):
    return package("quorvel_*_amd64.deb")


@pytest.fixture(scope="module")
def data_deb(package):
    return package("quorvel-data_*_all.deb")


@pytest.fixture(scope="module")
def tree(deb, data_deb, tmp_path_factory):
    """The files of the program's package and of its data package, unpacked into one fresh
    folder as they are installed."""
    root = tmp_path_factory.mktemp("deb")
    for d in (deb, data_deb):
        subprocess.run(["dpkg-deb", "-x", d, str(root)], check=True)
    return root


def field(deb, name):
    return subprocess.run(["dpkg-deb", "-f", deb, name], capture_output=True, text=True,
                          check=True).stdout.strip()


def test_lintian_reports_no_error_and_no_warning(package):
    # The whole upload: the source package and every binary package built from it.
    changes = package("quorvel_*_amd64.changes")
    done = subprocess.run(["lintian", "--fail-on", "error,warning", changes],
                          capture_output=True, text=True)
    tags = [line for line in done.stdout.splitlines() if re.match(r"[EW]: ", line)]
    assert done.returncode == 0 and not tags, done.stdout + done.stderr


def test_laid_out_as_a_game_with_a_real_maintainer(package, deb, data_deb, tree):
    assert field(deb, "Section") == "games"
    # The program for every architecture Debian builds, here amd64; the data, the bulk, once
    # for all of them.
    dsc = open(package("quorvel_*.dsc")).read()
    assert re.search(r"^Architecture: any all$", dsc, re.M), dsc
    assert field(deb, "Architecture") == "amd64" and field(data_deb, "Architecture") == "all"
    depends = field(deb, "Depends")
    assert "quorvel-data (= %s)" % field(deb, "Version") in depends
    # Only 32-bit x86 needs the processor check of its SSE2 arithmetic.
    assert "sse2-support" not in depends and ", ," not in depends, depends
    data = subprocess.run(["dpkg-deb", "-c", data_deb], capture_output=True, text=True,
                          check=True).stdout
    assert "./usr/share/games/quorvel/data/bauer-white.txt" in data
    assert "./usr/lib/" not in data
    maintainer = field(deb, "Maintainer")
    assert re.fullmatch(r"[^<>]+ <[^@<>\s]+@[^@<>\s]+\.[a-z]+>", maintainer), maintainer
    assert not re.search(r"@(.*\.)?(example|invalid|localhost)\b", maintainer), maintainer

    launcher = tree / "usr/games/quorvel"
    program = tree / "usr/lib/games/quorvel/quorvel"
    assert os.access(launcher, os.X_OK) and os.access(program, os.X_OK)
    assert program.read_bytes()[:4] == b"\x7fELF"
    # The launcher starts the program from the data folder; nothing goes into /usr/bin.
    script = launcher.read_text()
    assert 'cd "$here/../share/games/quorvel"' in script
    assert 'exec "$here/../lib/games/quorvel/quorvel"' in script
    assert not (tree / "usr/bin").exists()
    assert (tree / "usr/share/games/quorvel/data/bauer-white.txt").is_file()
    assert (tree / "usr/share/games/quorvel/data/ascii-glow.tga").is_file()


def test_holds_no_test_program(tree):
    # The package build builds and runs the unit tests that need no display; none of them
    # goes into a package.
    programs = [os.path.relpath(os.path.join(d, f), tree) for d, _, names in os.walk(tree)
                for f in names if re.search(r"_test$|gtest|gmock|CTest", f)]
    assert not programs, programs


def paragraphs(text):
    """The paragraphs of a machine-readable copyright file, as dicts of their fields
    (continuation lines joined with newlines)."""
    result = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields, name = {}, None
        for line in block.split("\n"):
            if line[:1] in (" ", "\t"):
                fields[name] += "\n" + line.strip()
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        result.append(fields)
    return result


def test_copyright_is_machine_readable_and_names_the_licences(tree):
    text = (tree / "usr/share/doc/quorvel/copyright").read_text()
    header, *rest = paragraphs(text)
    assert header["Format"] == \
        "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    assert header["Upstream-Name"] == "Quorvel"
    # Where the source of these GPL programs is.
    assert header["Source"].startswith("https://") and "quorvel-VERSION.tar.gz" in \
        header["Source"], header["Source"]
    files = {p["Files"]: p for p in rest if "Files" in p}
    for name, p in files.items():
        assert p.get("Copyright") and p.get("License"), name
    licences = {p["License"].split("\n")[0]: p["License"] for p in rest if "Files" not in p}

    assert files["*"]["License"] == "GPL-3+"
    gpl = " ".join(licences["GPL-3+"].split())
    assert "either version 3 of the License, or (at your option) any later version" in gpl
    assert "/usr/share/common-licenses/GPL-3" in gpl

    font = files["data/ascii-glow.tga"]
    assert font["License"] == "bitstream-vera"
    assert "Bitstream" in font["Copyright"] and "DejaVu" in font["Comment"]
    vera = " ".join(licences["bitstream-vera"].split())
    assert 'words "Bitstream" or the word "Vera"' in vera and "FONT SOFTWARE" in vera
    # Every licence a Files paragraph names is given in full.
    assert {p["License"] for p in files.values()} <= set(licences)


def test_changelog_is_this_releases(deb, tree):
    raw = (tree / "usr/share/doc/quorvel/changelog.gz").read_bytes()
    # Compressed without a time stamp (bytes 4..7 of the gzip header), so builds agree.
    assert raw[4:8] == b"\0\0\0\0"
    first = gzip.decompress(raw).decode().split("\n")[0]
    assert first == "quorvel (%s) unstable; urgency=medium" % field(deb, "Version")


def render_manual(path):
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    return subprocess.run(["man", "--warnings", "-l", str(path)], env=env,
                          capture_output=True, text=True)


def test_manual_page_renders_without_warnings(tree):
    page = tree / "usr/share/man/man6/quorvel.6.gz"
    done = render_manual(page)
    assert done.returncode == 0 and done.stderr == "", done.stderr
    text = re.sub(r".\x08", "", done.stdout)  # no overstrikes, if man was asked for them
    sections = re.findall(r"^([A-Z][A-Z ]+)$", text, re.M)
    for name in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "CONTROLS", "NETWORK", "FILES",
                 "ENVIRONMENT", "EXIT STATUS"):
        assert name in sections, sections
    flat = " ".join(text.split())
    assert "quorvel - chess on a ring" in flat
    assert "has no options of its own" in flat and "no environment variables" in flat
    assert "7355" in flat and "/usr/share/games/quorvel" in flat
    # The first game against the computer: its move waits for key i unless the option is on,
    # and Return while hosting does not stop the waiting.
    first = flat[flat.index("Your first game"):flat.index("OPTIONS")]
    assert "Press i to play that move" in first
    assert "Options, then Move AI Immediately, then Yes" in first
    assert "keeps listening" in first


def test_manual_page_source_has_no_warnings_either():
    source = os.path.join(os.path.dirname(__file__), "..", "..", "docs", "quorvel.6")
    done = render_manual(source)
    assert done.returncode == 0 and done.stderr == "", done.stderr


def test_desktop_entry_validates_and_names_the_icon(tree):
    entry = tree / "usr/share/applications" / (APP_ID + ".desktop")
    done = subprocess.run(["desktop-file-validate", str(entry)], capture_output=True, text=True)
    assert done.returncode == 0 and done.stdout + done.stderr == "", done.stdout + done.stderr
    parsed = configparser.ConfigParser(interpolation=None)
    parsed.optionxform = str
    parsed.read(entry)
    desktop = parsed["Desktop Entry"]
    assert desktop["Icon"] == "quorvel" and desktop["Exec"] == "quorvel"
    assert "Game" in desktop["Categories"].split(";")


def test_metainfo_validates_and_describes_the_game(deb, tree):
    path = tree / "usr/share/metainfo" / (APP_ID + ".metainfo.xml")
    done = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", str(path)],
                          capture_output=True, text=True)
    issues = [line for line in done.stdout.splitlines() if re.match(r"[EWIP]: ", line)]
    assert done.returncode == 0 and not issues, done.stdout + done.stderr

    root = ET.parse(path).getroot()
    assert root.get("type") == "desktop-application"
    assert root.findtext("id") == APP_ID
    launchable = root.find("launchable")
    assert launchable.get("type") == "desktop-id" and launchable.text == APP_ID + ".desktop"
    assert (tree / "usr/share/applications" / launchable.text).is_file()
    assert root.findtext("project_license") == "GPL-3.0-or-later"
    assert root.findtext("metadata_license")
    assert root.findtext("summary") and root.find("description/p") is not None
    assert "Game" in [c.text for c in root.findall("categories/category")]
    assert "chess" in [k.text for k in root.findall("keywords/keyword")]
    assert root.find("content_rating").get("type").startswith("oars-")
    controls = {c.text for rel in ("supports", "recommends", "requires")
                for c in root.findall(rel + "/control")}
    assert {"pointing", "keyboard"} <= controls
    urls = {u.get("type"): u.text for u in root.findall("url")}
    assert urls["homepage"].startswith("https://"), urls
    assert "source code" in " ".join(root.find("description").itertext()), urls
    releases = [r.get("version") for r in root.findall("releases/release")]
    assert releases[0] == field(deb, "Version")


def png_header(path):
    """Width, height, bit depth and colour type of a PNG file."""
    data = path.read_bytes()[:33]
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR"
    return struct.unpack(">IIBB", data[16:26])


def test_icon_in_every_size_under_hicolor(tree):
    for size in ICON_SIZES:
        icon = tree / ("usr/share/icons/hicolor/%dx%d/apps/quorvel.png" % (size, size))
        # RGBA, 8 bits per channel: the ring stands on a transparent background.
        assert png_header(icon) == (size, size, 8, 6), icon
    scalable = tree / "usr/share/icons/hicolor/scalable/apps/quorvel.svg"
    assert ET.parse(scalable).getroot().tag == "{http://www.w3.org/2000/svg}svg"
