#!/usr/bin/env python3
"""Decode a hex string of the standard method-call codec into JSON.

Written independently of the C++ codec so that channel traces of the desktop host can be checked
against a second reading of the wire format.

    decode_method_codec.py [--call | --envelope | --value] HEX
    echo HEX | decode_method_codec.py --envelope

--call (default) prints {"method": ..., "arguments": ...}; --envelope prints {"success": value} or
{"error": {"code": ..., "message": ..., "details": ...}}; --value prints the single value.
Byte and typed lists become {"uint8list": "<hex>"}, {"int32list": [...]}, {"int64list": [...]},
{"float64list": [...]}. Malformed input exits with status 1 and the reason on stderr.
"""

import json
import struct
import sys


class DecodeError(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, count):
        if count < 0 or self.pos + count > len(self.data):
            raise DecodeError("truncated at byte %d" % self.pos)
        chunk = self.data[self.pos:self.pos + count]
        self.pos += count
        return chunk

    def unpack(self, fmt):
        return struct.unpack(fmt, self.take(struct.calcsize(fmt)))[0]

    def align(self, alignment):
        self.take((alignment - self.pos % alignment) % alignment)

    def size(self):
        first = self.unpack("<B")
        if first < 254:
            return first
        if first == 254:
            return self.unpack("<H")
        return self.unpack("<I")

    def typed_list(self, fmt, alignment):
        count = self.size()
        self.align(alignment)
        width = struct.calcsize(fmt)
        if count * width > len(self.data) - self.pos:
            raise DecodeError("truncated list at byte %d" % self.pos)
        return [self.unpack(fmt) for _ in range(count)]

    def value(self, depth=0):
        if depth > 256:
            raise DecodeError("nested too deeply")
        tag = self.unpack("<B")
        if tag == 0:
            return None
        if tag == 1:
            return True
        if tag == 2:
            return False
        if tag == 3:
            return self.unpack("<i")
        if tag == 4:
            return self.unpack("<q")
        if tag == 6:
            self.align(8)
            return self.unpack("<d")
        if tag == 7:
            raw = self.take(self.size())
            try:
                return raw.decode("utf-8")
            except UnicodeDecodeError as error:
                raise DecodeError("invalid UTF-8: %s" % error)
        if tag == 8:
            return {"uint8list": self.take(self.size()).hex()}
        if tag == 9:
            return {"int32list": self.typed_list("<i", 4)}
        if tag == 10:
            return {"int64list": self.typed_list("<q", 8)}
        if tag == 11:
            return {"float64list": self.typed_list("<d", 8)}
        if tag == 12:
            return [self.value(depth + 1) for _ in range(self.size())]
        if tag == 13:
            result = {}
            for _ in range(self.size()):
                key = self.value(depth + 1)
                if not isinstance(key, str):
                    raise DecodeError("map key is not a string")
                result[key] = self.value(depth + 1)
            return result
        raise DecodeError("unknown type tag %d" % tag)

    def end(self):
        if self.pos != len(self.data):
            raise DecodeError("%d unexpected bytes at the end" % (len(self.data) - self.pos))


def decode(data, mode):
    reader = Reader(data)
    if mode == "value":
        result = reader.value()
    elif mode == "call":
        method = reader.value()
        if not isinstance(method, str):
            raise DecodeError("method name is not a string")
        result = {"method": method, "arguments": reader.value()}
    else:
        marker = reader.unpack("<B")
        if marker == 0:
            result = {"success": reader.value()}
        elif marker == 1:
            code = reader.value()
            message = reader.value()
            if not isinstance(code, str):
                raise DecodeError("error code is not a string")
            if message is not None and not isinstance(message, str):
                raise DecodeError("error message is neither a string nor null")
            result = {"error": {"code": code, "message": message, "details": reader.value()}}
        else:
            raise DecodeError("unknown envelope marker %d" % marker)
    reader.end()
    return result


def main(argv):
    mode = "call"
    args = []
    for arg in argv[1:]:
        if arg in ("--call", "--envelope", "--value"):
            mode = arg[2:]
        else:
            args.append(arg)
    text = " ".join(args) if args else sys.stdin.read()
    try:
        data = bytes.fromhex("".join(text.split()))
        print(json.dumps(decode(data, mode), ensure_ascii=False))
    except (ValueError, DecodeError) as error:
        print("decode error: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
