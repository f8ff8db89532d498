#!/usr/bin/env python3
"""Nothing blocks an end.

A terminal that stops reading: the program, with its output backed up behind it, still ends
on SIGTERM or SIGHUP (and a second SIGTERM ends it with a changed song, unsaved, with status
128 + 15). A table that becomes a FIFO just before it is opened (the fault shim swaps it in)
does not block --check, --list or --sync.

Usage: nothing_blocks.py path/to/dorvu path/to/libdorvu_fault_shim.so
"""
import fcntl
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

DORVU, SHIM = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
SONG = b"H" * 25 + b"MYSONG\r\n" + bytes(range(256)) * 4
# A table whose one record is SONG1.SNG, named MYSONG.
TABLE = (b"TABLEHEADER-0123" + b"MYSONG".ljust(31, b"\0") + b"SONG1".ljust(19, b"\0") + b"\0")
ENDED_WITHIN = 10  # seconds: far beyond what an end takes, far below "for ever"

failures = []


def fail(what, why):
    failures.append(what)
    print(f"FAIL({what}): {why}")


def set_size(fd, rows, cols):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


def wait_for(proc, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if proc.poll() is not None:
            return proc.returncode
        time.sleep(0.05)
    return None


def read_until(master, text, seconds=15):
    seen = b""
    end = time.monotonic() + seconds
    while time.monotonic() < end and text not in seen:
        ready, _, _ = select.select([master], [], [], 0.1)
        if ready:
            try:
                seen += os.read(master, 65536)
            except OSError:
                break
    return text in seen


def stalled_terminal(what, signals, change, want_status):
    work = tempfile.mkdtemp(prefix="dvstall.")
    try:
        with open(os.path.join(work, "SONG1.SNG"), "wb") as f:
            f.write(SONG)
        master, slave = os.openpty()
        set_size(master, 30, 100)
        env = dict(os.environ, DORVU_DISPLAY="terminal", TERM="xterm-256color", LC_ALL="C.UTF-8")
        proc = subprocess.Popen(
            [DORVU, "SONG1.SNG"], cwd=work, env=env, stdin=slave, stdout=slave, stderr=slave,
            start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        try:
            if not read_until(master, b"MYSONG"):
                return fail(what, "the song never showed")
            if change:
                os.write(master, b"z")
                read_until(master, b"MYSONGz", 5)
            # From here on nobody reads: every resize draws the whole screen again, until
            # the terminal's buffer is full and the program's writes wait.
            for k in range(60):
                set_size(master, 40 if k % 2 else 30, 120 if k % 2 else 100)
                time.sleep(0.02)
            for sig in signals:
                os.kill(proc.pid, sig)
                time.sleep(0.3)
            status = wait_for(proc, ENDED_WITHIN)
            if status is None:
                return fail(what, f"alive {ENDED_WITHIN} s after the signal")
            status = 128 - status if status < 0 else status
            if status != want_status:
                return fail(what, f"exit status {status}, not {want_status}")
            with open(os.path.join(work, "SONG1.SNG"), "rb") as f:
                if f.read() != SONG:
                    return fail(what, "the song changed")
            print(f"ok: {what}")
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
            os.close(master)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def fifo_table(option):
    what = f"FIFO for the table, {option}"
    work = tempfile.mkdtemp(prefix="dvfifo.")
    try:
        with open(os.path.join(work, "SONG1.SNG"), "wb") as f:
            f.write(SONG)
        with open(os.path.join(work, "A.TBL"), "wb") as f:
            f.write(TABLE)
        env = dict(os.environ, DORVU_FAULTS="open=FIFO@/A.TBL", LD_PRELOAD=SHIM)
        # The sanitizer build's runtime then is not the first library: it may go on.
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
        proc = subprocess.Popen([DORVU, option, work], env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            out, err = proc.communicate(timeout=ENDED_WITHIN)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.communicate()
            return fail(what, f"still waiting after {ENDED_WITHIN} s")
        if b"A.TBL" not in err or proc.returncode == 0:
            return fail(what, f"status {proc.returncode}, said {err!r}")
        if not os.path.exists(os.path.join(work, "A.TBL")) or os.path.isfile(
                os.path.join(work, "A.TBL")):
            return fail(what, "the FIFO was replaced")
        print(f"ok: {what}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


stalled_terminal("stalled terminal, SIGTERM", [signal.SIGTERM], False, 0)
stalled_terminal("stalled terminal, SIGHUP", [signal.SIGHUP], False, 128 + signal.SIGHUP)
stalled_terminal("stalled terminal, changed song, two SIGTERMs",
                 [signal.SIGTERM, signal.SIGTERM], True, 128 + signal.SIGTERM)
for option in ("--check", "--list", "--sync"):
    fifo_table(option)
sys.exit(1 if failures else 0)
