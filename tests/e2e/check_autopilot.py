#!/usr/bin/env python3
"""Runs the autopilot's customers headless on both platforms against a fresh sandbox, through a
recording proxy, and checks what the host and the backend saw.

- every persona ends on the success screen having handed the result to the host ("success",
  exit 0), except liveness-fail, whose story ends at the too-many-attempts dialog's way out to
  step one ("success", exit 0); the runs go on in parallel (EKYC_E2E_JOBS at once, by default
  one per CPU this process may use, at most 4), each through a recording proxy of its own;
  EKYC_E2E_PERSONAS=a,b,... plays only those personas;
- for new-special, otp-retry, old-id, app-switch and network-loss: the screens passed, the host's events (names and
  details, in order) and the backend requests (method and path, in order; the sandbox-only
  outbox reads aside) are the expected ones, a code was read from the outbox after the latest
  code was sent and before each confirmation, and both card photographs and the liveness video
  went up as one file part each (JPEG, JPEG, MP4) under the upload header set;
- app-switch leaves the app on the front capture screen and while filming: one video goes up, the
  cut one never; network-loss loses the network as the step-two choice is answered: that choice
  is the one request sent twice, the second after the network is back;
- every customer who reaches 4.2 submits it once, and the services personas' submissions carry
  their choices on the wire (a card delivered at the address, at a branch, no card, a virtual
  card with the school question, a staff code), with the e-mail in "emailRegisterOrin";
- the host received the finish result: the outer answer's keys in order, its "data" a JSON text
  that decodes into the inner keys of the backend's answer, in its order and with its values; the
  success event carries that result's transaction id;
- each screenshot named on a screen line exists, and no card photograph or liveness video is
  left in the run's temporary folder;
- no log line of the host holds the run's access token, a one-time code, the card's security
  answer, or the customer's identity number, name, date of birth or address, not even inside a
  JSON text; the sandbox logs no token and no request's query string;
- behind a proxy that sets a gateway cookie on every answer, no request of the module carries a
  cookie, and the host's partner code (with a blank) and campaign (in Vietnamese) arrive as given;
- every persona runs at 390x844, the main ones also at 320x568, 360x640 and 412x915 (each size
  against a sandbox of its own), every screenshot at its run's size, and the layout audit beside
  each one shows no violation other than the known faults listed in layout_audit.py, each of
  which is still seen somewhere;
- a backend that refuses the registration (every path unknown) ends the run "failed" at once,
  with exit 1, the screen, what was expected and the error toast seen.

    check_autopilot.py EKYC_SANDBOX EKYC_HOST WORKDIR
"""

import concurrent.futures
import json
import os
import shutil
import struct
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from recording_proxy import RecordingProxy  # noqa: E402
import layout_audit  # noqa: E402
import secret_scan  # noqa: E402

END = "EKycSuccess"
FAILED = 1
# Every persona runs at the default window; the main ones also on a small, a common and a large
# phone.
DEFAULT_SIZE = "390x844"
# EKYC_E2E_SIZES narrows the other sizes ("" for none) where a run must be short, e.g. under a
# sanitizer; every size is the default.
EVERY_OTHER_SIZE = "320x568,360x640,412x915"
SMALL_AND_LARGE = [size for size in os.environ.get("EKYC_E2E_SIZES", EVERY_OTHER_SIZE).split(",")
                   if size]
MAIN_PERSONAS = ["new-special", "card-branch", "liveness-fail", "old-id"]
# The layout audits of every screenshot, gathered as the runs go.
audits = None

