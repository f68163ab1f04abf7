"""The application icon, rendered from the game's models without a display: the same bytes on
every run (and those the build installs), every size the desktops ask for, the .ico holding
the same pictures, and in each picture what makes it the game's: a ring of light and dark
squares with the green marks, on a transparent background, filling the square; at 16 pixels
the ring's hole shows through, and up to 32 pixels the ring is bold and outlined, so that it
stands out on light and dark panels alike. The installer's two pictures have the sizes its pages take."""
import os
import subprocess
import xml.etree.ElementTree as ET

import pytest

SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
# The sizes Windows takes from an .ico.
ICO_SIZES = [16, 32, 48, 64, 128, 256]
SMALL = [16, 22, 24, 32]
NAMES = ["quorvel-%d.png" % s for s in SIZES] + ["quorvel.svg", "quorvel.ico",
                                                 "installer-welcome.bmp", "installer-header.bmp"]


def render(tool, out):
    out.mkdir()
    # Run where the build keeps data/, as the build runs it.
    subprocess.run([tool, str(out)], cwd=os.getcwd(), check=True)
    return {n: (out / n).read_bytes() for n in NAMES}


def rgba(path):
    """The picture's RGBA pixels, rows from the top, through ImageMagick."""
    raw = subprocess.run(["convert", str(path), "-depth", "8", "rgba:-"], capture_output=True,
                         check=True).stdout
    return [raw[i:i + 4] for i in range(0, len(raw), 4)]


@pytest.fixture(scope="module")
def rendered(icon_tool, tmp_path_factory):
    base = tmp_path_factory.mktemp("icon")
    return base / "first", render(icon_tool, base / "first"), render(icon_tool, base / "again")


def test_same_bytes_every_time_and_as_built(rendered):
    _, first, again = rendered
    assert first == again
    for name in NAMES:
        with open(os.path.join("icons", name), "rb") as f:
            assert f.read() == first[name], name


def test_ico_holds_every_size_with_the_same_pictures(rendered, tmp_path):
    folder, _, _ = rendered
    subprocess.run(["icotool", "-x", "-o", str(tmp_path), str(folder / "quorvel.ico")],
                   check=True)
    assert len(os.listdir(tmp_path)) == len(ICO_SIZES), os.listdir(tmp_path)
    for size in ICO_SIZES:
        [entry] = [f for f in os.listdir(tmp_path) if f.endswith("_%dx%dx32.png" % (size, size))]
        assert rgba(tmp_path / entry) == rgba(folder / ("quorvel-%d.png" % size)), size


@pytest.mark.parametrize("size", SIZES)
def test_a_ring_of_squares_with_green_marks_filling_the_square(rendered, size):
    folder, _, _ = rendered
    px = rgba(folder / ("quorvel-%d.png" % size))
    assert len(px) == size * size
    for x, y in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
        assert px[y * size + x][3] == 0, "corner (%d, %d) not transparent" % (x, y)
    solid = [p for p in px if p[3] >= 200]
    # A ring, not a filled square (the small icons' outline adds a pixel all round).
    assert 0.3 < len(solid) / len(px) < (0.65 if size in SMALL else 0.6)
    columns = [x for x in range(size) if any(px[y * size + x][3] >= 128 for y in range(size))]
    assert columns[-1] - columns[0] + 1 >= 0.85 * size
    light = [p for p in solid if min(p[:3]) > 190]
    dark = [p for p in solid if max(p[:3]) < 90]
    green = [p for p in solid if p[1] > p[0] + 60 and p[1] > p[2] + 60]
    assert len(light) >= size * size / 32 and len(dark) >= size * size / 32
    assert len(green) >= size * size / 64
    if size == 16:
        centre = px[(size // 2) * size + size // 2]
        assert centre[3] < 64, "the ring's hole is filled"


def luminance(p):
    return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]


def over(p, panel):
    """A pixel seen over a panel of grey level `panel`."""
    a = p[3] / 255
    return [c * a + panel * (1 - a) for c in p[:3]]


@pytest.mark.parametrize("size", SMALL)
def test_small_icons_stand_out_on_light_and_dark_panels(rendered, size):
    folder, _, _ = rendered
    px = rgba(folder / ("quorvel-%d.png" % size))

    def alpha(x, y):
        return px[y * size + x][3] if 0 <= x < size and 0 <= y < size else 0
    # The shape's rim: covered pixels next to an uncovered one, outside or in the hole.
    rim = [px[y * size + x] for y in range(size) for x in range(size) if alpha(x, y) >= 128
           and min(alpha(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))) < 128]
    inner = [p for p in px if p[3] >= 250 and p not in rim]
    assert rim and inner
    # On a white panel a dark outline bounds the shape; on a black one its squares show.
    assert sum(luminance(over(p, 255)) for p in rim) / len(rim) < 110
    assert sum(luminance(over(p, 0)) for p in inner) / len(inner) > 90
    # Few, big squares: the light ones (and the green) are blocks, not single pixels.
    light = {(i % size, i // size) for i, p in enumerate(px) if p[3] >= 250 and min(p[:3]) > 190}
    blocks = [(x, y) for x, y in light if (x + 1, y) in light and (x, y + 1) in light]
    assert len(blocks) >= size * size / 64, len(blocks)


def test_scalable_icon_is_the_large_icons_scene(rendered, tmp_path):
    folder, _, _ = rendered
    root = ET.parse(folder / "quorvel.svg").getroot()
    assert root.tag == "{http://www.w3.org/2000/svg}svg" and root.get("viewBox") == "0 0 256 256"
    # Drawn by librsvg, as the desktops draw it: the shape of the 256 pixel icon (which adds
    # a soft shadow below), with the ring's light and dark squares and the green marks.
    drawn = tmp_path / "drawn.png"
    subprocess.run(["rsvg-convert", "-w", "256", "-h", "256", "-o", str(drawn),
                    str(folder / "quorvel.svg")], check=True)
    svg, png = rgba(drawn), rgba(folder / "quorvel-256.png")
    both = sum(1 for a, b in zip(svg, png) if a[3] >= 128 and b[3] >= 128)
    either = sum(1 for a, b in zip(svg, png) if a[3] >= 128 or b[3] >= 128)
    assert both / either > 0.85, both / either
    solid = [p for p in svg if p[3] >= 200]
    assert len([p for p in solid if min(p[:3]) > 190]) > 2000
    assert len([p for p in solid if max(p[:3]) < 90]) > 2000
    assert len([p for p in solid if p[1] > p[0] + 60 and p[1] > p[2] + 60]) > 500


@pytest.mark.parametrize("name, size", [("installer-welcome.bmp", (164, 314)),
                                        ("installer-header.bmp", (150, 57))])
def test_installer_pictures_have_the_sizes_of_their_places(rendered, name, size):
    folder, _, _ = rendered
    found = subprocess.run(["identify", "-format", "%w %h", str(folder / name)],
                           capture_output=True, text=True, check=True).stdout
    assert tuple(int(n) for n in found.split()) == size
    # The ring is on it, with its marks.
    px = rgba(folder / name)
    assert any(p[1] > p[0] + 60 and p[1] > p[2] + 60 for p in px), "no green marks"
