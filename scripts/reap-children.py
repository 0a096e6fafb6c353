#!/usr/bin/env python3
"""Runs a command as a child subreaper and waits for every process it leaves.

Wine starts its service processes detached: when the program that started
them ends they are orphans, and their CPU time would count for no one. Under
this process they are reparented here, reaped here, and their time is added
to this process's children, where the caller's `times` sees it. Exits with
the command's status. With --cost FILE it writes there, once every process
is reaped, what the command and all it left cost: "wall user system", in
seconds.
    reap-children.py [--cost FILE] COMMAND [ARGS...]
"""
import ctypes
import os
import signal
import sys
import time

PR_SET_CHILD_SUBREAPER = 36
LINGER_SECONDS = 30


def main() -> int:
    args = sys.argv[1:]
    cost = None
    if args[:1] == ["--cost"] and len(args) >= 2:
        cost = args[1]
        args = args[2:]
    if not args:
        print("usage: reap-children.py [--cost FILE] COMMAND [ARGS...]", file=sys.stderr)
        return 2
    start = time.monotonic()
    status = reap(args)
    if cost:
        used = os.times()
        with open(cost, "w") as f:
            f.write(f"{time.monotonic() - start:.1f} {used.children_user:.1f} {used.children_system:.1f}\n")
    return status


def reap(args) -> int:
    if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print("reap-children.py: prctl failed: " + os.strerror(ctypes.get_errno()), file=sys.stderr)
    command = os.fork()
    if command == 0:
        try:
            os.execvp(args[0], args)
        except OSError as error:
            print(f"reap-children.py: {args[0]}: {error.strerror}", file=sys.stderr)
            os._exit(127)
    # Ended from outside (ctest's time-out), the command is told so too,
    # and what it starts to clean up is still reaped here.
    for sig in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, lambda number, _frame: os.kill(command, number))
    status = None
    while True:
        try:
            pid, wait_status = os.waitpid(-1, 0)
        except ChildProcessError:
            return status if status is not None else 1
        except KeyboardInterrupt:
            continue
        if pid == command:
            status = os.waitstatus_to_exitcode(wait_status)
            status = 128 - status if status < 0 else status
            # What the command left behind ends with it (its wineservers
            # take their clients along); a straggler must not hold the run.
            signal.signal(signal.SIGALRM, kill_children)
            signal.alarm(LINGER_SECONDS)


def kill_children(*_) -> None:
    for task in os.listdir("/proc/self/task"):
        with open(f"/proc/self/task/{task}/children") as f:
            for pid in f.read().split():
                try:
                    os.kill(int(pid), signal.SIGKILL)
                except ProcessLookupError:
                    pass


if __name__ == "__main__":
    sys.exit(main())
