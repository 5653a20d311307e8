"""Finds the secrets and the personal data a run handled and looks for them in what was logged.

The secrets are those that crossed the wire: the access token (the "jwt" of an answer and the
bearer of a request), the one-time codes (the outbox's and the confirmations' "otp"), the card's
security answer and a debit card number. A JSON text inside a string (the finish result's "data")
is read too. A secret is found in a log only as a whole word, so a code's six digits inside a
longer number do not count.
"""

import json
import re

SECRET_KEYS = ("jwt", "otp", "answerQuestion", "debitCardNumber")
# The customer's personal data the backend sends and receives: identity number, names, date of
# birth, street-level addresses. Not the card's delivery address of the result: for a card
# fetched at a branch it is the branch's public address, logged as the branch's.
PERSONAL_KEYS = ("pid", "fullName", "name", "nameInCard", "dob", "address", "currentAddress",
                 "residentialAddress", "residentialStreet", "receiveAtHomeDetail")
# Shorter values (an empty field, a placeholder) say nothing about a leak.
SHORTEST = 4


def _walk(value, keys, found):
    if isinstance(value, dict):
        for key, inner in value.items():
            if key in keys and isinstance(inner, str) and len(inner) >= SHORTEST:
                found.add(inner)
            _walk(inner, keys, found)
    elif isinstance(value, list):
        for inner in value:
            _walk(inner, keys, found)
    elif isinstance(value, str) and value[:1] in ("{", "["):
        try:
            _walk(json.loads(value), keys, found)
        except ValueError:
            pass


def secrets_of(recorded, keys=SECRET_KEYS):
    """The secrets in the recording proxy's requests and answers: the values of `keys` and the
    bearer tokens."""
    found = set()
    for request in recorded:
        for name, value in request["headers"]:
            if name.lower() == "authorization" and value.startswith("Bearer ") and len(value) > 7 + SHORTEST:
                found.add(value[7:])
        for body in (request["body"], request.get("answer", b"")):
            try:
                _walk(json.loads(body), keys, found)
            except ValueError:
                continue
    return found


def leaks(text, secrets):
    """The log lines holding a secret, each with the secret's first characters only."""
    out = []
    for secret in secrets:
        word = re.compile(r"(?<![0-9A-Za-z_\-])" + re.escape(secret) + r"(?![0-9A-Za-z_\-])")
        for line in text.splitlines():
            if word.search(line):
                out.append("%s…: %s" % (secret[:3], word.sub(secret[:3] + "…", line)[:300]))
    return out


# A logged request target with its query (the outbox's phone, the contract's token).
_QUERY = re.compile(r"/[^\s\"']*\?[^\s\"']*=")


def query_strings(text):
    """The log lines holding a request target with a query string."""
    return [line[:300] for line in text.splitlines() if _QUERY.search(line)]
