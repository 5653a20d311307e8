#!/usr/bin/env python3
"""Peak memory of the host over a whole autopilot run, on each platform, against a fresh sandbox on
a free port. Prints one line per platform: the persona's exit, its wall time, the host's peak RSS
in MB (the kernel's high-water mark for the process, read when it is reaped), and two peaks read
from /proc every 50 ms (so a shorter spike may be missed):
- PSS, the resident set with each shared page divided among the processes that map it, which is
  what Android charges an app;
- dirty, the pages that cannot be dropped and read back from their files (anonymous memory and
  written file pages), close to what iOS counts as an app's footprint. A library's clean code
  pages count in RSS but not here.

    bench/autopilot_memory.py BUILD/sandbox/ekyc-sandbox BUILD/host/ekyc-host [--persona new-special]
"""
import argparse
import os
import subprocess
import tempfile
import time


def start_sandbox(sandbox, workdir):
    port_file = os.path.join(workdir, "sandbox.port")
    process = subprocess.Popen([sandbox, "--port", "0", "--port-file", port_file, "--db", ":memory:"],
                               stdout=subprocess.PIPE, text=True)
    # The port file is written before the line saying it listens.
    if "listening on" not in process.stdout.readline():
        process.kill()
        raise SystemExit("the sandbox did not start")
    with open(port_file) as f:
        return process, int(f.read().strip())


def sample(pid, peaks):
    """Raises the PSS and dirty peaks (kB) to the process's current figures."""
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            fields = {p[0].rstrip(":"): int(p[1]) for p in (line.split() for line in f)
                      if len(p) >= 2 and p[1].isdigit()}
    except OSError:  # gone between two looks
        return
    peaks["pss"] = max(peaks["pss"], fields.get("Pss", 0))
    peaks["dirty"] = max(peaks["dirty"], fields.get("Private_Dirty", 0) + fields.get("Shared_Dirty", 0))


def wait_sampling(pid):
    """Waits for the process, sampling it; returns its wait status, rusage and sampled peaks."""
    peaks = {"pss": 0, "dirty": 0}
    while True:
        done, status, usage = os.wait4(pid, os.WNOHANG)
        if done:
            return status, usage, peaks
        sample(pid, peaks)
        time.sleep(0.05)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("sandbox")
    parser.add_argument("host")
    parser.add_argument("--persona", default="new-special")
    args = parser.parse_args()
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_QUICK_BACKEND="software")
    with tempfile.TemporaryDirectory() as workdir:
        sandbox, port = start_sandbox(args.sandbox, workdir)
        try:
            for platform in ("android", "ios"):
                start = time.monotonic()
                host = subprocess.Popen(
                    [args.host, "--autopilot", args.persona, "--platform", platform, "--backend",
                     f"http://127.0.0.1:{port}/"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
                status, usage, peaks = wait_sampling(host.pid)
                host.returncode = os.waitstatus_to_exitcode(status)
                print(f"{platform}: exit {host.returncode}, {time.monotonic() - start:.1f} s, "
                      f"peak RSS {usage.ru_maxrss / 1024:.1f} MB, "
                      f"peak PSS {peaks['pss'] / 1024:.1f} MB, peak dirty {peaks['dirty'] / 1024:.1f} MB")
        finally:
            sandbox.kill()
            sandbox.wait()


if __name__ == "__main__":
    main()
