"""A fault-injecting TCP relay between a hosting and a joining instance, for the network
tests: it splits, glues, delays and stalls what passes, resets the connection, or lets the
line go dead without closing it, as real networks do.

Both instances use the game's one port, and the host listens on it on every address, so the
relay cannot listen beside it in the test's network. It lives in a network namespace of its
own, joined to the test's by a virtual cable (a veth pair):

    joiner --> 10.231.x.2:7355 (the relay, in its namespace) --> 10.231.x.1:7355 (the host)

The joiner types RELAY_ADDRESS instead of 127.0.0.1. Taking the relay's end of the cable down
makes both connections go silent at once, without a FIN or a reset, like a pulled cable, and
putting it up again brings the line back, like a Wi-Fi hand-over or a router restart.

The relay's namespace is that of the thread it runs in (which alone leaves the test's
network), so it has no name and goes with the thread; making it and the cable needs the
right to administer the test's network: root, or the user namespace that tests/netns-run
gives a test where the machine allows one.

Nothing meant for the relay may leave the test's network while the line is down: the
cable's address range is also routed into a black hole, which only the cable's own route
outranks."""
import asyncio
import ctypes
import os
import random
import socket
import struct
import subprocess
import threading
import time

# The cable's devices (15 characters at most) and addresses carry the test process's own
# number, so that relays of tests running at once never meet, even in one network (a test
# started by tests/netns-run has a network of its own; one started by hand may not).
TAG = os.getpid()
HOST_SIDE, RELAY_SIDE = "qvr%dh" % TAG, "qvr%dr" % TAG
# A /30 of 10.231.0.0/16 by the process number (16384 of them, taken in turn).
_CABLE = (TAG % 16384) * 4
CABLE_RANGE = "10.231.%d.%d/30" % (_CABLE // 256, _CABLE % 256)
HOST_ADDRESS = "10.231.%d.%d" % (_CABLE // 256, _CABLE % 256 + 1)
RELAY_ADDRESS = "10.231.%d.%d" % (_CABLE // 256, _CABLE % 256 + 2)
PORT = 7355
CLONE_NEWNET = 0x40000000

# The two directions of the game: the host's texts travel to the joiner and back.
TO_JOINER, TO_HOST = "to joiner", "to host"


def _ip(*args, check=True):
    return subprocess.run(["ip"] + list(args), capture_output=True, text=True, check=check)


def _ip_in(tid, *args, check=True):
    """ip in the network namespace of thread `tid` of this process."""
    return subprocess.run(["nsenter", "--net=/proc/%d/task/%d/ns/net" % (os.getpid(), tid),
                           "ip"] + list(args), capture_output=True, text=True, check=check)


def make_cable(tid):
    """The cable from the test's network to that of thread `tid`, made anew (an earlier test
    of this process may have left its end)."""
    remove_cable()
    _ip("link", "add", HOST_SIDE, "type", "veth", "peer", "name", RELAY_SIDE, "netns", str(tid))
    _ip("addr", "add", HOST_ADDRESS + "/30", "dev", HOST_SIDE)
    _ip("link", "set", HOST_SIDE, "up")
    _ip("route", "add", "blackhole", CABLE_RANGE, "metric", "4242")
    _ip_in(tid, "addr", "add", RELAY_ADDRESS + "/30", "dev", RELAY_SIDE)
    _ip_in(tid, "link", "set", RELAY_SIDE, "up")
    _ip_in(tid, "link", "set", "lo", "up")


def remove_cable():
    _ip("route", "del", "blackhole", CABLE_RANGE, "metric", "4242", check=False)
    _ip("link", "del", HOST_SIDE, check=False)


def namespace_problem():
    """Why the relay cannot have its namespace and cable here, or None."""
    try:
        Relay().stop()
    except (OSError, RuntimeError, subprocess.CalledProcessError) as e:
        return "no network namespace for the relay: %s" % (getattr(e, "stderr", "") or e)
    return None


class Fault:
    """What happens to the bytes of one direction. Each chunk the relay reads is one text
    of the game as its sender wrote it (one send each, read on an idle connection)."""

    def __init__(self, split=None, glue=1, delay=None, hold=False):
        self.split = split  # pause between single bytes, in seconds
        self.glue = glue  # this many chunks go out together, in one write
        self.delay = delay  # (least, most) seconds each chunk waits
        self.hold = hold  # keep everything until release()


class Relay:
    """The relay, running in a thread of this process whose sockets live in the relay's
    namespace. Set `fault(direction, Fault(...))` at any time; it applies to chunks read
    from then on."""

    def __init__(self):
        self.faults = {TO_JOINER: Fault(), TO_HOST: Fault()}
        self.chunks = {TO_JOINER: [], TO_HOST: []}  # what passed, as it was read
        self.connections = 0
        self._writers = []
        self._ready = threading.Event()
        self._cable = threading.Event()
        self._failure = None
        self._abandoned = False
        self.tid = None
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()
        try:
            if not self._ready.wait(10):
                raise RuntimeError("the relay's thread did not start")
            if self._failure:
                raise self._failure
            # The thread is in its namespace now, waiting for its end of the cable.
            self._ready.clear()
            make_cable(self.tid)
        except BaseException:
            self._abandoned = True
            self._cable.set()
            self._thread.join(10)
            remove_cable()
            raise
        self._cable.set()
        if not self._ready.wait(10):
            raise RuntimeError("the relay did not start")
        if self._failure:
            remove_cable()
            raise self._failure

    # Control, from the test's thread

    def fault(self, direction, fault):
        if fault.hold:
            self.loop.call_soon_threadsafe(self._held[direction].clear)
        self.faults[direction] = fault

    def release(self, direction):
        """Lets held bytes of a direction go, all at once."""
        self.faults[direction] = Fault()
        self.loop.call_soon_threadsafe(self._held[direction].set)

    def reset(self):
        """Ends both connections with a reset."""
        done = threading.Event()

        def abort():
            for w in self._writers:
                sock = w.get_extra_info("socket")
                if sock is not None:
                    sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                w.transport.abort()
            self._writers.clear()
            done.set()
        self.loop.call_soon_threadsafe(abort)
        done.wait(5)

    def cut_the_cable(self):
        """The line goes dead: nothing passes any more either way, and nobody is told. The
        relay's end goes down, so this side keeps its route to the cable (its packets are
        dropped there) instead of sending them anywhere else."""
        _ip_in(self.tid, "link", "set", RELAY_SIDE, "down")

    def mend_the_cable(self):
        """The line comes back: what the two sides retry gets through again."""
        _ip_in(self.tid, "link", "set", RELAY_SIDE, "up")

    def wait_for_chunks(self, direction, count, timeout=60):
        deadline = time.monotonic() + timeout
        while len(self.chunks[direction]) < count:
            assert time.monotonic() < deadline, "only %r passed %s" % (self.chunks[direction],
                                                                   direction)
            time.sleep(0.05)

    def stop(self):
        if self.loop.is_running():
            self.reset()
            self.loop.call_soon_threadsafe(self.loop.stop)
        self._thread.join(10)
        # The relay's namespace went with its thread, and its end of the cable with it.
        remove_cable()

    # The relay itself, in its thread

    def _run(self):
        try:
            libc = ctypes.CDLL(None, use_errno=True)
            # The namespace of this thread alone: every socket it makes is the relay's.
            if libc.unshare(CLONE_NEWNET) != 0:
                raise OSError(ctypes.get_errno(), "unshare failed: " +
                              os.strerror(ctypes.get_errno()))
            self.tid = threading.get_native_id()
        except Exception as e:  # handed to the constructor
            self._failure = e
            self._ready.set()
            return
        self._ready.set()
        self._cable.wait()
        if self._abandoned:
            return
        try:
            self.loop = asyncio.new_event_loop()
            asyncio.set_event_loop(self.loop)
            self._held = {d: asyncio.Event() for d in (TO_JOINER, TO_HOST)}
            self._server = self.loop.run_until_complete(
                asyncio.start_server(self._joined, RELAY_ADDRESS, PORT, reuse_address=True))
        except Exception as e:
            self._failure = e
            self._ready.set()
            return
        self._ready.set()
        self.loop.run_forever()
        # Stopped: what still waits is ended here, not by the collector after the loop.
        self._server.close()
        tasks = asyncio.all_tasks(self.loop)
        for t in tasks:
            t.cancel()
        self.loop.run_until_complete(asyncio.gather(*tasks, return_exceptions=True))
        self.loop.close()

    async def _joined(self, joiner_in, joiner_out):
        try:
            host_in, host_out = await asyncio.open_connection(HOST_ADDRESS, PORT)
        except OSError:
            joiner_out.transport.abort()
            return
        self.connections += 1
        for w in (joiner_out, host_out):
            w.get_extra_info("socket").setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self._writers += [joiner_out, host_out]
        await asyncio.gather(self._pass(joiner_in, host_out, TO_HOST),
                             self._pass(host_in, joiner_out, TO_JOINER),
                             return_exceptions=True)

    async def _pass(self, reader, writer, direction):
        """Reads chunks and hands each to the sending side with its fault, in order."""
        queue = asyncio.Queue()
        sender = asyncio.ensure_future(self._send(queue, writer, direction))
        try:
            while True:
                chunk = await reader.read(4096)
                if not chunk:
                    break
                self.chunks[direction].append(chunk)
                queue.put_nowait((chunk, self.faults[direction]))
        finally:
            queue.put_nowait((None, None))
            await sender
            writer.close()

    async def _send(self, queue, writer, direction):
        while True:
            chunk, fault = await queue.get()
            if chunk is None:
                return
            ended = False
            if fault.hold:
                await self._held[direction].wait()
                # What arrived meanwhile goes out with it.
                while not queue.empty():
                    more, _ = queue.get_nowait()
                    if more is None:
                        ended = True
                        break
                    chunk += more
            if fault.delay:
                await asyncio.sleep(random.uniform(*fault.delay))
            for _ in range(fault.glue - 1):
                more, _ = await queue.get()
                if more is None:
                    ended = True
                    break
                chunk += more
            # Glued chunks go out in one write, so in one segment.
            if fault.split:
                for i in range(len(chunk)):
                    writer.write(chunk[i:i + 1])
                    await writer.drain()
                    if i + 1 < len(chunk):
                        await asyncio.sleep(fault.split)
            else:
                writer.write(chunk)
                await writer.drain()
            if ended:
                return
