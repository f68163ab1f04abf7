#!/usr/bin/env python3
"""A scripted network peer for the transport tests, run as its own process.

    peer.py flood N       connect to 127.0.0.1:7355, send N bytes at once, close the
                          sending direction and wait for the other side to close
    peer.py host-flood N  listen on 127.0.0.1:7355 (waiting while the port is taken),
                          print "ready", accept one client and do the same

The N bytes are payload(N) below; the tests compute the same bytes. No byte is NUL, so
what arrives can be compared in full through the endpoints' text interface.
Every wait is bounded, so a failing test never leaves this process behind.
"""
import socket
import sys
import time

PORT = 7355
PORT_WAIT = 120.0
IO_WAIT = 30.0


def payload(n):
    return bytes((i * 7 + 3) % 255 + 1 for i in range(n))


def pour_and_drain(conn, n):
    conn.settimeout(IO_WAIT)
    conn.sendall(payload(n))
    conn.shutdown(socket.SHUT_WR)
    try:
        while conn.recv(4096):
            pass
    except (ConnectionResetError, socket.timeout):
        pass
    conn.close()


def flood(n):
    conn = socket.create_connection(("127.0.0.1", PORT), timeout=IO_WAIT)
    pour_and_drain(conn, n)


def host_flood(n):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    # As the game's own server does: connections of earlier tests lingering in the kernel's
    # wait state do not hold the port.
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    deadline = time.monotonic() + PORT_WAIT
    while True:
        try:
            listener.bind(("127.0.0.1", PORT))
            break
        except OSError:
            if time.monotonic() > deadline:
                print("port busy", flush=True)
                return 1
            time.sleep(0.2)
    listener.listen(1)
    listener.settimeout(IO_WAIT)
    print("ready", flush=True)
    conn, _ = listener.accept()
    listener.close()
    pour_and_drain(conn, n)
    return 0


def main():
    role, n = sys.argv[1], int(sys.argv[2])
    if role == "flood":
        flood(n)
        return 0
    if role == "host-flood":
        return host_flood(n)
    return 2


if __name__ == "__main__":
    sys.exit(main())