REGISTER = ("POST", "/user-api/lead-auth/public/api/register")
CONFIRM = ("POST", "//user-api/lead-auth/public/api/confirmOTP")
SEARCH = ("POST", "/user-api/lead-auth/private/api/search/special-account")
SELECT = ("POST", "/user-api/lead-auth/private/api/select/special-account")
FRONT = ("POST", "/user-api/lead-auth/private/api/pid/front")
BACK = ("POST", "/user-api/lead-auth/private/api/pid/back")
LIVENESS = ("POST", "/user-api/lead-auth/private/api/pid/liveness")
LEAD_41 = ("GET", "/user-api/lead-auth/private/api/get-lead")
PROVINCES = ("GET", "/user-api/static/province/find-all")
INFO_41 = ("POST", "/user-api/lead-auth/private/api/additional/information")
LEAD_42 = ("GET", "/user-api/lead-auth/private/api/leadInfo")
CARDS = ("GET", "/user-api/lead-auth/private/api/cardInfo")
STAFF = ("GET", "/user-api/lead-auth/private/api/daoInfo")
INFO_42 = ("POST", "/user-api/lead-auth/private/api/stepFourSubmit")
CARD_PICTURE = ("GET", "/user-api/lead-auth/public/api/card/images")
# After step two: both card sides, the video, then 4.1's lead data, its two address lists and
# its submission.
STEP_THREE_AND_41_REQUESTS = [FRONT, BACK, LIVENESS, LEAD_41, PROVINCES, PROVINCES, INFO_41]
# 4.2 asks for its lead data and the cards at once, so they may come in either order; its two
# address lists follow the lead data; then the submission.
POINT_TWO_LOADS = [LEAD_42, CARDS, PROVINCES, PROVINCES]
OUTBOX = ("GET", "/sandbox/outbox")
FINAL_OTP = ("POST", "/user-api/lead-auth/private/api/registerOTP")
FINAL_CONFIRM = ("POST", "//user-api/lead-auth/private/api/confirmOTP")
CONTRACT = ("GET", "/contract")
# The web view asks for the site's icon whenever it likes.
FAVICON = ("GET", "/favicon.ico")
# After 4.2: the terms accepted ask for the signing code, which the customer confirms; the
# success screen's event asks the lead data whether he already banked here.
FINISH_REQUESTS = [FINAL_OTP, FINAL_CONFIRM, LEAD_41]
# The finish result as the host receives it: the answer's envelope, its data as JSON text.
RESULT_KEYS = ["status", "code", "message", "path", "requestId", "data"]


def details(*pairs):
    return {"dataArray": [{key: value} for key, value in pairs]}


STEP_THREE_SCREENS = ["EKycStepThree", "EKycStepThreeFrontCamera", "EKycStepThreeFrontCameraReview",
                      "EKycStepThreeBackCamera", "EKycStepThreeBackCameraReview",
                      "EKycStepThreeLivenessInstruction", "EKycStepThreeLiveness",
                      "EKycStepFourPointOne"]
# A customer who lives elsewhere than on his card picks the province, district and ward.
MOVED_SCREENS = ["EKycSearchableList", "EKycStepFourPointOne"] * 3
# On 4.2 every customer picks the branch for transactions: province, district and branch.
POINT_TWO_SCREENS = ["EKycStepFourPointTwo"] + ["EKycSearchableList", "EKycStepFourPointTwo"] * 3
# The refused scenes show their messages without an event; the accepted front is the start.
STEP_THREE_EVENTS = [
    ("reg_ekyc_gttt_start", details()),
    ("REGISTER_eKYC_OCR_CMND_F", details()),
    ("REGISTER_eKYC_OCR_CMND_B", details()),
    ("REGISTER_eKYC_VIDEO_START", details()),
    ("reg_ekyc_liveness_start", details()),
    ("REGISTER_eKYC_VIDEO", details()),
    ("REGISTER_eKYC_INFORMATION_CONFIRM", details(("gender", "Male"))),
]


def services_events(card):
    answer = "Yes" if card else "No"
    return [("REGISTER_eKYC_VAS", details(("card_active", answer))),
            ("REGISTER_eKYC_VAS_INSIDER", details(("IDC_issue", answer)))]


# Unless told otherwise a customer takes the offered card, delivered where he lives.
STEP_FOUR_EVENTS = STEP_THREE_EVENTS + services_events(True)
# The terms accepted and the signing code confirmed; the success screen's event carries the
# result's transaction id, filled in per run.
FINISH_EVENTS = [("REGISTER_eKYC_TNC_SUCCESS", details()), ("REGISTER_eKYC_CONFIRM_OTP", details())]
RESENT_FINISH_EVENTS = [("REGISTER_eKYC_TNC_SUCCESS", details()),
                        ("REGISTER_eKYC_CONFIRM_OTP_RESEND", details()),
                        ("REGISTER_eKYC_CONFIRM_OTP", details())]


def success_event(account_type, transaction_id):
    return ("REGISTER_eKYC_SUCCESS", details(("cus_type", "yes"), ("account_type", account_type),
                                             ("transactionid", transaction_id)))


