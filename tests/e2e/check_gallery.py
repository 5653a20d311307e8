#!/usr/bin/env python3
"""Makes the autopilot's gallery as scripts/run does, for one persona on both platforms at the
smallest phone and the default window, and opens it in headless Chromium as a reviewer would:
- the page names the commit, the persona and each run's platform, size, duration and result;
- every picture on it loads (the screenshots and the copies with the audit's boxes);
- at a desktop and at a narrow browser width nothing sticks out sideways.

    check_gallery.py EKYC_SANDBOX EKYC_HOST GALLERY_SCRIPT WORKDIR
"""

import concurrent.futures
import html
import json
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_autopilot import start_sandbox  # noqa: E402

PERSONA = "new-phone"
RUNS = [(platform, size) for size in ("320x568", "390x844") for platform in ("android", "ios")]

# Run inside the page once everything has loaded; its verdict becomes the page's title, which
# the dumped document carries out.
CHECK = """<script>
window.addEventListener("load", async () => {
  const broken = [...document.images].filter(i => !i.complete || i.naturalWidth === 0)
                                     .map(i => i.getAttribute("src"));
  const copies = [...document.querySelectorAll("svg image")].map(i => i.getAttribute("href"));
  for (const href of copies) {
    const ok = await new Promise(done => { const p = new Image(); p.onload = () => done(true);
                                           p.onerror = () => done(false); p.src = href; });
    if (!ok) broken.push(href);
  }
  const root = document.documentElement;
  document.title = "GALLERY-CHECK " + JSON.stringify({
    images: document.images.length, copies: copies.length, broken,
    overflow: root.scrollWidth - root.clientWidth, text: document.body.innerText.slice(0, 4000)});
});
</script>"""


def browser():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    raise SystemExit("no chromium on the PATH: scripts/setup installs it")


def open_in_chromium(page, width, profile):
    """The page's verdict at a browser window `width` pixels wide."""
    shutil.rmtree(profile, ignore_errors=True)
    command = [browser(), "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile, "--window-size=%d,900" % width,
               "--virtual-time-budget=20000", "--dump-dom", "file://" + page]
    # Chromium's own sandbox cannot start as root; anyone else keeps it.
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    done = subprocess.run(command, capture_output=True, text=True, timeout=120)
    match = re.search(r"<title>GALLERY-CHECK (.*?)</title>", done.stdout, re.S)
    if done.returncode != 0 or not match:
        raise SystemExit("chromium (exit %d) gave no verdict on %s:\n%s"
                         % (done.returncode, page, done.stderr[-2000:]))
    return json.loads(html.unescape(match.group(1)))


def autopilot(host, gallery, port, platform, size, out):
    """One run as scripts/run makes it: the host's lines through the gallery's follower."""
    name = "%s-%s" % (platform, size)
    temp = os.path.join(out, name + ".tmp")
    os.makedirs(temp, exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_QUICK_BACKEND="software", TMPDIR=temp)
    host_run = subprocess.Popen([host, "--autopilot", PERSONA, "--platform", platform, "--size", size,
                                 "--backend", "http://127.0.0.1:%d/" % port, "--screenshots",
                                 os.path.join(out, name)],
                                env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    follow = subprocess.run([sys.executable, gallery, "follow", name, os.path.join(out, name + ".jsonl")],
                            stdin=host_run.stdout, capture_output=True, text=True, timeout=300)
    host_run.stdout.close()
    if host_run.wait(timeout=60) != 0 or follow.returncode != 0:
        raise SystemExit("%s %s ended with exit %d: %s" % (PERSONA, name, host_run.returncode,
                                                           follow.stdout[-1000:]))
    return "%s@%s=%s:%s" % (platform, size, os.path.join(out, name + ".jsonl"), os.path.join(out, name))


def main(sandbox, host, gallery, workdir):
    shutil.rmtree(workdir, ignore_errors=True)
    out = os.path.join(workdir, "autopilot")
    os.makedirs(out)
    server, port, _ = start_sandbox(sandbox, workdir)
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=len(RUNS)) as pool:
            runs = list(pool.map(lambda run: autopilot(host, gallery, port, *run, out), RUNS))
    finally:
        server.terminate()
        server.wait(timeout=30)
    index = os.path.join(out, "index.html")
    subprocess.run([sys.executable, gallery, "html", index] + runs, check=True, timeout=60)
    # The check runs on a copy beside the page, so the page's own links stay as they are.
    with open(index) as f:
        page = f.read()
    checked = os.path.join(out, "index-checked.html")
    with open(checked, "w") as f:
        f.write(page.replace("</html>", CHECK + "</html>"))
    for width in (1280, 480):
        verdict = open_in_chromium(checked, width, os.path.join(workdir, "profile"))
        where = "the gallery at %d px wide" % width
        if verdict["broken"] or verdict["images"] == 0 or verdict["copies"] == 0:
            raise SystemExit("%s: %d pictures, %d copies with boxes, broken: %s"
                             % (where, verdict["images"], verdict["copies"], verdict["broken"]))
        if verdict["overflow"] > 0:
            raise SystemExit("%s: %d px stick out sideways" % (where, verdict["overflow"]))
        wanted = [PERSONA, "Commit", "android", "ios", "320x568", "390x844", "success"]
        missing = [word for word in wanted if word not in verdict["text"]]
        if missing:
            raise SystemExit("%s: the header lacks %s" % (where, missing))
    print("gallery ok: %d pictures and %d copies with boxes load, no sideways overflow"
          % (verdict["images"], verdict["copies"]))


if __name__ == "__main__":
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
