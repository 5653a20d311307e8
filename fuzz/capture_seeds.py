#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: the answers of a sandbox (a throw-away database)
to one whole registration and its refusals, and a few host messages and configuration texts.

    fuzz/capture_seeds.py build/sandbox/ekyc-sandbox

Tokens in the answers are replaced by a placeholder of the same shape, and long lists are cut to
a few items so that every seed stays small."""

import json
import os
import random
import struct
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")
API = "user-api/lead-auth/private/api/"
PLACEHOLDER_TOKEN = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJzZWVkIn0.c2VlZC1zaWduYXR1cmUtbm90LWEtdG9rZW4"


class Sandbox:
    def __init__(self, binary):
        self.dir = tempfile.mkdtemp(prefix="ekyc-seeds-")
        port_file = os.path.join(self.dir, "port")
        self.process = subprocess.Popen(
            [binary, "--port", "0", "--port-file", port_file, "--db", ":memory:"],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        for _ in range(100):
            if os.path.exists(port_file) and open(port_file).read().strip():
                break
            time.sleep(0.05)
        self.base = "http://127.0.0.1:%s/" % open(port_file).read().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait()

    def call(self, method, path, body=None, token="", files=None):
        headers = {"Accept": "application/json"}
        data = None
        if token:
            headers["Authorization"] = "Bearer " + token
        if files:
            boundary = "seedboundary%08x" % random.getrandbits(32)
            name, filename, content_type, content = files
            data = (("--%s\r\nContent-Disposition: form-data; name=\"%s\"; filename=\"%s\"\r\n"
                     "Content-Type: %s\r\n\r\n") % (boundary, name, filename, content_type)
                    ).encode() + content + ("\r\n--%s--\r\n" % boundary).encode()
            headers["Content-Type"] = "multipart/form-data; boundary=" + boundary
        elif body is not None:
            data = json.dumps(body, ensure_ascii=False).encode()
            headers["Content-Type"] = "application/json"
        request = urllib.request.Request(self.base + path.lstrip("/") if not path.startswith("//")
                                         else self.base + path[1:], data=data, headers=headers,
                                         method=method)
        try:
            with urllib.request.urlopen(request) as answer:
                raw = answer.read()
        except urllib.error.HTTPError as error:
            raw = error.read()
        return raw, json.loads(raw)


def small(value, keep=2):
    """The answer with every list cut to `keep` items, recursively."""
    if isinstance(value, list):
        return [small(v, keep) for v in value[:keep]]
    if isinstance(value, dict):
        return {k: small(v, keep) for k, v in value.items()}
    return value


def without_tokens(value):
    if isinstance(value, list):
        return [without_tokens(v) for v in value]
    if isinstance(value, dict):
        return {k: (PLACEHOLDER_TOKEN if k == "jwt" and v else without_tokens(v))
                for k, v in value.items()}
    return value


def save(target, name, answer, keep=2):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    text = json.dumps(without_tokens(small(answer, keep)), ensure_ascii=False,
                      separators=(",", ":"))
    with open(os.path.join(folder, name + ".json"), "wb") as out:
        out.write(text.encode())


def save_bytes(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def media(kind):
    """A small real JPEG or MP4 made with ffmpeg."""
    out = os.path.join(tempfile.mkdtemp(prefix="ekyc-seed-media-"), "sample." + kind)
    source = ["-f", "lavfi", "-i", "testsrc=size=320x200:rate=10:duration=1"]
    codec = ["-frames:v", "1"] if kind == "jpeg" else ["-c:v", "mpeg4", "-pix_fmt", "yuv420p"]
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", *source, *codec, out], check=True)
    return open(out, "rb").read()


def registration(sandbox, phone, pid):
    _, reg = sandbox.call("POST", "user-api/lead-auth/public/api/register",
                          {"phone": phone, "pid": pid, "channel": "MOBILE_QUENTA/android",
                           "partnerCode": ""})
    return reg


def latest_otp(sandbox, phone):
    _, box = sandbox.call("GET", "sandbox/outbox?phone=" + phone)
    return box["data"]["messages"][-1]["otp"]


def confirm(sandbox, phone, pid, reg, otp):
    _, answer = sandbox.call("POST", "//user-api/lead-auth/public/api/confirmOTP",
                             {"phone": phone, "pid": pid, "channel": "MOBILE_QUENTA/android",
                              "sessionToConfirmed": reg["data"]["sessionToConfirmed"],
                              "otp": otp, "partnerCode": ""})
    return answer


def walk(sandbox):
    phone, pid = "0912345678", "001090123456"
    reg = registration(sandbox, phone, pid)
    save("step_one", "register-lead01", reg)
    save("step_one", "register-lead09", registration(sandbox, "0911111119", "079090000009"))
    save("step_one", "register-lead02", registration(sandbox, "0911111112", "079090000002"))
    save("step_one", "register-invalid-phone", registration(sandbox, "12", pid))
    save("step_one_confirm_otp", "wrong-code", confirm(sandbox, phone, pid, reg, "000000"))
    confirmed = confirm(sandbox, phone, pid, reg, latest_otp(sandbox, phone))
    save("step_one_confirm_otp", "lead06", confirmed)
    token = confirmed["data"]["jwt"]

    _, no_token = sandbox.call("GET", API + "leadInfo")
    save("envelope", "unauthorised", no_token)
    _, refused = sandbox.call("GET", API + "get-lead", token=token)
    save("envelope", "lead-before-documents", refused)

    _, found = sandbox.call("POST", API + "search/special-account",
                            {"range": "7-9", "suffix": "6868", "isPhone": False}, token)
    save("search_special_account", "suffix-6868", found, keep=1)
    number = next(item["account"] for n in range(3, 16) for item in found["data"].get("vip%d" % n) or [])
    _, booked = sandbox.call("POST", API + "select/special-account",
                             {"accountNumber": number, "isPhone": False}, token)
    save("select_account", "booked", booked)
    _, declined = sandbox.call("POST", API + "un-selected/special-account", {}, token)
    save("un_select_special_account", "declined", declined)
    _, phone_number = sandbox.call("POST", API + "select/special-account",
                                   {"accountNumber": phone, "isPhone": True}, token)
    save("select_account", "phone", phone_number)

    jpeg = media("jpeg")
    _, front = sandbox.call("POST", API + "pid/front", token=token,
                            files=("file", "front.jpeg", "file/jpeg", jpeg))
    save("capture_front", "chip-front", front)
    _, back = sandbox.call("POST", API + "pid/back", token=token,
                           files=("file", "back.jpeg", "file/jpeg", jpeg))
    save("capture_back", "chip-back", back)
    _, video = sandbox.call("POST", API + "pid/liveness", token=token,
                            files=("file", "liveness.mp4", "file/mp4", media("mp4")))
    save("capture_liveness", "accepted", video)

    _, lead41 = sandbox.call("GET", API + "get-lead", token=token)
    save("lead_info_41", "after-liveness", lead41)
    form = {k: lead41["data"].get(k) for k in (
        "gender", "residentialProvince", "residentialProvinceCode", "residentialDistrict",
        "residentialDistrictCode", "residentialWard", "residentialWardCode", "residentialAddress")}
    form.update({"isUSCitizen": False, "isUseCurAddress": True, "uses": "SALARY"})
    for key in ("Province", "ProvinceCode", "District", "DistrictCode", "Ward", "WardCode",
                "Address"):
        form["current" + key] = form["residential" + key]
    _, submitted41 = sandbox.call("POST", API + "additional/information", form, token)
    save("envelope", "submitted-4-1", submitted41)

    _, lead42 = sandbox.call("GET", API + "leadInfo", token=token)
    save("lead_info", "after-4-1", lead42)
    _, staff = sandbox.call("GET", API + "daoInfo?daoNumber=19655", token=token)
    save("dao", "known", staff)
    _, nobody = sandbox.call("GET", API + "daoInfo?daoNumber=00000", token=token)
    save("dao", "unknown", nobody)
    _, cards = sandbox.call("GET", API + "cardInfo", token=token)
    save("card_info", "cards", cards)
    for has_branch in ("true", "false"):
        _, provinces = sandbox.call("GET", "user-api/static/province/find-all?hasBranch=" + has_branch)
        save("province", "has-branch-" + has_branch, provinces)

    card = cards["data"]["cards"][0]["cardType"] if cards["data"].get("cards") else ""
    form2 = {"answerQuestion": "Nguyễn Thị Hoa", "cardRegister": card, "daoCode": "19655",
             "email": "", "emailRegisterOrin": "khach.hang@kelvora.vn", "isReceiveAtHome": True,
             "isRegisterCard": bool(card), "isRegisterCardVirtual": True,
             "receiveAtHomeDetail": 'Số 39 <b>Hàm Nghi</b> & "tầng 5"', "receiveAtHomeDistrict": "Quận 1",
             "receiveAtHomeDistrictCode": "760", "receiveAtHomeProvince": "Thành phố Hồ Chí Minh",
             "receiveAtHomeProvinceCode": "79", "receiveAtHomeWards": "Phường Bến Nghé",
             "receiveAtHomeWardsCode": "26740", "receiveCardBranchCode": "KLV079",
             "secretQuestion": "SQS", "userNameRegisterOrin": "khachhang.01"}
    for key in ("Address", "Province", "ProvinceCode", "District", "DistrictCode", "Name"):
        form2["receiveCardBranch" + key] = ""
    _, submitted42 = sandbox.call("POST", API + "stepFourSubmit", form2, token)
    save("envelope", "submitted-4-2", submitted42)
    _, after42 = sandbox.call("GET", API + "leadInfo", token=token)
    save("lead_info", "after-4-2", after42)
    _, final_otp = sandbox.call("POST", API + "registerOTP", {}, token)
    save("step_one", "register-final-otp", final_otp)
    _, wrong = sandbox.call("POST", "/" + API + "confirmOTP",
                            {"sessionToConfirmed": final_otp["data"]["sessionToConfirmed"],
                             "otp": "000000"}, token)
    save("finish", "wrong-code", wrong)
    _, finished = sandbox.call("POST", "/" + API + "confirmOTP",
                               {"sessionToConfirmed": final_otp["data"]["sessionToConfirmed"],
                                "otp": latest_otp(sandbox, phone)}, token)
    save("finish", "finished", finished)

    # The customer whose videos are always refused.
    phone, pid = "0907000007", "079090000007"
    reg = registration(sandbox, phone, pid)
    token = confirm(sandbox, phone, pid, reg, latest_otp(sandbox, phone))["data"]["jwt"]
    sandbox.call("POST", API + "select/special-account", {"accountNumber": phone, "isPhone": True}, token)
    sandbox.call("POST", API + "pid/front", token=token, files=("file", "front.jpeg", "file/jpeg", jpeg))
    sandbox.call("POST", API + "pid/back", token=token, files=("file", "back.jpeg", "file/jpeg", jpeg))
    _, refused_video = sandbox.call("POST", API + "pid/liveness", token=token,
                                    files=("file", "liveness.mp4", "file/mp4", media("mp4")))
    save("capture_liveness", "refused-liv01", refused_video)

    # The old nine-digit card.
    phone, pid = "0913456789", "012345678"
    reg = registration(sandbox, phone, pid)
    token = confirm(sandbox, phone, pid, reg, latest_otp(sandbox, phone))["data"]["jwt"]
    sandbox.call("POST", API + "select/special-account", {"accountNumber": phone, "isPhone": True}, token)
    _, old_front = sandbox.call("POST", API + "pid/front", token=token,
                                files=("file", "front.jpeg", "file/jpeg", jpeg))
    save("capture_front", "old-front", old_front)
    _, old_back = sandbox.call("POST", API + "pid/back", token=token,
                               files=("file", "back.jpeg", "file/jpeg", jpeg))
    save("capture_back", "old-back", old_back)


# --- host messages in the standard codec --------------------------------------------------

def size(n):
    if n < 254:
        return bytes([n])
    if n <= 0xFFFF:
        return bytes([254]) + struct.pack("<H", n)
    return bytes([255]) + struct.pack("<I", n)


def encode(value, out):
    if value is None:
        out += b"\x00"
    elif value is True:
        out += b"\x01"
    elif value is False:
        out += b"\x02"
    elif isinstance(value, int):
        out += (b"\x03" + struct.pack("<i", value)) if -2**31 <= value < 2**31 else \
            (b"\x04" + struct.pack("<q", value))
    elif isinstance(value, float):
        out += b"\x06"
        while len(out) % 8:
            out += b"\x00"
        out += struct.pack("<d", value)
    elif isinstance(value, str):
        data = value.encode()
        out += b"\x07" + size(len(data)) + data
    elif isinstance(value, bytes):
        out += b"\x08" + size(len(value)) + value
    elif isinstance(value, list):
        out += b"\x0c" + size(len(value))
        for item in value:
            encode(item, out)
    elif isinstance(value, dict):
        out += b"\x0d" + size(len(value))
        for key, item in value.items():
            encode(key, out)
            encode(item, out)
    return out


def host_messages(config_text):
    # The first byte picks the decoder: 0 a reply envelope, 1 a method call, 2 a bare value.
    # Padding counts from the message's start, which is the byte after the selector.
    def message(selector, *values, prefix=b""):
        out = bytearray(prefix)
        for value in values:
            encode(value, out)
        return bytes([selector]) + bytes(out)

    save_bytes("method_codec", "reply-config", message(0, config_text, prefix=b"\x00"))
    save_bytes("method_codec", "reply-true", message(0, "true", prefix=b"\x00"))
    save_bytes("method_codec", "reply-error", message(0, "UNAVAILABLE", "no host", None, prefix=b"\x01"))
    save_bytes("method_codec", "call-set-config", message(1, "set_config", None))
    save_bytes("method_codec", "call-close", message(1, "close", {"data": "EKyc Closing"}))
    save_bytes("method_codec", "call-event", message(1, "event", {"data": "LOG_EVENT", "n": 3,
                                                                  "ratio": 2.5, "ok": True,
                                                                  "list": [1, 2**40, b"\x01\x02"]}))
    save_bytes("method_codec", "value-map", message(2, {"partner_code": "P1", "logo_ratio": 2}))


# --- camera frames in the layout the camera_frame target reads -----------------------------

class FrameSeed:
    """Writes values the way the target's FuzzedDataProvider reads them: numbers are taken from
    the end of the input, most significant byte first, and the pixel pattern from the front."""

    def __init__(self):
        self.tail = bytearray()

    def integer(self, value, low, high):
        span, offset, raw = high - low, value - low, []
        shift = 0
        while shift < 64 and (span >> shift) > 0:
            raw.append(0)
            shift += 8
        for i in range(len(raw)):
            raw[len(raw) - 1 - i] = (offset >> (8 * i)) & 0xFF
        self.tail += bytes(raw)

    def boolean(self, value):
        self.integer(1 if value else 0, 0, 255)

    def coordinate(self, value, low=-100.0, high=1000.0):
        self.integer(2, 0, 7)  # the plain range, not an odd value
        self.integer(round((value - low) / (high - low) * (2**64 - 1)), 0, 2**64 - 1)

    def side(self, value):
        self.integer(1, 0, 15)
        self.integer(value, -2, 72)

    def optional(self, value, low, high):
        self.boolean(value is not None)
        if value is not None:
            self.integer(value, low, high)

    def bytes(self, pattern):
        return bytes(pattern) + bytes(reversed(self.tail))


def frame_seed(fmt, width, height, degrees, planes, screen=(36, 64), mask=(4, 16, 28, 20)):
    seed = FrameSeed()
    orientations = [0, 90, 180, 270, -90, 450, 45]
    seed.boolean(True)
    seed.integer(orientations.index(degrees), 0, len(orientations) - 1)
    for value in (*screen, *mask):
        seed.coordinate(value)
    seed.integer(fmt, 0, 4)
    seed.side(width)
    seed.side(height)
    seed.integer(len(planes), 0, 4)
    for row, pixel, plane_width, plane_height, size in planes:
        seed.integer(row, -4, 320)
        seed.optional(pixel, -1, 4)
        seed.optional(plane_width, -2, 72)
        seed.optional(plane_height, -2, 72)
        seed.integer(size, 0, 24000)
    return seed.bytes(range(16, 240, 3))


def camera_frames():
    yuv, bgra = 1, 2
    # Android: Y rows padded to 64 bytes, U and V interleaved (pixel stride 2), sensor at 90/270.
    def android(width, height, degrees, stride=64):
        chroma = ((height + 1) // 2 - 1) * stride + ((width + 1) // 2 - 1) * 2 + 1
        return frame_seed(yuv, width, height, degrees,
                          [(stride, 1, width, height, stride * height),
                           (stride, 2, (width + 1) // 2, (height + 1) // 2, chroma),
                           (stride, 2, (width + 1) // 2, (height + 1) // 2, chroma)])

    def ios(width, height):
        stride = width * 4 + 16
        return frame_seed(bgra, width, height, 0, [(stride, 4, width, height, stride * height)])

    save_bytes("camera_frame", "android-back-90", android(64, 36, 90))
    save_bytes("camera_frame", "android-front-270", android(48, 32, 270))
    save_bytes("camera_frame", "android-odd-size-180", android(33, 19, 180, stride=48))
    save_bytes("camera_frame", "ios-bgra", ios(36, 64))
    save_bytes("camera_frame", "ios-bgra-landscape", frame_seed(bgra, 64, 36, 0, [(272, 4, 64, 36, 272 * 36)],
                                                                screen=(64, 36), mask=(8, 4, 48, 28)))
    save_bytes("camera_frame", "bgra-without-plane-size", frame_seed(bgra, 16, 16, 0, [(64, 4, None, None, 1024)]))
    save_bytes("camera_frame", "yuv-short-chroma", frame_seed(yuv, 16, 16, 90, [(16, 1, 16, 16, 256),
                                                                             (16, 2, 8, 8, 20),
                                                                             (16, 2, 8, 8, 20)]))


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/sandbox/ekyc-sandbox")
    sandbox = Sandbox(binary)
    try:
        walk(sandbox)
    finally:
        sandbox.stop()
    config = ('{"partner_code":"KELVORA_APP","color":"#E10700","device_type":"MOBILE",'
              '"referral_code":"","campaign_id":"","logo_ratio":3,"env":"dev"}')
    save_bytes("config_reply", "desktop-host", config.encode())
    save_bytes("config_reply", "pilot", b'{"partner_code":"P1","color":"#E10700","env":"pilot","logo_ratio":2,'
                                        b'"logo":"https://example.invalid/logo.png"}')
    save_bytes("config_reply", "colour-number", b'{"partner_code":"P1","color":16711680,"logo_ratio":"2"}')
    host_messages(config)
    camera_frames()
    # The transport logs every answer; its seeds are the answers themselves.
    for target in ("step_one_confirm_otp", "finish", "lead_info", "capture_front"):
        folder = os.path.join(CORPUS, target)
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as seed:
                save_bytes("log_masking", target + "-" + name, seed.read())


if __name__ == "__main__":
    main()