FINISH_SCREENS = ["EKycStepFourConfirm", "EKycOtp", "EKycSuccess"]
# new-special reads the contract before accepting the terms.
CONTRACT_FINISH_SCREENS = ["EKycStepFourConfirm", "EKycContract"] + FINISH_SCREENS
PHONE_AS_ACCOUNT_EVENTS = [
    ("REGISTER_eKYC_ACCOUNT_INPUT", details()),
    ("REGISTER_eKYC_OTP", details()),
    ("REGISTER_ESODEP_NUMBER_INPUT",
     details(("account_type", "lucky_account"), ("account_length", "10"))),
    ("REGISTER_ESODEP_NUMBER_INPUT_INS_ADJ",
     details(("account_type", "Phonenumber"), ("account_length", "10"))),
]

EXPECTED = {
    "new-special": {
        "screens": (["EKycStepOne", "EKycOtp", "EKycStepTwo"] + STEP_THREE_SCREENS + POINT_TWO_SCREENS
                    + CONTRACT_FINISH_SCREENS),
        "events": [
            ("REGISTER_eKYC_ACCOUNT_INPUT", details()),
            ("REGISTER_eKYC_OTP", details()),
            ("REGISTER_ESODEP_NUMBER_INPUT",
             details(("account_type", "lucky_account"), ("account_length", "3-6"))),
            ("REGISTER_ESODEP_NUMBER_INPUT_INS_ADJ",
             details(("account_type", "esodep"), ("account_length", "3-6"))),
            ("REGISTER_ESODEP_CHOOSE_ACCOUNT", details(("luckyaccount_paid", "yes"))),
        ] + STEP_FOUR_EVENTS + FINISH_EVENTS,
        "account_type": "esodep",
        "requests": [REGISTER, CONFIRM, SEARCH, SELECT] + STEP_THREE_AND_41_REQUESTS,
        # The web view reads the contract page while the terms are open.
        "finish": [CONTRACT] + FINISH_REQUESTS,
    },
    "otp-retry": {
        "screens": (["EKycStepOne", "EKycOtp", "EKycStepTwo"] + STEP_THREE_SCREENS + POINT_TWO_SCREENS
                    + FINISH_SCREENS),
        "events": PHONE_AS_ACCOUNT_EVENTS + STEP_FOUR_EVENTS + RESENT_FINISH_EVENTS,
        "account_type": "phonenumber",
        # The refused code, the resend (a second registration), then the right code.
        "requests": [REGISTER, CONFIRM, REGISTER, CONFIRM, SELECT] + STEP_THREE_AND_41_REQUESTS,
        # He lets the signing code expire and asks for another.
        "finish": [FINAL_OTP] + FINISH_REQUESTS,
    },
    "old-id": {
        "screens": (["EKycStepOne", "EKycOtp", "EKycStepTwo"] + STEP_THREE_SCREENS + MOVED_SCREENS
                    + POINT_TWO_SCREENS + FINISH_SCREENS),
        "events": PHONE_AS_ACCOUNT_EVENTS + STEP_FOUR_EVENTS + FINISH_EVENTS,
        "account_type": "phonenumber",
        "requests": [REGISTER, CONFIRM, SELECT] + STEP_THREE_AND_41_REQUESTS,
        "finish": FINISH_REQUESTS,
    },
}
# app-switch leaves the app while filming: the cut recording sends nothing and he films again,
# so the video's start events come twice and the video goes up once.
APP_SWITCH_STEP_FOUR_EVENTS = (STEP_FOUR_EVENTS[:3] + STEP_FOUR_EVENTS[3:5] * 2
                               + STEP_FOUR_EVENTS[5:])
EXPECTED["app-switch"] = {
    "screens": (["EKycStepOne", "EKycOtp", "EKycStepTwo"] + STEP_THREE_SCREENS + POINT_TWO_SCREENS
                + FINISH_SCREENS),
    "events": PHONE_AS_ACCOUNT_EVENTS + APP_SWITCH_STEP_FOUR_EVENTS + FINISH_EVENTS,
    "account_type": "phonenumber",
    "requests": [REGISTER, CONFIRM, SELECT] + STEP_THREE_AND_41_REQUESTS,
    "finish": FINISH_REQUESTS,
}
# network-loss: the step-two choice reached the backend, its answer was lost with the network;
# the same choice again once the network is back. That lost answer is the one extra request.
EXPECTED["network-loss"] = {
    "screens": (["EKycStepOne", "EKycOtp", "EKycStepTwo"] + STEP_THREE_SCREENS + POINT_TWO_SCREENS
                + FINISH_SCREENS),
    "events": PHONE_AS_ACCOUNT_EVENTS + STEP_FOUR_EVENTS + FINISH_EVENTS,
    "account_type": "phonenumber",
    "requests": [REGISTER, CONFIRM, SELECT, SELECT] + STEP_THREE_AND_41_REQUESTS,
    "finish": FINISH_REQUESTS,
}
OTHERS = ["new-phone", "new-decline", "lead02", "returning"]

