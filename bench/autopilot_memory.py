#!/usr/bin/env python3
"""Peak memory (resident set) of the host over a whole autopilot run, on each platform, against a
fresh sandbox on a free port. Prints one line per platform: the persona's exit, its wall time and
the host's peak RSS in MB (the kernel's high-water mark for the process, read when it is reaped).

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
                _, status, usage = os.wait4(host.pid, 0)
                host.returncode = os.waitstatus_to_exitcode(status)
                print(f"{platform}: exit {host.returncode}, {time.monotonic() - start:.1f} s, "
                      f"peak RSS {usage.ru_maxrss / 1024:.1f} MB")
        finally:
            sandbox.kill()
            sandbox.wait()


if __name__ == "__main__":
    main()
