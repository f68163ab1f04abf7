"""The Windows build: it needs no DLL beyond those Windows ships, and under Wine it starts as
the Linux build does (the same start-up lines, the window, the main menu on screen) and ends
with status 1 when its data is missing or its socket library does not start. It is a GUI
program: its output still reaches a parent that redirects it, and when nobody does, a fatal
failure also shows its message in a message box."""
import os
import re
import shutil
import subprocess
import time

from quorvel_e2e import MAIN_MENU, assert_menu, start_game
from wine import failing_winsock, imports, start_up_lines, start_windows, windows_game

# DLLs that come with every Windows: the system, its C runtime, GL and GLU, sockets and the
# multimedia timers that GLUT uses.
SYSTEM_DLLS = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "ADVAPI32.DLL", "MSVCRT.DLL",
               "OPENGL32.DLL", "GLU32.DLL", "WS2_32.DLL", "WINMM.DLL"}


def test_imports_only_dlls_that_windows_ships(exe):
    dlls = set(imports(exe))
    assert {"OPENGL32.DLL", "GLU32.DLL", "WS2_32.DLL"} <= dlls, sorted(dlls)
    assert dlls <= SYSTEM_DLLS, "DLLs Windows does not ship: %s" % sorted(dlls - SYSTEM_DLLS)


def test_starts_like_the_linux_build_and_shows_the_main_menu(program, exe, servers, started):
    linux = start_game(program, servers[0], os.path.dirname(program))
    started.append(linux)
    windows = start_windows(exe, servers[1])
    started.append(windows)
    for g in (linux, windows):
        # Both keep the resting picture in a framebuffer object, as the same tests expect.
        g.wait_for(r"The GL_ARB_multitexture extension will be used\.\n"
                   r"Framebuffer objects will keep the picture while nothing in it changes\.\n")

    linux_lines, _ = start_up_lines(linux.output())
    windows_lines, extensions = start_up_lines(windows.output())
    assert windows_lines == linux_lines
    assert "GL_ARB_multitexture" in extensions and "GL_EXT_texture_env_combine" in extensions

    assert windows.geometry()[1] == (640, 480)
    windows.eventually(lambda shot: assert_menu(shot, "QUORVEL", MAIN_MENU))


def test_missing_data_ends_with_status_1(exe, servers, started, tmp_path):
    windows = windows_game(exe, servers[0], cwd=str(tmp_path))
    started.append(windows)
    assert windows.wait_exit(60) == 1
    # The working directory as Windows names it: Wine's drive Z: is the Unix root.
    here = "Z:" + str(tmp_path).replace("/", "\\")
    out = windows.output()
    assert out.endswith("Data folder not found : data (looked in %s)\n" % here), out[-500:]


def test_font_that_is_a_folder_ends_with_status_1(exe, servers, started, tmp_path):
    # Windows does not open a folder as a file at all, where Linux opens it and fails the read:
    # either way the start names what the font is.
    data = tmp_path / "data"
    data.mkdir()
    build_data = os.path.join(os.path.dirname(exe), "data")
    for name in os.listdir(build_data):
        if name != "ascii-glow.tga":
            os.symlink(os.path.join(build_data, name), data / name)
    (data / "ascii-glow.tga").mkdir()
    windows = windows_game(exe, servers[0], cwd=str(tmp_path))
    started.append(windows)
    assert windows.wait_exit(60) == 1
    out = windows.output()
    assert out.endswith("File is a directory - data/ascii-glow.tga\n"), out[-500:]


def message_box(x, proc, timeout=60):
    """The message box the program shows: a visible window titled Quorvel, smaller than the
    game's window. None if the program ends first or none comes."""
    deadline = time.monotonic() + timeout
    while proc.poll() is None and time.monotonic() < deadline:
        found = x.run("xdotool", "search", "--onlyvisible", "--name", "^Quorvel$", check=False)
        for window in found.stdout.decode().split():
            geometry = x.run("xdotool", "getwindowgeometry", window, check=False).stdout.decode()
            size = re.search(r"Geometry: (\d+)x(\d+)", geometry)
            if size and int(size.group(1)) < 640 and int(size.group(2)) < 480:
                return window
        time.sleep(0.3)
    return None


def test_missing_data_shows_a_message_box_when_nobody_reads_the_output(exe, servers, tmp_path):
    # Started as Explorer starts it: no pipe or file takes its output (Wine hands a program
    # started from a Unix shell its descriptors, here the null device). The redirected runs
    # above show no box: they end by themselves.
    x = servers[0]
    proc = subprocess.Popen(["wine", exe], cwd=str(tmp_path), env=x.env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        box = message_box(x, proc)
        assert box, "no message box; the program ended with %s" % proc.poll()
        # The box waits for the player; OK ends the program with status 1.
        time.sleep(1)
        assert proc.poll() is None
        x.run("xdotool", "key", "--window", box, "Return")
        assert proc.wait(30) == 1
    finally:
        if proc.poll() is None:
            proc.kill()


def test_no_socket_library_ends_with_status_1(exe, servers, started, tmp_path):
    # The program beside a WinSock that will not start, which Wine is told to load instead
    # of its own.
    shutil.copy(exe, tmp_path)
    os.symlink(os.path.join(os.path.dirname(exe), "data"), tmp_path / "data")
    failing_winsock(exe, str(tmp_path))
    x = servers[0]
    x.env["WINEDLLOVERRIDES"] += ";ws2_32=n"
    windows = windows_game(str(tmp_path / "quorvel.exe"), x)
    started.append(windows)
    assert windows.wait_exit(60) == 1
    out = windows.output()
    assert out.endswith("error: no winsock.dll\n"), out[-500:]
    # The endpoints are made before the worlds.
    assert "Loading white models...\n" in out and "Loading Worlds" not in out