# The services personas: what their 4.2 submission carries (every one also gives his e-mail and
# Kelvora Sài Gòn as the branch for transactions).
NO_CARD = {"isRegisterCard": False, "cardRegister": "", "isReceiveAtHome": False,
           "isRegisterCardVirtual": False, "answerQuestion": "", "receiveAtHomeProvinceCode": "",
           "receiveAtHomeDetail": ""}
SERVICES = {
    "card-home": {"isRegisterCard": True, "cardRegister": "KLV_DEBIT_GLOBAL", "isReceiveAtHome": True,
                  "isRegisterCardVirtual": False, "secretQuestion": "SQM", "answerQuestion": "Kim Dong"},
    "card-branch": {"isRegisterCard": True, "cardRegister": "KLV_DEBIT_CLASSIC",
                    "isReceiveAtHome": False, "receiveCardBranchName": "Kelvora Sài Gòn"},
    "no-card": NO_CARD,
    "virtual-card": {"isRegisterCard": True, "cardRegister": "KLV_DEBIT_YOUNG", "isReceiveAtHome": True,
                     "isRegisterCardVirtual": True, "secretQuestion": "SQS"},
    "staff-referral": dict(NO_CARD, daoCode="31208"),
}
EVERY_SUBMISSION = {"email": "", "emailRegisterOrin": "khachhang.moi@kelvora.vn",
                    "receiveCardBranchCode": "KLV079", "receiveCardBranchProvinceCode": "79",
                    "receiveCardBranchDistrictCode": "760"}
FORM_KEYS = ["answerQuestion", "cardRegister", "daoCode", "email", "emailRegisterOrin",
             "isReceiveAtHome", "isRegisterCard", "isRegisterCardVirtual", "receiveAtHomeDetail",
             "receiveAtHomeDistrict", "receiveAtHomeDistrictCode", "receiveAtHomeProvince",
             "receiveAtHomeProvinceCode", "receiveAtHomeWards", "receiveAtHomeWardsCode",
             "receiveCardBranchCode", "secretQuestion", "userNameRegisterOrin",
             "receiveCardBranchAddress", "receiveCardBranchProvince", "receiveCardBranchProvinceCode",
             "receiveCardBranchDistrict", "receiveCardBranchDistrictCode", "receiveCardBranchName"]
# Customers whose story ends before the success screen: where, with the result "success" and
# exit 0.
ENDING = {"liveness-fail": "EKycStepOne"}

# The upload header set, in this order (the transport adds its own around them).
UPLOAD_HEADERS = ["Content-Type", "clientId", "partnerCode", "campaignCode", "deviceType", "lang",
                  "channel", "Authorization"]


def start_sandbox(sandbox, workdir):
    """Starts the sandbox on a free port; returns the process, the port and the list its log
    lines are read into as it writes them (a full pipe would stop it)."""
    port_file = os.path.join(workdir, "sandbox.port")
    if os.path.exists(port_file):
        os.remove(port_file)
    process = subprocess.Popen([sandbox, "--port", "0", "--port-file", port_file, "--db", ":memory:"],
                               stdout=subprocess.PIPE, text=True)
    # The first line says where it listens; the port file is written before it.
    first = process.stdout.readline()
    if "listening on http://127.0.0.1:" not in first:
        process.kill()
        raise SystemExit("the sandbox did not start: %r" % first)
    try:
        with open(port_file) as f:
            port = int(f.read().strip())
        if ":%d/" % port not in first:
            raise SystemExit("port file says %d, the sandbox says %r" % (port, first))
    except BaseException:
        process.kill()
        raise
    log = [first]
    threading.Thread(target=lambda: log.extend(process.stdout), daemon=True).start()
    return process, port, log


def check_code_reads(where, requests):
    """Each confirmation follows a look at the outbox made after the latest code was sent (the
    customer may look several times while a code is on its way)."""
    read_since_sent = False
    for request in requests:
        if request == REGISTER:
            read_since_sent = False
        elif request == OUTBOX:
            read_since_sent = True
        elif request == CONFIRM and not read_since_sent:
            raise SystemExit("%s: a code confirmed without reading the outbox after it was sent: %s"
                             % (where, requests))


