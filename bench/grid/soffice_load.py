#!/usr/bin/python3
"""LibreOffice's load of a book into an instance already running, through python3-uno: the
instance is started first and has loaded a one-cell book, so neither its start-up nor its first
load's set-up is counted. Each round loads the book hidden and read-only, times
loadComponentFromURL, and reads the instance's resident memory: its peak over the load (the
peak is reset first) less what it held before. The document is closed after each round.

    soffice_load.py BOOK.xlsx ONE-CELL.xlsx PROFILE-FOLDER ROUNDS

Prints one line a round, "load SECONDS GROWTH_KB"; exits non-zero when LibreOffice cannot be
started or reached.
"""
import os
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field):
                return int(line.split()[1])
    return 0


def office_pid(pipe):
    """The soffice.bin process listening on the pipe (soffice and oosplash start it)."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                words = f.read().split(b"\0")
        except OSError:
            continue
        if words and words[0].endswith(b"soffice.bin") and any(pipe.encode() in w for w in words):
            return int(entry)
    return None


def props(**values):
    return tuple(PropertyValue(Name=k, Value=v) for k, v in values.items())


def main():
    book, tiny, profile, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    pipe = f"qorh_bench_{os.getpid()}"
    office = subprocess.Popen(
        ["soffice", "-env:UserInstallation=" + uno.systemPathToFileUrl(os.path.abspath(profile)), "--headless",
         "--invisible", "--norestore", "--nologo", "--nodefault", f"--accept=pipe,name={pipe};urp;"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.time() + 180
    while True:
        try:
            context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
            break
        except Exception:
            if time.time() > deadline or office.poll() is not None:
                sys.exit("LibreOffice did not start")
            time.sleep(0.2)
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
    pid = office_pid(pipe)
    if pid is None:
        sys.exit("LibreOffice's process was not found")
    try:
        doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(tiny)), "_blank", 0,
                                           props(Hidden=True, ReadOnly=True))
        doc.close(True)
        url = uno.systemPathToFileUrl(os.path.abspath(book))
        for _ in range(rounds):
            with open(f"/proc/{pid}/clear_refs", "w") as f:
                f.write("5")
            before = status_kb(pid, "VmRSS:")
            start = time.perf_counter()
            doc = desktop.loadComponentFromURL(url, "_blank", 0, props(Hidden=True, ReadOnly=True))
            seconds = time.perf_counter() - start
            growth = status_kb(pid, "VmHWM:") - before
            doc.close(True)
            print(f"load {seconds:.6f} {growth}", flush=True)
    finally:
        try:
            desktop.terminate()
        except Exception:
            pass
        try:
            office.wait(timeout=60)
        except subprocess.TimeoutExpired:
            office.kill()


if __name__ == "__main__":
    main()
