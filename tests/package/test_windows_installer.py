"""The Windows installer under Wine: it installs silently (/S) into Program Files the same files
as the zip, registers its uninstaller in Windows' list of installed programs (the values that
list reads, each of the type it expects), and adds a Start-menu shortcut whose target, started
in the shortcut's working directory (the install folder), shows the main menu; the silent
uninstall removes every file it installed, the shortcut and every registry key it wrote. The
installer carries a version resource of its own."""
import glob
import os
import shutil
import struct
import subprocess
import time
import zipfile

from pe_resources import exe_version
from quorvel_e2e import MAIN_MENU, Shot, assert_menu, entry_point
from wine import start_windows

INSTALL_DIR = "C:\\Program Files\\Quorvel"
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvel"


def read_shell_link(data):
    """Target path and working directory of a Windows shortcut (.lnk file): the local base
    path of its link information and the working-directory string of its string data."""
    assert struct.unpack_from("<I", data, 0)[0] == 0x4C, "not a shell link"
    flags = struct.unpack_from("<I", data, 20)[0]
    pos = 0x4C
    if flags & 0x1:  # an item ID list comes first: skip it
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    target = None
    if flags & 0x2:  # link information
        size, _, info_flags, _, base, _, suffix = struct.unpack_from("<7I", data, pos)
        if info_flags & 0x1:
            def text(at):
                return data[pos + at:data.index(b"\0", pos + at)].decode("latin-1")
            target = text(base) + text(suffix)
        pos += size
    strings = {}
    wide = bool(flags & 0x80)
    for bit, name in ((0x4, "name"), (0x8, "relative"), (0x10, "workdir"), (0x20, "args"),
                      (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, pos)[0]
            width = 2 if wide else 1
            raw = data[pos + 2:pos + 2 + width * count]
            # Some writers count the terminating NUL in.
            strings[name] = raw.decode("utf-16-le" if wide else "latin-1").rstrip("\0")
            pos += 2 + width * count
    return target, strings.get("workdir")


def unix_path(x, windows_path):
    return x.run("wine", "winepath", "-u", windows_path).stdout.decode().strip()


def registry(x, key, types=False):
    """The values of a registry key as {name: data} (with types, {name: (type, data)}), or
    None when there is no such key."""
    done = x.run("wine", "reg", "query", key, check=False)
    if done.returncode != 0:
        return None
    values = {}
    for line in done.stdout.decode(errors="replace").splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) == 3 and parts[1].startswith("REG_"):
            values[parts[0]] = (parts[1], parts[2]) if types else parts[2]
    return values


def shortcuts(prefix):
    """Every Quorvel shortcut in the Start menus of the prefix (all users' and each user's)."""
    menus = [os.path.join(prefix, "drive_c", "ProgramData"),
             os.path.join(prefix, "drive_c", "users", "*", "AppData", "Roaming")]
    found = []
    for menu in menus:
        programs = os.path.join(menu, "Microsoft", "Windows", "Start Menu", "Programs")
        found += glob.glob(os.path.join(programs, "Quorvel*.lnk"))
        found += glob.glob(os.path.join(programs, "Quorvel*", "*.lnk"))
    return found


def registry_keys(prefix):
    """The keys of the prefix's registry (as Wine keeps it on disk) whose path names Quorvel."""
    keys = set()
    for hive in ("system.reg", "user.reg"):
        with open(os.path.join(prefix, hive), encoding="utf-8", errors="replace") as f:
            keys |= {line.split("]")[0] + "]" for line in f
                     if line.startswith("[") and "quorvel" in line.lower()}
    return keys


def files_under(folder):
    return {os.path.relpath(os.path.join(d, f), folder).replace(os.sep, "/")
            for d, _, names in os.walk(folder) for f in names}


def uninstall(x, folder, timeout=120):
    """Runs the uninstaller silently and waits until it is done. It copies itself elsewhere
    and returns at once, so wait for the install folder to go, then for Wine to go idle."""
    done = x.run("wine", os.path.join(folder, "Uninstall.exe"), "/S", check=False)
    assert done.returncode == 0, done.stderr
    deadline = time.monotonic() + timeout
    while os.path.exists(folder) and time.monotonic() < deadline:
        time.sleep(0.5)
    x.run("wineserver", "--wait", check=False)


def test_installer_has_a_version_resource(package):
    fixed, strings = exe_version(package("quorvel-*-windows-x64-setup.exe"))
    assert fixed == (1, 0, 0, 0)
    assert strings["ProductName"] == "Quorvel" and strings["ProductVersion"] == "1.0.0"
    assert strings["FileDescription"] == "Quorvel Setup"
    assert "GPL" in strings["LegalCopyright"]