# What each upload holds: its part's file name and type, and a test of the file's first bytes.
UPLOADS = {
    "front": ("front.jpeg", b"jpeg", lambda content: content.startswith(b"\xff\xd8\xff")),
    "back": ("back.jpeg", b"jpeg", lambda content: content.startswith(b"\xff\xd8\xff")),
    "liveness": ("liveness.mp4", b"mp4", lambda content: content[4:8] == b"ftyp"),
}


def check_upload(where, request, side, platform):
    """One upload as sent: the upload header set and one file part named "file" holding a JPEG
    (a card side) or an MP4 (the liveness video)."""
    headers = request["headers"]
    names = [name for name, _ in headers if name in UPLOAD_HEADERS]
    values = dict(headers)
    content_type = values.get("Content-Type", "")
    boundary = content_type.partition("boundary=")[2].strip('"')
    if (names != UPLOAD_HEADERS or not content_type.startswith("multipart/form-data; boundary=")
            or not boundary or values["clientId"] != "MOBILE_QUENTA/" + platform
            or values["lang"] != "vi" or values["channel"] != "SDK"
            or not values["Authorization"].startswith("Bearer ")):
        raise SystemExit("%s: the %s upload's headers %s" % (where, side, headers))
    # "--B\r\n<part>\r\n--B--\r\n": one part between the opening and the closing boundary.
    pieces = request["body"].split(b"--" + boundary.encode())
    if len(pieces) != 3 or pieces[0] != b"" or not pieces[2].startswith(b"--"):
        raise SystemExit("%s: the %s upload holds %d parts" % (where, side, len(pieces) - 2))
    head, _, content = pieces[1].strip(b"\r\n").partition(b"\r\n\r\n")
    file_name, subtype, holds = UPLOADS[side]
    expected_head = [b'Content-Disposition: form-data; name="file"; filename="%s"' % file_name.encode(),
                     b"Content-Type: file/" + subtype]
    if sorted(head.split(b"\r\n")) != sorted(expected_head) or not holds(content):
        raise SystemExit("%s: the %s upload's part %r, content %r…" % (where, side, head, content[:8]))


def log_tail(log):
    """The part of the host's log worth showing: a sanitizer's report from its first line, where
    the leaked or broken object's own stack is (a leak report ends with its least useful
    stacks), or else the log's end."""
    marker = log.find("==ERROR: ")
    if marker != -1:
        start = log.rfind("\n", 0, marker) + 1
        return log[start:start + 20000]
    return log[-3000:]


# What the host configures: a partner code with a blank and a campaign in Vietnamese, which travel
# as given, in UTF-8.
HOST_CONFIG = {"partner_code": "KELVORA APP", "color": "#E10700", "device_type": "MOBILE",
               "referral_code": "", "campaign_id": "Tết 2027", "logo_ratio": 3, "env": "dev"}
# Set by the recording proxy on every answer, as a gateway might.
GATEWAY_COOKIE = "gateway=s3ss10n; Path=/"


def check_wire_texts(where, recorded):
    """The module's requests carry the configured texts exactly and never a cookie back."""
    module_requests = [request for request in recorded if "clientId" in dict(request["headers"])]
    if not module_requests:
        raise SystemExit("%s: no request of the module was recorded" % where)
    for request in module_requests:
        headers = dict(request["headers"])
        if any(name.lower() == "cookie" for name, _ in request["headers"]):
            raise SystemExit("%s: a cookie went back to %s" % (where, request["path"]))
        # The proxy reads header bytes as Latin-1.
        sent = {name: headers.get(name, "").encode("latin-1") for name in ("partnerCode", "campaignCode")}
        if sent != {"partnerCode": HOST_CONFIG["partner_code"].encode(),
                    "campaignCode": HOST_CONFIG["campaign_id"].encode()}:
            raise SystemExit("%s: %s carried %s" % (where, request["path"], sent))
        if request["path"].endswith("/register") and \
                json.loads(request["body"])["partnerCode"] != HOST_CONFIG["partner_code"]:
            raise SystemExit("%s: the registration carried %s" % (where, request["body"]))


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        raise SystemExit("%s is not a PNG" % path)
    return struct.unpack(">II", header[16:24])


