"""The real program under a private X server, for the end-to-end tests: starting it,
driving it with real pointer and key events (XTEST through xdotool), reading what it prints
and what it shows, and the game view's camera, so that tests can aim at squares and pieces
the way the program projects them."""
import math
import os
import random
import re
import socket
import subprocess
import threading
import time

WIDTH, HEIGHT = 640, 480


# --- The X server -------------------------------------------------------------------------

class XServer:
    """A private Xvfb with a 24-bit screen, so tests neither need nor disturb a display.

    The display number is chosen here, not by the server (-displayfd): a server that picks
    its own number takes no lock file and judges a number free by its abstract socket, which
    each network namespace has apart, so servers of tests in networks of their own would all
    pick the same number and take each other's socket file. Started with a number, the
    server first takes that number's lock file (/tmp/.X<n>-lock, shared by every network)
    and ends at once if another server holds it; then the next number is tried. Numbers
    start at a random point far above the ones servers pick for themselves."""

    FIRST, LAST = 1000, 30000

    def __init__(self, width=1280, height=1024):
        screen = "%dx%dx24" % (width, height)
        number = random.randrange(self.FIRST, self.LAST)
        for _ in range(200):
            number = number + 1 if number + 1 < self.LAST else self.FIRST
            if os.path.exists("/tmp/.X%d-lock" % number):
                continue
            self.proc = subprocess.Popen(
                ["Xvfb", ":%d" % number, "-screen", "0", screen, "-nolisten", "tcp",
                 "-noreset"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if self._ready(number):
                self.display = ":%d" % number
                self.env = dict(os.environ, DISPLAY=self.display)
                return
        raise RuntimeError("Xvfb did not start")

    def _ready(self, number, timeout=60):
        """Whether the server started as `number` listens; False once it has ended (the
        number was taken)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                return False
            # Held by this server: it has the number's lock and its own socket, where
            # another server of that number would have stopped it.
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
                try:
                    s.connect("/tmp/.X11-unix/X%d" % number)
                    if self.proc.poll() is None:
                        return True
                except OSError:
                    pass
            time.sleep(0.02)
        self.proc.kill()
        self.proc.wait()
        raise RuntimeError("Xvfb :%d did not start within %d s" % (number, timeout))

    def run(self, *args, check=True):
        return subprocess.run(list(args), env=self.env, capture_output=True, check=check)

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


# --- Pictures -----------------------------------------------------------------------------

class Shot:
    """A screenshot of the window: rows of RGB bytes, (0, 0) at the top left."""

    def __init__(self, ppm, path=None):
        # P6 header: magic, width, height, maxval, each followed by white space.
        fields = []
        pos = 0
        while len(fields) < 4:
            while ppm[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[pos:end])
            pos = end
        pos += 1
        assert fields[0] == b"P6" and fields[3] == b"255", fields
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = ppm[pos:pos + self.width * self.height * 3]
        self.path = path

    def pixel(self, x, y):
        i = (int(y) * self.width + int(x)) * 3
        return tuple(self.data[i:i + 3])

    def mean(self, x0, y0, x1, y1):
        total = [0, 0, 0]
        n = 0
        for y in range(y0, y1):
            for x in range(x0, x1):
                p = self.pixel(x, y)
                for c in range(3):
                    total[c] += p[c]
                n += 1
        return tuple(t / n for t in total)

    def bright_span(self, y0, y1, level=225):
        """The leftmost and rightmost x of near-white pixels in rows y0..y1-1 (the ink of
        menu text), or None."""
        lo, hi = None, None
        for y in range(y0, y1):
            row = self.data[y * self.width * 3:(y + 1) * self.width * 3]
            for x in range(self.width):
                if row[3 * x] >= level and row[3 * x + 1] >= level and row[3 * x + 2] >= level:
                    lo = x if lo is None or x < lo else lo
                    hi = x if hi is None or x > hi else hi
        return None if lo is None else (lo, hi)


def fail(what):
    """For checks written as `condition or fail(why)` inside lambdas."""
    raise AssertionError(what)


def picture(path):
    """A TGA picture of the data set as a Shot, in the game's orientation: the game takes
    the rows in the opposite order to ImageMagick (its loader ignores the origin bit)."""
    return Shot(subprocess.run(["convert", path, "-flip", "-depth", "8", "ppm:-"],
                               capture_output=True, check=True).stdout, path)


def colour_class(rgb, margin=25):
    """'green', 'red' or 'plain' for the colour of a board square as drawn."""
    r, g, b = rgb
    if g > r + margin and g > b + margin:
        return "green"
    if r > g + margin and r > b + margin:
        return "red"
    return "plain"


# --- The game view's camera -----------------------------------------------------------------

def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _norm(a):
    n = math.sqrt(_dot(a, a))
    return (a[0] / n, a[1] / n, a[2] / n)


class Camera:
    """The view's camera and the torus it looks at, as the program sets them up: eye on a
    sphere around the ring's centre, 60 degree vertical field of view, the ring turned to
    lie flat. Angles in degrees as the program keeps them."""

    R = 1.0
    r = 1.0 / 3.0

    def __init__(self, distance=7.5, rot_x=0.0, rot_y=115.0, inner=0.0,
                 width=WIDTH, height=HEIGHT):
        self.distance, self.rot_x, self.rot_y, self.inner = distance, rot_x, rot_y, inner
        self.width, self.height = width, height

    def eye(self):
        f = self.distance * 0.5
        x, y = math.radians(self.rot_x), math.radians(self.rot_y)
        return (f * math.sin(y) * math.sin(x), -f * math.cos(y), f * math.sin(y) * math.cos(x))

    @staticmethod
    def _flat(p):
        # The board is turned 90 degrees about x: (x, y, z) -> (x, -z, y).
        return (p[0], -p[2], p[1])

    def surface(self, x, y, u=0.5, v=0.5, lift=0.0):
        """The world point of square (x, y) at fractions (u, v) across its column and band,
        `lift` units above the surface, and the surface normal there."""
        k = (x + 4) % 16
        band = (2 - y) % 8
        phi = math.radians((k + u) * 22.5)
        theta = math.radians(self.inner + (band + v) * 45.0)
        rr = self.r + lift
        p = (math.cos(phi) * (self.R + rr * math.cos(theta)),
             math.sin(phi) * (self.R + rr * math.cos(theta)), rr * math.sin(theta))
        n = (math.cos(phi) * math.cos(theta), math.sin(phi) * math.cos(theta), math.sin(theta))
        return self._flat(p), self._flat(n)

    def project(self, point):
        """Window pixel (x, y from the top left) of a world point, or None behind the eye."""
        eye = self.eye()
        f = _norm(_sub((0, 0, 0), eye))
        s = _norm(_cross(f, (0, 1, 0)))
        u = _cross(s, f)
        d = _sub(point, eye)
        xv, yv, zv = _dot(s, d), _dot(u, d), -_dot(f, d)
        if zv >= -0.1:
            return None
        cot = 1.0 / math.tan(math.radians(30))
        aspect = self.width / self.height
        nx = cot / aspect * xv / -zv
        ny = cot * yv / -zv
        return ((nx + 1) / 2 * self.width, self.height - (ny + 1) / 2 * self.height)

    def facing(self, x, y, u=0.5, v=0.5):
        """How squarely the square faces the eye: the cosine between its normal and the way
        to the eye (negative: it faces away and is not drawn)."""
        p, n = self.surface(x, y, u, v)
        return _dot(n, _norm(_sub(self.eye(), p)))

    def square(self, x, y, u=0.5, v=0.5):
        p, _ = self.surface(x, y, u, v)
        return self.project(p)

    def piece(self, x, y, height=0.12):
        """A point on the body of a piece standing on (x, y): `height` units up its axis."""
        p, _ = self.surface(x, y, lift=height - (self.r - 1 / 3.3))
        return self.project(p)

    def ray(self, px, py):
        """The direction from the eye through window pixel (px, py)."""
        eye = self.eye()
        f = _norm(_sub((0, 0, 0), eye))
        s = _norm(_cross(f, (0, 1, 0)))
        u = _cross(s, f)
        t = math.tan(math.radians(30))
        xv = (2 * (px + 0.5) / self.width - 1) * t * self.width / self.height
        yv = (1 - 2 * (py + 0.5) / self.height) * t
        return tuple(s[i] * xv + u[i] * yv + f[i] for i in range(3))

    def sky_texel(self, px, py, half=20.0):
        """Which face of the world's box (as 'top', 'bottom', 'front', 'back', 'left' for
        x = -1, 'right' for x = +1) the pixel shows, and where on its picture (s, t, with
        t = 0 at the picture's top row), as the box is drawn around the board's centre."""
        eye, d = self.eye(), self.ray(px, py)
        best = None
        for axis in range(3):
            for sign in (-1, 1):
                if d[axis] * sign <= 0:
                    continue
                t = (sign * half - eye[axis]) / d[axis]
                if best is None or t < best[0]:
                    best = (t, axis, sign)
        t, axis, sign = best
        x, y, z = ((eye[i] + t * d[i]) / half for i in range(3))
        w = 2.02
        face = {(1, 1): "top", (1, -1): "bottom", (2, -1): "front", (2, 1): "back",
                (0, -1): "left", (0, 1): "right"}[(axis, sign)]
        st = {"top": ((1.01 - x) / w, (1.01 - z) / w),
              "bottom": ((1.01 - z) / w, (x + 1.01) / w),
              "front": ((x + 1.01) / w, (1.01 - y) / w),
              "back": ((1.01 - x) / w, (1.01 - y) / w),
              "left": ((1.01 - z) / w, (1.01 - y) / w),
              "right": ((z + 1.01) / w, (1.01 - y) / w)}[face]
        return face, st[0], st[1]

    def on_screen(self, pos, margin=10):
        return (pos is not None and margin <= pos[0] < self.width - margin
                and margin <= pos[1] < self.height - margin)


# The squares the armies stand on at the start: columns 2 to 5 and 10 to 13 of rows 2 to 5.
START_SQUARES = {(x + 8 * p, y) for p in (0, 1) for x in range(2, 6) for y in range(2, 6)}


# --- The running program --------------------------------------------------------------------

class Game:
    """The running program in the window of an X server: its output, its window, and real
    input events."""

    def __init__(self, program, xserver, cwd, args=(), env=None):
        self.x = xserver
        self.proc = subprocess.Popen([program] + list(args), cwd=cwd,
                                     env=dict(xserver.env, **(env or {})),
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self._out = bytearray()
        self._stamps = []  # (offset, time) of every chunk of output, as it arrived
        self._lock = threading.Condition()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.window = None
        self.camera = Camera()

    def _chunks(self):
        """The program's output as it arrives."""
        return iter(lambda: self.proc.stdout.read1(65536), b"")

    def _read(self):
        for chunk in self._chunks():
            with self._lock:
                self._stamps.append((len(self._out), time.monotonic()))
                self._out += chunk
                self._lock.notify_all()
        with self._lock:
            self._lock.notify_all()

    # Output

    def output(self):
        with self._lock:
            return self._out.decode("latin-1")

    def mark(self):
        """A position in the output; waits and reads can start from it."""
        with self._lock:
            return len(self._out)

    def arrival(self, offset):
        """When the output byte at `offset` arrived."""
        with self._lock:
            when = None
            for start, t in self._stamps:
                if start > offset:
                    break
                when = t
            return when

    def since(self, mark):
        with self._lock:
            return self._out[mark:].decode("latin-1")

    def wait_for(self, pattern, since=0, timeout=30):
        """Waits until the output after `since` matches the regular expression; returns the
        match."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        with self._lock:
            while True:
                m = regex.search(self._out[since:].decode("latin-1"))
                if m:
                    return m
                left = deadline - time.monotonic()
                if left <= 0 or (self.proc.poll() is not None and not self._reader.is_alive()):
                    raise AssertionError("no %r within %d s; output after the mark:\n%s" % (
                        pattern, timeout, self._out[since:].decode("latin-1")[-3000:]))
                self._lock.wait(min(left, 0.5))

    # Window

    def wait_for_window(self, title="Quorvel", timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise AssertionError("the program ended early with status %d:\n%s"
                                     % (self.proc.returncode, self.output()[-3000:]))
            found = self.x.run("xdotool", "search", "--onlyvisible", "--name",
                               "^%s$" % title, check=False)
            ids = found.stdout.split()
            if ids:
                self.window = ids[0].decode()
                return self.window
            time.sleep(0.2)
        raise AssertionError("no window titled %r within %d s" % (title, timeout))

    def geometry(self):
        out = self.x.run("xdotool", "getwindowgeometry", self.window).stdout.decode()
        pos = re.search(r"Position: (\d+),(\d+)", out)
        size = re.search(r"Geometry: (\d+)x(\d+)", out)
        return (int(pos.group(1)), int(pos.group(2))), (int(size.group(1)), int(size.group(2)))

    def shot(self, save_as=None):
        ppm = self.x.run("import", "-window", self.window, "-depth", "8", "ppm:-").stdout
        if save_as:
            subprocess.run(["convert", "ppm:-", save_as], input=ppm, check=True)
        return Shot(ppm, save_as)

    def eventually(self, check, timeout=30):
        """Takes screenshots until check(shot) passes (returns without an AssertionError),
        since on a busy machine a frame can take a while; returns that shot, or raises the
        last failure after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while True:
            shot = self.shot()
            try:
                check(shot)
                return shot
            except AssertionError:
                if time.monotonic() > deadline:
                    raise
            time.sleep(0.1)

    def frames(self, count=3):
        """Lets the program draw a few frames (the frame rate line changes every 11)."""
        time.sleep(0.05 * count)

    # Input: real events through XTEST, aimed at window coordinates.

    def move(self, x, y):
        self.x.run("xdotool", "mousemove", "--window", self.window, str(int(round(x))),
                   str(int(round(y))))

    def click(self, x, y, button=1):
        self.move(x, y)
        time.sleep(0.05)
        self.x.run("xdotool", "click", str(button))
        time.sleep(0.15)

    def clicks(self, points, count, gap=0.1, batch=25):
        """`count` left clicks on `points` in turn, each `gap` seconds after the one before.
        One xdotool call sends a batch of them: on a busy machine starting a process for
        every event would take longer than the clicks themselves."""
        for first in range(0, count, batch):
            args = ["xdotool"]
            for i in range(first, min(first + batch, count)):
                x, y = points[i % len(points)]
                args += ["mousemove", "--window", self.window, str(int(round(x))),
                         str(int(round(y))), "click", "1", "sleep", str(gap)]
            self.x.run(*args)

    def drag(self, x0, y0, dx, dy, button=1, steps=1):
        """Presses at (x0, y0), moves one pixel to set the view's anchors, then moves by
        (dx, dy) in `steps` events, and releases."""
        self.move(x0, y0)
        self.x.run("xdotool", "mousedown", str(button))
        time.sleep(0.05)
        self.move(x0 + 1, y0)
        x, y = x0 + 1, y0
        for i in range(1, steps + 1):
            time.sleep(0.03)
            nx, ny = x0 + 1 + dx * i / steps, y0 + dy * i / steps
            self.x.run("xdotool", "mousemove_relative", "--", str(int(round(nx - x))),
                       str(int(round(ny - y))))
            x, y = x + int(round(nx - x)), y + int(round(ny - y))
        time.sleep(0.05)
        self.x.run("xdotool", "mouseup", str(button))
        time.sleep(0.15)

    # The view's camera and squares, moved by real drags and wheel notches; the state is
    # kept in self.camera, since every event's effect is exact.

    def turn_camera(self, rot_x=None, rot_y=None, step=20):
        """Drags with the left button until the camera has azimuth rot_x and polar angle
        rot_y (degrees; half a degree per pixel, the polar angle held in 45..180)."""
        cam = self.camera
        if rot_x is not None:
            delta = (rot_x - cam.rot_x + 180) % 360 - 180
            dx = -int(round(delta * 2))
            if dx:
                self.drag(WIDTH // 2, HEIGHT // 2, dx, 0, steps=max(1, abs(dx) // step))
                cam.rot_x = (cam.rot_x - dx * 0.5) % 360
        if rot_y is not None:
            dy = int(round((rot_y - cam.rot_y) * 2))
            if dy:
                self.drag(WIDTH // 2, HEIGHT // 2, 0, dy, steps=max(1, abs(dy) // step))
                cam.rot_y = min(180.0, max(45.0, cam.rot_y + dy * 0.5))

    def zoom(self, distance, step=20):
        """Drags with the right button until the camera is `distance` away (5.5..12)."""
        dy = int(round((self.camera.distance - distance) * 10))
        if dy:
            self.drag(WIDTH // 2, HEIGHT // 2, 0, dy, button=3, steps=max(1, abs(dy) // step))
            self.camera.distance = min(12.0, max(5.5, self.camera.distance - dy * 0.1))

    def turn_squares(self, inner):
        """Wheel notches (5 degrees each) until the squares are turned by `inner` degrees."""
        delta = (inner - self.camera.inner + 180) % 360 - 180
        notches = int(round(delta / 5))
        if notches:
            self.move(WIDTH // 2, HEIGHT // 2)
            self.x.run("xdotool", "click", "--repeat", str(abs(notches)), "--delay", "20",
                       "4" if notches > 0 else "5")
            time.sleep(0.15)
            self.camera.inner = (self.camera.inner + 5 * notches) % 360

    def camera_at_new_game(self):
        """A new game (a restart, a network game starting) puts the camera back where it
        starts; the squares keep their turn."""
        self.camera.distance, self.camera.rot_x, self.camera.rot_y = 7.5, 0.0, 115.0

    def view_from_above(self, x, y):
        """The camera straight above the ring and the squares turned so that square (x, y)
        faces it."""
        band = (2 - y) % 8
        self.turn_camera(rot_y=180)
        self.turn_squares((-90 - (band + 0.5) * 45) % 360)

    def move_by_clicks(self, frm, to):
        """Clicks the piece on square `frm`, then square `to`, each seen from above."""
        self.view_from_above(*frm)
        self.click(*self.camera.piece(*frm))
        self.view_from_above(*to)
        self.click(*self.camera.square(*to))

    def square_colour(self, shot, x, y):
        """'green', 'red' or 'plain' for square (x, y) as the picture shows it, by nine
        points across the square (a piece standing on it covers the middle ones); 'unseen'
        for a square turned so far away that its far edge meets the background."""
        if self.camera.facing(x, y) < 0.5:
            return "unseen"
        votes = {"green": 0, "red": 0, "plain": 0}
        for u in (0.2, 0.5, 0.8):
            for v in (0.2, 0.5, 0.8):
                pos = self.camera.square(x, y, u, v)
                if self.camera.on_screen(pos, 2):
                    votes[colour_class(shot.pixel(*pos))] += 1
        for c, other in (("green", "red"), ("red", "green")):
            if votes[c] >= 3 and votes[other] == 0:
                return c
        return "plain"

    def marked_squares(self, colour="green", min_facing=0.6):
        """Every square shown in `colour`, looked at from above with the squares turned four
        times, so that each square faces the eye once. Leaves the squares turned back."""
        found = set()
        self.turn_camera(rot_y=180)
        for inner in (0, 90, 180, 270):
            self.turn_squares(inner)
            shot = self.eventually(
                lambda s: self.checker_agreement(s) > 0.9 or fail("not this view yet"))
            for x in range(16):
                for y in range(8):
                    if self.camera.facing(x, y) >= min_facing and \
                            self.square_colour(shot, x, y) == colour:
                        found.add((x, y))
        self.turn_squares(0)
        return found

    def square_shade(self, shot, x, y):
        """Mean brightness of four points inside square (x, y), or None off screen."""
        total, n = 0, 0
        for u, v in ((0.3, 0.3), (0.7, 0.3), (0.3, 0.7), (0.7, 0.7)):
            pos = self.camera.square(x, y, u, v)
            if not self.camera.on_screen(pos, 2):
                return None
            total += sum(shot.pixel(*pos))
            n += 1
        return total / n / 3

    def checker_agreement(self, shot, occupied=START_SQUARES, min_facing=0.6):
        """How well the picture shows the checker where the camera model puts it: of all
        pairs of a light and a dark empty square facing the eye, the share in which the
        light one is brighter (1.0 for the right camera; about 0.5 for a wrong one)."""
        light, dark = [], []
        for x in range(16):
            for y in range(8):
                if (x, y) in occupied or self.camera.facing(x, y) < min_facing:
                    continue
                shade = self.square_shade(shot, x, y)
                if shade is not None:
                    (light if (x + y) % 2 else dark).append(shade)
        assert len(light) >= 4 and len(dark) >= 4, (len(light), len(dark))
        wins = sum(1 for a in light for b in dark if a > b)
        return wins / (len(light) * len(dark))

    def key(self, *names):
        """Keys by their X names ("Escape", "Return", "Down", "i", "plus"); the pointer is
        put over the window first, since without a window manager the focus follows it."""
        self.move(WIDTH - 5, HEIGHT - 5)
        for name in names:
            self.x.run("xdotool", "key", "--delay", "40", name)
        time.sleep(0.15)

    def type(self, text):
        self.move(WIDTH - 5, HEIGHT - 5)
        self.x.run("xdotool", "type", "--delay", "40", text)
        time.sleep(0.15)

    def board(self):
        """The board as the key O prints it: a dict (x, y) -> "PT" (player, type)."""
        m = self.mark()
        self.key("O")
        text = self.wait_for(r"__0__1__2[\s\S]*?\n7(?:[^|\n]{2}\|){16}", since=m).group(0)
        squares = {}
        for line in text.splitlines():
            row = re.match(r"^(\d)((?:[^|]{2}\|){16})$", line)
            if row:
                y = int(row.group(1))
                cells = row.group(2).split("|")[:16]
                for x, cell in enumerate(cells):
                    if cell.strip():
                        squares[(x, y)] = cell
        return squares

    # Lifetime

    def resident_memory(self):
        """The program's resident memory in kB, as the kernel counts it."""
        with open("/proc/%d/status" % self.proc.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise AssertionError("no VmRSS for process %d" % self.proc.pid)

    def wait_exit(self, timeout=30):
        """The exit status, once the program has ended and what it printed has been read:
        another thread reads its output, and on a busy machine it may still be behind when
        the program has gone. It has read everything when the pipe ends, once the last
        process holding it has gone (the program, or a helper it leaves running for a while,
        as Wine does its server)."""
        status = self.proc.wait(timeout=timeout)
        self._reader.join(timeout=10)
        return status

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self._reader.join(timeout=5)


def start_game(program, xserver, cwd, args=(), kind=Game, env=None):
    """Starts the program (as a `kind` of Game, with `env` added to its environment) and
    waits until its window is up and it has drawn some frames (the menu is drawn from the
    first frame on)."""
    game = kind(program, xserver, cwd, args, env)
    game.wait_for_window()
    game.wait_for(r"Using world: \"Somewhere in the Alps\"\n")
    game.frames(10)
    return game


# --- Clicks that never change the position -------------------------------------------------

PAWN, BESIDE_PAWN = (5, 2), (8, 2)  # White's pawn and an empty square three steps ahead of it


def aim_at_pawn(game):
    """Turns the view so that it looks down on White's pawn on (5, 2) and the empty square
    (8, 2), and returns where to click each."""
    game.view_from_above(*PAWN)
    game.eventually(lambda shot: game.checker_agreement(shot) > 0.95 or fail("camera"))
    return game.camera.piece(*PAWN), game.camera.square(*BESIDE_PAWN)


def click_pawn_and_square(game, aim, count, gap=0.1, timeout=120):
    """`count` clicks of a local player at the two points of `aim` (from aim_at_pawn) in
    turn: on the pawn, which selects it and shows its reach, and on the empty square, a move
    too far, which the board refuses and which clears the marks, so that the position stays
    as it was however many there are. Returns the names the program picked, once it has
    picked for every click."""
    mark = game.mark()
    game.clicks(list(aim), count, gap)
    deadline = time.monotonic() + timeout
    while game.since(mark).count("pickedname: ") < count:
        if time.monotonic() > deadline:
            raise AssertionError("%d of %d clicks picked within %d s" % (
                game.since(mark).count("pickedname: "), count, timeout))
        time.sleep(0.2)
    return [int(n) for n in re.findall(r"pickedname: (-?\d+)\n", game.since(mark))]


# --- A scripted network peer --------------------------------------------------------------

PORT = 7355


class Peer:
    """The other end of a network game played by a script: it connects to a hosting
    instance or hosts one itself, and sends whatever bytes a test gives it."""

    def __init__(self):
        self.sock = None
        self._listener = None

    def connect(self, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            try:
                self.sock = socket.create_connection(("127.0.0.1", PORT), timeout=5)
                return self
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.2)

    def listen(self, timeout=120):
        """Hosts on the game's port. The instances bind it from their start with the
        address-reuse option, so this socket needs it too."""
        deadline = time.monotonic() + timeout
        while True:
            s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            try:
                s.bind(("127.0.0.1", PORT))
                s.listen(1)
                self._listener = s
                return self
            except OSError:
                s.close()
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.2)

    def accept(self, timeout=30):
        self._listener.settimeout(timeout)
        self.sock, _ = self._listener.accept()
        self._listener.close()
        self._listener = None
        return self

    def send(self, data):
        self.sock.sendall(data)

    def received(self, timeout=0.5):
        """What the instance has sent so far."""
        self.sock.settimeout(timeout)
        data = b""
        try:
            while True:
                chunk = self.sock.recv(4096)
                if not chunk:
                    break
                data += chunk
        except socket.timeout:
            pass
        return data

    def close(self):
        for s in (self.sock, self._listener):
            if s is not None:
                s.close()
        self.sock = self._listener = None


def join_scripted_host(game, peer):
    """The instance joins, through its menu, a host played by a script on this machine
    (`peer`, listening); returns once the connection is made."""
    mark = game.mark()
    game.click(*entry_point(4, 7))  # Multiplayer Client
    game.frames(3)
    game.type("127.0.0.1")
    game.key("Return")
    peer.accept()
    game.wait_for(r"server client: '127.0.0.1'\n", since=mark)


def wait_for_free_port(timeout=120):
    """Waits until nothing listens on the game's port (an earlier test's instance may still
    be going away)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            socket.create_connection(("127.0.0.1", PORT), timeout=1).close()
        except OSError:
            return
        time.sleep(0.2)
    raise AssertionError("port %d still answers" % PORT)


# --- The menu as it is laid out -------------------------------------------------------------

ROW = 22
GLYPH = 16  # pen advance of the generated font: cells of 24 pixels, 8 of them left out


def menu_layout(rows, height=HEIGHT):
    """Top of the title and of the first entry for a menu of `rows` rows (title row, empty
    row and the entries)."""
    starty = (height - rows * ROW) // 2
    return starty, starty + 2 * ROW


def entry_point(index, entries, height=HEIGHT):
    """Where to click entry `index` (0 = first) of a menu with `entries` entries."""
    _, first = menu_layout(entries + 2, height)
    return WIDTH // 2, first + index * ROW + ROW // 2


def text_span(caption, width=WIDTH):
    """The x extent of a centred caption's glyph cells."""
    w = len(caption) * GLYPH
    x = (width - w) // 2
    return x, x + w


_font = {}


def _font_picture(path="data/ascii-glow.tga"):
    if path not in _font:
        _font[path] = subprocess.run(["convert", path, "-flip", "-depth", "8", "rgba:-"],
                                     capture_output=True, check=True).stdout
    return _font[path]


def text_ink(text, x=0, cell_w=24, cell_h=22, columns=32, width=768, advance=GLYPH):
    """Where a text drawn at (x, 0) with its glyphs `advance` apart puts solid ink: the glyph
    pixels of the font that are opaque white, which a drawn text shows as white whatever lies
    behind. A glyph whose cell starts left of the window is not drawn at all, as the game
    copies glyph by glyph."""
    font = _font_picture()
    points = []
    for k, c in enumerate(text.encode("latin-1")):
        left = x + k * advance
        if left < 0:
            continue
        cx, cy = (c % columns) * cell_w + 4, (c // columns) * cell_h
        for j in range(cell_h):
            for i in range(cell_w - 8):
                o = ((cy + j) * width + cx + i) * 4
                if font[o + 3] >= 250 and min(font[o:o + 3]) >= 250:
                    points.append((left + i, j))
    return points


def entry_spacing(text, width=WIDTH):
    """Where a centred menu text (a title, an entry) starts, and how far apart its glyphs
    are: one wider than the window less the markers either side of it (19 pixels each) is
    drawn closer to fit, but never closer than 10 pixels."""
    room = width - 38
    advance = GLYPH if len(text) * GLYPH <= room else max(10, room // len(text))
    return (width - len(text) * advance) // 2, advance


def assert_text(shot, text, x, y, advance=GLYPH):
    """The text stands on screen with its top-left corner at (x, y) (as far as it fits)."""
    ink = [(i, j) for i, j in text_ink(text, x, advance=advance)
           if i < shot.width and 0 <= y + j < shot.height]
    missing = [(i, y + j) for i, j in ink if min(shot.pixel(i, y + j)) < 245]
    assert ink and not missing, "%r at (%d, %d): %d of %d ink pixels not white" % (
        text, x, y, len(missing), len(ink))


def anchored(text, where, offset=0, width=WIDTH, height=HEIGHT):
    """Top-left corner of a status text: 'center-lower', 'center-center', 'left-upper',
    'right-upper', `offset` rows of 22 pixels down."""
    w = len(text) * GLYPH
    x = {"left": 0, "center": (width - w) // 2, "right": width - w}[where.split("-")[0]]
    y = {"upper": 0, "center": height // 2 - 11, "lower": height - 23}[where.split("-")[1]]
    return x, y + 22 * offset


MAIN_MENU = ["Single Player", "Multiplayer Local", "Simulated Game", "Multiplayer Server",
             "Multiplayer Client", "Options", "Exit Game"]


def assert_menu(shot, title, captions, highlighted=0):
    """The menu's texts stand in their rows, centred, the highlighted entry and the title
    between their two markers (each marker widens the ink by about one glyph); with
    `highlighted` None, whichever entry is highlighted."""
    title_y, first_y = menu_layout(len(captions) + 2)
    rows = [(title_y, title, True)] + [
        (first_y + 22 * i, c, i == highlighted) for i, c in enumerate(captions)]
    for y, caption, marked in rows:
        span = shot.bright_span(y, y + 22)
        if caption is None:
            assert span is None, (y, span)
            continue
        assert span is not None, "no text in the row of %r" % caption
        x0, x1 = text_span(caption)
        if highlighted is None and caption != title:
            assert x0 - 24 <= span[0] < x0 + 16 and x1 - 16 < span[1] <= x1 + 24, (caption, span)
        elif marked:
            assert x0 - 24 <= span[0] < x0 - 4 and x1 + 4 < span[1] <= x1 + 24, (caption, span)
        else:
            assert x0 - 2 <= span[0] < x0 + 16 and x1 - 16 < span[1] <= x1 + 2, (caption, span)


def running_menu(ai):
    """The main menu once a game runs."""
    return (["Resume Game"] + (["AI Level"] if ai else []) + [None, "Restart Game"]
            + MAIN_MENU)


def choose_world(game, k, running_entries=10):
    """Chooses world k through the menu of a running game (10 entries in a game without the
    computer); returns the output mark from just before the choice."""
    game.key("Escape")
    game.click(*entry_point(running_entries - 2, running_entries))  # Options
    game.click(*entry_point(0, 4))  # Choose A World
    mark = game.mark()
    game.click(*entry_point(k, 4))
    return mark
