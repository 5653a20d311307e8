"""The host hears why an onboarding stopped: the "outcome" channel's message, as the desktop host
prints it, for three customers who do not reach the success screen.

- liveness-fail: the third refused video (LIV-01) gives
  {"step":3,"screen":"EKycStepThreeLiveness","reason":"liveness_attempts_exhausted","code":"LIV-01"};
- lead-refused: the backend refuses the lead at the code's confirmation (LEAD-05):
  {"step":1,"screen":"EKycOtp","reason":"lead_refused","code":"LEAD-05"};
- a phone whose camera the module cannot have (the host on the system cameras of a machine with
  none): {"step":3,"screen":"EKycStepThreeFrontCamera","reason":"camera_unavailable"}; the
  autopilot then fails, as it cannot show the card to a camera, which is expected here.

Each run has exactly one outcome message.

    check_outcomes.py EKYC_SANDBOX EKYC_HOST WORKDIR
"""

import glob
import json
import os
import subprocess
import sys

RUNS = [
    ("liveness-fail", "sim",
     {"step": 3, "screen": "EKycStepThreeLiveness", "reason": "liveness_attempts_exhausted",
      "code": "LIV-01"}),
    ("lead-refused", "sim",
     {"step": 1, "screen": "EKycOtp", "reason": "lead_refused", "code": "LEAD-05"}),
    ("new-phone", "system",
     {"step": 3, "screen": "EKycStepThreeFrontCamera", "reason": "camera_unavailable"}),
]


def start_sandbox(sandbox, workdir):
    port_file = os.path.join(workdir, "sandbox.port")
    if os.path.exists(port_file):
        os.remove(port_file)
    log = open(os.path.join(workdir, "sandbox.log"), "w")
    process = subprocess.Popen([sandbox, "--port", "0", "--port-file", port_file, "--db", ":memory:"],
                               stdout=log, stderr=subprocess.STDOUT)
    for _ in range(100):
        if os.path.exists(port_file) and open(port_file).read().strip():
            return process, int(open(port_file).read().strip())
        if process.poll() is not None:
            break
        subprocess.run(["sleep", "0.1"])
    process.kill()
    raise SystemExit("the sandbox did not start")


def outcomes_of(host, port, persona, camera, workdir):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_QUICK_BACKEND="software")
    done = subprocess.run([host, "--camera", camera, "--autopilot", persona, "--platform", "android",
                           "--backend", "http://127.0.0.1:%d/" % port],
                          env=env, capture_output=True, text=True, timeout=240)
    with open(os.path.join(workdir, "%s-%s.log" % (persona, camera)), "w") as f:
        f.write(done.stderr)
    lines = [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]
    if not lines or "autopilot" not in lines[-1]:
        raise SystemExit("%s: no summary line (exit %d)\n%s" % (persona, done.returncode, done.stderr[-3000:]))
    return [line["data"] for line in lines if line.get("type") == "outcome"], lines[-1]


def main(sandbox, host, workdir):
    os.makedirs(workdir, exist_ok=True)
    server, port = start_sandbox(sandbox, workdir)
    try:
        for persona, camera, expected in RUNS:
            if camera == "system" and glob.glob("/dev/video*"):
                print("check_outcomes: %s skipped, this machine has a camera" % persona)
                continue
            outcomes, summary = outcomes_of(host, port, persona, camera, workdir)
            if outcomes != [expected]:
                raise SystemExit("%s: the host heard %s, expected [%s]; the run: %s"
                                 % (persona, outcomes, expected, summary))
    finally:
        server.kill()
        server.wait()
    print("check_outcomes: ok (%d runs)" % len(RUNS))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