def autopilot(host, backend, persona, platform, shots, size=DEFAULT_SIZE):
    """Runs the host's autopilot; returns its exit code, its JSON lines and its log."""
    shutil.rmtree(shots, ignore_errors=True)
    # A temporary folder of the run's own: no card photograph may be left in it.
    temp = shots + ".tmp"
    shutil.rmtree(temp, ignore_errors=True)
    os.makedirs(temp)
    # The module keeps its uploads in the app's cache folder: the run's own as well.
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_QUICK_BACKEND="software", TMPDIR=temp,
               XDG_CACHE_HOME=temp)
    config = shots + ".config.json"
    with open(config, "w", encoding="utf-8") as f:
        json.dump(HOST_CONFIG, f, ensure_ascii=False)
    done = subprocess.run([host, "--autopilot", persona, "--platform", platform, "--backend",
                           backend, "--screenshots", shots, "--size", size, "--config",
                           config],
                          env=env, capture_output=True, text=True, timeout=180)
    lines = [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]
    if not lines or "autopilot" not in lines[-1]:
        raise SystemExit("%s on %s at %s: no summary line (exit %d)\n%s"
                         % (persona, platform, size, done.returncode, log_tail(done.stderr)))
    left = [os.path.join(folder, name) for folder, _, names in os.walk(temp) for name in names
            if name.lower().endswith((".jpg", ".jpeg", ".mp4"))]
    if left:
        raise SystemExit("%s on %s: photographs or video left behind: %s" % (persona, platform, left))
    return done.returncode, lines, done.stderr


def run(host, proxy_port, persona, platform, workdir, size):
    shots = os.path.join(workdir, size, "%s-%s" % (persona, platform))
    returncode, lines, log = autopilot(host, "http://127.0.0.1:%d/" % proxy_port, persona,
                                       platform, shots, size)
    where = "%s on %s at %s" % (persona, platform, size)
    summary = lines[-1]
    if (returncode, summary["result"], summary["screen"]) != (0, "success", ENDING.get(persona, END)):
        raise SystemExit("%s: ended %s with exit %d\n%s" % (where, summary, returncode, log_tail(log)))
    width, height = (int(side) for side in size.split("x"))
    for line in lines:
        if line.get("type") != "screen":
            continue
        picture = os.path.join(shots, line["file"])
        if not os.path.isfile(picture):
            raise SystemExit("%s: screenshot %s missing" % (where, line["file"]))
        # The window is the phone's size in logical pixels; a scaled screen doubles both sides.
        shot_width, shot_height = png_size(picture)
        if shot_width * height != shot_height * width or shot_width < width:
            raise SystemExit("%s: screenshot %s is %dx%d" % (where, line["file"], shot_width,
                                                           shot_height))
        audits.add(where, line, os.path.join(shots, line["audit"]))
    events = [(line["name"], line["data"]) for line in lines if line.get("type") == "event"]
    results = [line["data"] for line in lines if line.get("type") == "success"]
    return summary, events, results, log


def check_result(where, results, recorded, seen):
    """The host received the backend's finish answer once: its envelope keys in order and its data
    as JSON text, which decodes into the answer's data (keys in order, same values). Returns the
    inner result."""
    answer = json.loads(recorded[len(seen) - 1 - seen[::-1].index(FINAL_CONFIRM)]["answer"])
    if len(results) != 1 or list(results[0]) != RESULT_KEYS or not isinstance(results[0]["data"], str):
        raise SystemExit("%s: the host received %s" % (where, results))
    inner = json.loads(results[0]["data"])
    if list(inner.items()) != list(answer["data"].items()):
        raise SystemExit("%s: the result's data %s, the backend answered %s" % (where, inner, answer["data"]))
    if {key: results[0][key] for key in RESULT_KEYS[:-1]} != {key: answer.get(key, "") for key in RESULT_KEYS[:-1]}:
        raise SystemExit("%s: the result's envelope %s, the backend answered %s" % (where, results[0], answer))
    return inner


def check_secrets(where, log, recorded):
    """No log line of the host holds a secret or a piece of personal data the run handled."""
    keys = secret_scan.SECRET_KEYS + secret_scan.PERSONAL_KEYS
    leaks = secret_scan.leaks(log, secret_scan.secrets_of(recorded, keys=keys))
    if leaks:
        raise SystemExit("%s: secrets in the log:\n  %s" % (where, "\n  ".join(leaks)))


