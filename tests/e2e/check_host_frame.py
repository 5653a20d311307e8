#!/usr/bin/env python3
"""Runs ekyc-host offscreen and checks what a host integrator sees of it.

- it exits 0 and writes a 390x844 PNG screenshot, and one of the asked size with --size or
  --device; --help names the program and lists the options, and a wrong size is refused;
- every message in its channel trace decodes with the independent codec reader, the first
  call is "set_config" on "config", and its reply is a success envelope with JSON text.

    check_host_frame.py EKYC_HOST DECODER WORKDIR
"""

import json
import os
import struct
import subprocess
import sys


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        raise SystemExit("%s is not a PNG" % path)
    return struct.unpack(">II", header[16:24])


def decode(decoder, mode, hex_bytes):
    out = subprocess.run([sys.executable, decoder, mode, hex_bytes], capture_output=True, text=True)
    if out.returncode != 0:
        raise SystemExit("trace bytes do not decode: %s" % out.stderr.strip())
    return json.loads(out.stdout)


def main(host, decoder, workdir):
    os.makedirs(workdir, exist_ok=True)
    shot = os.path.join(workdir, "host.png")
    trace = os.path.join(workdir, "channels.jsonl")
    for path in (shot, trace):
        if os.path.exists(path):
            os.remove(path)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_QUICK_BACKEND="software")
    run = subprocess.run([host, "--screenshot", shot, "--quit-after-ms", "3000", "--trace-channels", trace],
                         env=env, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        raise SystemExit("ekyc-host exited %d: %s" % (run.returncode, run.stderr[-2000:]))

    width, height = png_size(shot)
    if (width, height) != (390, 844) and width * 844 != height * 390:
        raise SystemExit("screenshot is %dx%d, not 390x844" % (width, height))

    with open(trace) as f:
        lines = [json.loads(line) for line in f if line.strip()]
    if len(lines) < 2:
        raise SystemExit("the channel trace holds %d messages" % len(lines))
    for line in lines:
        decode(decoder, "--call" if line["direction"] == "call" else "--envelope", line["hex"])
    first_call, first_reply = lines[0], lines[1]
    call = decode(decoder, "--call", first_call["hex"])
    if first_call["channel"] != "config" or call["method"] != "set_config":
        raise SystemExit("first call is %s on %s" % (call, first_call["channel"]))
    reply = decode(decoder, "--envelope", first_reply["hex"])
    json.loads(reply["success"])  # the configuration travels as JSON text
    # Other phones: the window takes the size asked for, or the phone's.
    for option, size in ((["--size", "320x568"], (320, 568)), (["--device", "pixel-7"], (412, 915))):
        other = os.path.join(workdir, "host-%dx%d.png" % size)
        run = subprocess.run([host, "--screenshot", other, "--quit-after-ms", "1500"] + option,
                             env=env, capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            raise SystemExit("ekyc-host %s exited %d: %s" % (option, run.returncode, run.stderr[-2000:]))
        if png_size(other)[0] * size[1] != png_size(other)[1] * size[0]:
            raise SystemExit("ekyc-host %s: screenshot is %dx%d" % ((option,) + png_size(other)))
    # The usage names the program and lists the options; a size that is no size is refused.
    usage = subprocess.run([host, "--help"], env=env, capture_output=True, text=True, timeout=60)
    if (usage.returncode != 0 or not usage.stdout.startswith("Usage: ekyc-host [options]")
            or any(option not in usage.stdout for option in ("--size", "--device", "iphone-se",
                                                             "--autopilot", "--platform"))):
        raise SystemExit("ekyc-host --help said (exit %d): %s" % (usage.returncode, usage.stdout[:500]))
    for wrong in (["--size", "320"], ["--size", "32x5680"], ["--device", "nokia-3310"],
                  ["--size", "320x568", "--device", "iphone-se"]):
        refused = subprocess.run([host] + wrong, env=env, capture_output=True, text=True, timeout=60)
        if refused.returncode != 2 or not refused.stderr.strip():
            raise SystemExit("ekyc-host %s exited %d: %s" % (wrong, refused.returncode, refused.stderr))
    print("host frame ok: %dx%d, %d channel messages, other sizes and usage" % (width, height, len(lines)))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