def test_installs_starts_from_its_shortcut_and_uninstalls_cleanly(package, xserver, started):
    setup = package("quorvel-*-windows-x64-setup.exe")
    folder = unix_path(xserver, INSTALL_DIR)
    if os.path.exists(folder):  # left by an interrupted earlier run
        if os.path.exists(os.path.join(folder, "Uninstall.exe")):
            uninstall(xserver, folder)
        shutil.rmtree(folder, ignore_errors=True)
    assert not shortcuts(xserver.prefix) and registry(xserver, UNINSTALL_KEY) is None
    keys_before = registry_keys(xserver.prefix)

    done = xserver.run("wine", setup, "/S", check=False)
    assert done.returncode == 0, done.stderr

    # Into Program Files: what the zip holds, and the uninstaller.
    with zipfile.ZipFile(package("quorvel-*-windows-x64.zip")) as z:
        in_zip = {n.split("/", 1)[1] for n in z.namelist() if not n.endswith("/")}
    assert files_under(folder) == in_zip | {"Uninstall.exe"}

    # Registered with Windows' list of installed programs.
    entry = registry(xserver, UNINSTALL_KEY)
    assert entry is not None, "no uninstall entry"
    assert entry["DisplayName"] == "Quorvel" and entry["DisplayVersion"] == "1.0.0"
    assert entry["UninstallString"] == '"%s\\Uninstall.exe"' % INSTALL_DIR
    # What tools that remove programs without asking run.
    assert entry["QuietUninstallString"] == '"%s\\Uninstall.exe" /S' % INSTALL_DIR
    assert entry["DisplayIcon"] == INSTALL_DIR + "\\quorvel.exe"
    # What Windows' list of installed programs reads, each of the type it expects: the flags
    # and the size (in KiB: the data folder alone is over 10 MiB) as numbers.
    typed = registry(xserver, UNINSTALL_KEY, types=True)
    assert typed["NoModify"] == typed["NoRepair"] == ("REG_DWORD", "0x1"), typed
    assert typed["EstimatedSize"][0] == "REG_DWORD", typed
    assert 10 * 1024 < int(typed["EstimatedSize"][1], 16) < 100 * 1024, typed
    assert typed["InstallLocation"] == ("REG_SZ", INSTALL_DIR), typed
    assert typed["URLInfoAbout"][1].startswith("https://"), typed

    # The Start-menu shortcut, the only one, so in no folder of its own: the game, started
    # in its install folder.
    links = shortcuts(xserver.prefix)
    assert [os.path.relpath(p, os.path.dirname(os.path.dirname(p))) for p in links] == \
        ["Programs/Quorvel.lnk"], links
    with open(links[0], "rb") as f:
        target, workdir = read_shell_link(f.read())
    assert target.lower() == (INSTALL_DIR + "\\quorvel.exe").lower()
    assert workdir.lower() == INSTALL_DIR.lower()
    game = start_windows(target, xserver, cwd=unix_path(xserver, workdir))
    started.append(game)
    game.wait_for(r"The GL_ARB_multitexture extension will be used\.\n")
    game.eventually(lambda shot: assert_menu(shot, "QUORVEL", MAIN_MENU))
    game.stop()

    uninstall(xserver, folder)
    assert not os.path.exists(folder), sorted(files_under(folder))
    assert not shortcuts(xserver.prefix)
    assert registry(xserver, UNINSTALL_KEY) is None
    # Wine has written its registry out once the uninstaller was done: no key of ours stays.
    assert registry_keys(xserver.prefix) <= keys_before, \
        sorted(registry_keys(xserver.prefix) - keys_before)


# --- The installer's pages, as a player clicks through them --------------------------------

PAGES = "installer-pages"  # in the build directory: a picture of every page, to look at