def check_point_two(where, seen, recorded, services):
    """After 4.1: 4.2's loads in any order, its staff lookup when a code was typed, then one
    submission (the last request of 4.2) in the form's key order, carrying the persona's choices. The card pictures come
    whenever the image loader fetches them, as plain downloads without the module's headers."""
    pictures = [r for r in recorded if (r["method"], r["path"].split("?")[0]) == CARD_PICTURE]
    if any(name.lower() == "authorization" for r in pictures for name, _ in r["headers"]):
        raise SystemExit("%s: a card picture was fetched with the bearer token" % where)
    after = [request for request in seen[seen.index(INFO_41) + 1:seen.index(INFO_42) + 1]
             if request != CARD_PICTURE]
    loads = POINT_TWO_LOADS + ([STAFF] if services.get("daoCode") else [])
    if sorted(after[:-1]) != sorted(loads) or after[-1:] != [INFO_42]:
        raise SystemExit("%s: after 4.1 the requests %s, expected %s then %s"
                         % (where, after, loads, INFO_42))
    body = json.loads(recorded[seen.index(INFO_42)]["body"])
    if list(body) != FORM_KEYS:
        raise SystemExit("%s: the 4.2 form's keys %s" % (where, list(body)))
    wanted = dict(EVERY_SUBMISSION, **services)
    wrong = {key: body[key] for key, value in wanted.items() if body[key] != value}
    if wrong:
        raise SystemExit("%s: the 4.2 form sent %s, expected %s" % (where, wrong, wanted))
    if body["isReceiveAtHome"] and not (body["receiveAtHomeProvinceCode"] and body["receiveAtHomeDetail"]):
        raise SystemExit("%s: a card delivered to the address without one: %s" % (where, body))


def run_recorded(host, sandbox_port, persona, platform, workdir, size):
    """One persona on one platform at one size through a recording proxy of its own; checks
    what the persona's expectations say."""
    proxy = RecordingProxy("127.0.0.1", sandbox_port, cookie=GATEWAY_COOKIE)
    try:
        summary, events, results, log = run(host, proxy.port, persona, platform, workdir, size)
        recorded = proxy.take()
    finally:
        proxy.close()
    seen = [(r["method"], r["path"].split("?")[0]) for r in recorded]
    where = "%s on %s at %s" % (persona, platform, size)
    check_code_reads(where, seen)
    check_secrets(where, log, recorded)
    check_wire_texts(where, recorded)
    requests = [request for request in seen if request not in (OUTBOX, CARD_PICTURE, FAVICON)]
    if INFO_41 in requests:
        check_point_two(where, seen, recorded, SERVICES.get(persona, {}))
    inner = None
    if persona not in ENDING:
        inner = check_result(where, results, recorded, seen)
        if events[-1][0] != "REGISTER_eKYC_SUCCESS" or \
                events[-1][1]["dataArray"][-1] != {"transactionid": inner["accountNumberTransactionId"]}:
            raise SystemExit("%s: the last event %s, the result %s" % (where, events[-1], inner))
    expected = EXPECTED.get(persona)
    if expected:
        if summary["screens"] != expected["screens"]:
            raise SystemExit("%s: screens %s, expected %s" % (where, summary["screens"],
                                                              expected["screens"]))
        expected_events = expected["events"] + [
            success_event(expected["account_type"], inner["accountNumberTransactionId"])]
        if events != expected_events:
            raise SystemExit("%s: events\n  %s\nexpected\n  %s" % (where, events, expected_events))
        if requests[:requests.index(INFO_41) + 1] != expected["requests"]:
            raise SystemExit("%s: requests\n  %s\nexpected\n  %s" % (where, requests,
                                                                     expected["requests"]))
        finish = requests[requests.index(INFO_42) + 1:]
        if finish != expected["finish"]:
            raise SystemExit("%s: after 4.2 the requests %s, expected %s" % (where, finish, expected["finish"]))
        for request, side in ((FRONT, "front"), (BACK, "back"), (LIVENESS, "liveness")):
            check_upload(where, recorded[seen.index(request)], side, platform)
    if persona in SERVICES:
        card = SERVICES[persona]["isRegisterCard"]
        four = summary["screens"][-len(POINT_TWO_SCREENS + FINISH_SCREENS):]
        if events[-5:-3] != services_events(card) or four != POINT_TWO_SCREENS + FINISH_SCREENS:
            raise SystemExit("%s: ended with events %s and screens %s" % (where, events[-5:],
                                                                         summary["screens"]))
    return recorded


