"""The Windows build under Wine for the end-to-end tests: a Wine prefix of its own inside the
build tree, set up once, and the program started in a private X server like the Linux one."""
import contextlib
import fcntl
import os
import re
import subprocess

import pytest

from quorvel_e2e import Game, XServer, start_game, wait_for_free_port

# Quiet, and without the offers to install Wine's .NET and HTML engines, whose dialogs
# would wait for a click; and without Wine's menu builder, which would copy every Start-menu
# entry and icon of the prefix into the desktop folders of whoever runs the tests.
WINE_ENV = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d"}


class WineXServer(XServer):
    """A private X server whose programs run Windows programs in the given Wine prefix."""

    def __init__(self, prefix):
        super().__init__()
        self.prefix = prefix
        self.env.update(WINE_ENV, WINEPREFIX=prefix)

    def ensure_prefix(self):
        """Creates the prefix unless it is there (the first start takes a while)."""
        os.makedirs(os.path.dirname(self.prefix), exist_ok=True)
        with open(self.prefix + ".lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if not os.path.exists(os.path.join(self.prefix, "system.reg")):
                self.run("wineboot", "--init")
                self.run("wineserver", "--wait")

    def end_wine(self):
        """Ends every Windows process of the prefix and its server, so that the next test
        starts afresh (the server would otherwise outlive this X server for a while)."""
        self.run("wineserver", "--kill", check=False)


@contextlib.contextmanager
def wine_servers(prefix, count):
    """`count` X servers with the Wine prefix ready, once the game's port is free; every
    Windows process is ended afterwards."""
    wait_for_free_port()
    xs = []
    try:
        for _ in range(count):
            xs.append(WineXServer(prefix))
        xs[0].ensure_prefix()
        yield xs
    finally:
        if xs:
            xs[0].end_wine()
        for x in xs:
            x.stop()


@pytest.fixture
def started():
    """Games a test starts, each stopped at its end (before its X server goes)."""
    games = []
    yield games
    for g in games:
        g.stop()


class WindowsGame(Game):
    """A Windows program, whose output the tests read as the Linux program's: its C library
    writes standard output in text mode, which ends every line with CR LF."""

    def _chunks(self):
        held = b""
        for chunk in super()._chunks():
            chunk = held + chunk
            # A CR at the end may be the first half of a CR LF split between two reads.
            held = chunk[-1:] if chunk.endswith(b"\r") else b""
            yield chunk[:len(chunk) - len(held)].replace(b"\r\n", b"\n")
        if held:
            yield held


def windows_game(exe, xserver, cwd=None):
    """The Windows program started under Wine, from its own directory unless told otherwise,
    not waited for."""
    return WindowsGame("wine", xserver, cwd or os.path.dirname(exe), [exe])


def start_windows(exe, xserver, cwd=None):
    """The Windows program started under Wine, its window up and the menu drawn."""
    return start_game("wine", xserver, cwd or os.path.dirname(exe), [exe], kind=WindowsGame)


# freeglut for Windows takes the DISPLAY variable as the name of a Windows display device and
# warns when there is none of that name. Windows itself sets no such variable; Wine does, for
# its connection to the X server, so the warning is Wine's doing and not the program's.
_FREEGLUT_DISPLAY_WARNING = re.compile(
    r"^freeglut \(.*\): fgPlatformInitialize: CreateDC failed, Screen size info may be "
    r"incorrect\nThis is quite likely caused by a bad '-display' parameter\n", re.M)

_EXTENSIONS = re.compile(
    r"\nfound GL extensions\n([\s\S]*?)\nThe GL_ARB_multitexture extension will be used\.\n"
    r"(Framebuffer objects [^\n]*\n)")


def start_up_lines(output):
    """What a start prints up to the extension checks, with the driver's list of GL
    extensions taken out (each system has its own), and the list."""
    output = _FREEGLUT_DISPLAY_WARNING.sub("", output)
    m = _EXTENSIONS.search(output)
    assert m, "no extension checks in:\n" + output[-3000:]
    lines = output[:m.start()] + "\nfound GL extensions\n<the driver's list>" + \
        "\nThe GL_ARB_multitexture extension will be used.\n" + m.group(2)
    return lines.split("\n"), m.group(1).split()


def imports(exe):
    """The program's import table: the DLLs it names (in upper case) and, for each, the
    functions it takes from it."""
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True,
                          check=True, text=True).stdout
    table = {}
    for block in re.split(r"\n\s*DLL Name: ", dump)[1:]:
        lines = block.split("\n")
        names = []
        for line in lines[2:]:
            entry = re.match(r"\s+[0-9a-f]+\s+\d+\s+(\S+)$", line)
            if not entry:
                break
            names.append(entry.group(1))
        table[lines[0].strip().upper()] = names
    return table


def failing_winsock(exe, folder):
    """Builds, in `folder`, a WinSock DLL whose start-up fails: every function the program
    takes from the real one, all failing, WSAStartup with 'network subsystem not ready'."""
    stubs = ["int %s(void) { return -1; }" % name
             for name in imports(exe)["WS2_32.DLL"] if name != "WSAStartup"]
    source = os.path.join(folder, "ws2_32.c")
    with open(source, "w") as f:
        f.write("\n".join(stubs + ["int WSAStartup(void) { return 10091; }", ""]))
    subprocess.run(["x86_64-w64-mingw32-gcc", "-shared", "-o",
                    os.path.join(folder, "ws2_32.dll"), source], check=True)