class Dialog:
    """The installer's or the uninstaller's window (Wine gives it the caption as its name),
    its pictures, and the Return key, which presses the page's default button."""

    def __init__(self, x, caption, timeout=60):
        self.x = x
        deadline = time.monotonic() + timeout
        while True:
            # The uninstaller's caption ends in a space.
            ids = x.run("xdotool", "search", "--onlyvisible", "--name", "^%s *$" % caption,
                        check=False).stdout.split()
            if ids:
                self.window = ids[0].decode()
                return
            assert time.monotonic() < deadline, "no window %r" % caption
            time.sleep(0.3)

    def shown(self):
        info = self.x.run("xwininfo", "-id", self.window, check=False).stdout.decode()
        return "Map State: IsViewable" in info

    def shot(self):
        """The window's picture, or None once it is gone (ImageMagick, asked for a window
        that is not there, would wait for a click)."""
        if not self.shown():
            return None
        done = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"],
                              env=self.x.env, capture_output=True, timeout=60)
        return Shot(done.stdout) if done.returncode == 0 and done.stdout else None

    def settled(self, unlike=None, timeout=60):
        """The page once it has stopped changing (the same picture twice, half a second
        apart), and unlike the picture `unlike`."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            time.sleep(0.5)
            now = self.shot()
            if now and last and now.data == last.data and \
                    (unlike is None or now.data != unlike.data):
                return now
            last = now
        raise AssertionError("the window did not settle on a new page")

    def gone(self):
        return not self.shown()

    def press_return(self):
        self.x.run("xdotool", "key", "Return")


def side_picture(shot):
    """Whether the page shows the tall picture at its left, as the first and the last page
    do; the pages between have a white band with the small picture at the top instead."""
    r, g, b = shot.mean(4, 4, 24, 24)
    return max(r, g, b) < 150


def save(shot, name):
    os.makedirs(PAGES, exist_ok=True)
    path = os.path.join(PAGES, name + ".png")
    header = b"P6\n%d %d\n255\n" % (shot.width, shot.height)
    subprocess.run(["convert", "ppm:-", path], input=header + shot.data, check=True)
    return path


def test_pages_lead_from_welcome_to_run_quorvel_and_back_out(package, xserver):
    """Installed by hand: welcome, licence, folder, then (after the copying) the last page;
    no page for a Start-menu folder. "Run Quorvel", checked, starts the game in its folder.
    The uninstaller asks once, removes everything and says so. Every page is kept as a
    picture in installer-pages/."""
    setup = package("quorvel-*-windows-x64-setup.exe")
    folder = unix_path(xserver, INSTALL_DIR)
    if os.path.exists(os.path.join(folder, "Uninstall.exe")):  # left by an earlier run
        uninstall(xserver, folder)
    shutil.rmtree(folder, ignore_errors=True)
    shutil.rmtree(PAGES, ignore_errors=True)

    installer = subprocess.Popen(["wine", setup], env=xserver.env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
    try:
        dialog = Dialog(xserver, "Quorvel Setup")
        page = dialog.settled()
        save(page, "1-welcome")
        assert side_picture(page), "the first page is not the welcome"
        for name in ("2-licence", "3-folder"):
            dialog.press_return()
            page = dialog.settled(unlike=page)
            save(page, name)
            assert not side_picture(page), name
        # Install: the copying's progress, then the last page by itself.
        dialog.press_return()
        deadline = time.monotonic() + 120
        while True:
            page = dialog.settled(unlike=page)
            if side_picture(page):
                break
            save(page, "4-installing")
            assert time.monotonic() < deadline, "after the folder page came no last page"
        save(page, "5-finish")
        assert files_under(folder) >= {"quorvel.exe", "data/bauer-white.txt", "Uninstall.exe"}

        # Finish, with "Run Quorvel" checked: the game starts where it finds data/.
        dialog.press_return()
        assert installer.wait(timeout=60) == 0
        game = Dialog(xserver, "Quorvel")
        deadline = time.monotonic() + 60
        while True:
            shown = game.shot()
            try:
                assert shown is not None, "the game's window went"
                assert_menu(shown, "QUORVEL", MAIN_MENU)
                break
            except AssertionError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.5)
        save(shown, "6-game")
        # Left as a player leaves it: "Exit Game", "Yes".
        for point in (entry_point(6, 7), entry_point(1, 2)):
            xserver.run("xdotool", "mousemove", "--window", game.window, str(point[0]),
                        str(point[1]), "click", "1")
            time.sleep(0.5)
        deadline = time.monotonic() + 60
        while not game.gone():
            assert time.monotonic() < deadline, "the game did not end"
            time.sleep(0.3)
    finally:
        if installer.poll() is None:
            installer.kill()

    # The uninstaller copies itself elsewhere, starts the copy and ends.
    subprocess.run(["wine", os.path.join(folder, "Uninstall.exe")], env=xserver.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    dialog = Dialog(xserver, "Quorvel Uninstall")
    page = dialog.settled()
    save(page, "7-uninstall-confirm")
    dialog.press_return()
    deadline = time.monotonic() + 120
    while os.path.exists(folder):
        assert time.monotonic() < deadline, sorted(files_under(folder))
        time.sleep(0.5)
    page = dialog.settled(unlike=page)
    save(page, "8-uninstall-done")
    dialog.press_return()
    deadline = time.monotonic() + 30
    while not dialog.gone():
        assert time.monotonic() < deadline, "the uninstaller's window stays"
        time.sleep(0.3)
    xserver.run("wineserver", "--wait", check=False)
    assert not shortcuts(xserver.prefix) and registry(xserver, UNINSTALL_KEY) is None