def usable_cpus():
    """The processors this process may run on (a CI runner or taskset may allow fewer than the
    machine has)."""
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


def size_jobs(size, personas, port):
    """The runs at one size as jobs of the pool: runs that would meet in the sandbox take turns
    (the liveness-fail customer keeps one phone and identity number, and two new-special
    customers would both book the first paid number they are offered); the others go alone."""
    take_turns = [persona for persona in ["new-special"] + list(ENDING) if persona in personas]
    jobs = [[(persona, platform, size, port)] for persona in personas if persona not in take_turns
            for platform in ("android", "ios")]
    jobs += [[(persona, platform, size, port) for platform in ("android", "ios")]
             for persona in take_turns]
    return jobs


def main(sandbox, host, workdir):
    global audits
    os.makedirs(workdir, exist_ok=True)
    audits = layout_audit.Audits()
    # Each size meets a sandbox of its own: the same customers come at every size, and one
    # sandbox would refuse the repeated codes and bookings.
    servers = {}
    for size in [DEFAULT_SIZE] + SMALL_AND_LARGE:
        folder = os.path.join(workdir, size)
        os.makedirs(folder, exist_ok=True)
        servers[size] = start_sandbox(sandbox, folder)
    recorded = []
    personas = list(EXPECTED) + OTHERS + list(SERVICES) + list(ENDING)
    # A slower tree (the sanitizers') plays a chosen few: EKYC_E2E_PERSONAS=a,b,...
    chosen = [p for p in os.environ.get("EKYC_E2E_PERSONAS", "").split(",") if p]
    if chosen:
        unknown = sorted(set(chosen) - set(personas))
        if unknown:
            raise SystemExit("EKYC_E2E_PERSONAS names no persona: %s" % ", ".join(unknown))
        personas = [p for p in personas if p in chosen]
    jobs = size_jobs(DEFAULT_SIZE, personas, servers[DEFAULT_SIZE][1])
    for size in SMALL_AND_LARGE:
        jobs += size_jobs(size, [p for p in MAIN_PERSONAS if p in personas], servers[size][1])
    # The longest chains first, so the pool does not end waiting for one of them.
    jobs.sort(key=len, reverse=True)
    workers = int(os.environ.get("EKYC_E2E_JOBS") or min(4, usable_cpus()))
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
            def runs(job):
                for persona, platform, size, port in job:
                    recorded.extend(run_recorded(host, port, persona, platform, workdir, size))
            for done in concurrent.futures.as_completed([pool.submit(runs, job) for job in jobs]):
                done.result()
        port = servers[DEFAULT_SIZE][1]
        returncode, lines, _ = autopilot(host, "http://127.0.0.1:%d/nowhere/" % port, "new-phone",
                                         "android", os.path.join(workdir, "refused"))
        summary = lines[-1]
        if (returncode != FAILED or summary["result"] != "failed" or summary["screen"] != "EKycStepOne"
                or summary["expected"] != "screen EKycOtp" or "error toast" not in summary["seen"]):
            raise SystemExit("a refused registration ended %s with exit %d" % (summary, returncode))
    finally:
        for server, _, _ in servers.values():
            server.terminate()
            server.wait(timeout=30)
    # The sandbox's console shows the codes it sends (it is the phone's stand-in), never a token
    # or a request's query.
    text = "".join(line for _, _, log in servers.values() for line in log)
    problems = (secret_scan.leaks(text, secret_scan.secrets_of(recorded, keys=("jwt",)))
                + secret_scan.query_strings(text))
    if problems:
        raise SystemExit("the sandbox logged:\n  %s" % "\n  ".join(problems))
    print(audits.report())
    # A fault seen only at a size not run this time is not known to be fixed.
    # Known faults are checked to be still seen only on a whole run: every size, every persona.
    audits.check(every_size=",".join(SMALL_AND_LARGE) == EVERY_OTHER_SIZE
                 and not os.environ.get("EKYC_E2E_PERSONAS"))
    others = ("; %d of them also at %s" % (len(MAIN_PERSONAS), ", ".join(SMALL_AND_LARGE))
              if SMALL_AND_LARGE else "")
    print("autopilot ok: %d personas on android and ios at %s%s; %d at once"
          % (len(personas), DEFAULT_SIZE, others, workers))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
