"""The layout audits the host writes beside each autopilot screenshot, checked against the
faults known to be open in screens another piece of work is fixing.

A known fault names the screen, the rule, a part of the item's description and the issue that
fixes it. A violation that no known fault covers fails the check; so does a known fault that no
run at every size shows any more (it was fixed: take it out of the list). The known faults seen and the
exceptions of the bank's fixed colours are reported, never dropped silently.
"""

import collections
import json

# (screen, rule, item, issue, what is wrong)
KNOWN_FAULTS = [
    # Step three (issue 31).
    ("EKycStepThree", "tap-size", "stepThreeConditionsLink", 31,
     "the general conditions link takes taps on 32 points of height"),
    ("EKycStepThreeFrontCamera", "contrast", "stepThreeFrontErrorText", 31,
     "the red message on its pale red box is 4.34:1"),
    ("EKycStepThreeBackCamera", "contrast", "stepThreeBackErrorText", 31,
     "the red message on its pale red box is 4.34:1"),
    # Step four and the finish (issue 32).
    ("EKycStepFourPointOne", "tap-size", "stepFourOneUsePermanent", 32,
     "the check box row is 40 high"),
    ("EKycStepFourPointOne", "text-cut", "ekycDropDownBox", 32,
     "the purpose chooser elides \"Các mục đích khác phục vụ đời sống\" at 320 wide"),
    ("EKycStepFourPointTwo", "tap-size", "stepFourTwoBack", 32,
     "the header's back arrow takes taps on 40×40"),
    ("EKycStepFourPointTwo", "tap-size", "stepFourTwoDetails", 32,
     "the card details button takes taps on 70×32"),
    ("EKycStepFourPointTwo", "text-cut", "stepFourTwoEmail", 32,
     "the e-mail field's hint is elided at 320 and 360 wide"),
    ("EKycStepFourConfirm", "tap-size", "stepFourConfirm_", 32,
     "the four document links take taps on 28 points of height"),
    ("EKycStepFourConfirm", "overlap", "stepFourConfirm_", 32,
     "the document links' touch areas overlap where the text wraps"),
    ("EKycSuccess", "tap-size", "success_tutorial", 32,
     "the tutorial link takes taps on 28 points of height"),
]


class Audits:
    def __init__(self):
        self.violations = []  # (where, screen line, finding)
        self.exceptions = collections.Counter()
        self.shots = 0

    def add(self, where, line, path):
        """Reads the audit of one screenshot; `line` is the host's screen line."""
        with open(path) as f:
            audit = json.load(f)
        if audit["picture"] != line["file"] or audit["screen"] != line["name"]:
            raise SystemExit("%s: the audit %s is of %s, %s" % (where, path, audit["screen"],
                                                                audit["picture"]))
        self.shots += 1
        for finding in audit["violations"]:
            self.violations.append((where, line, finding))
        for finding in audit["designExceptions"]:
            self.exceptions[(finding["rule"], finding["design"])] += 1

    @staticmethod
    def known(line, finding):
        for screen, rule, item, issue, _ in KNOWN_FAULTS:
            if line["name"] == screen and finding["rule"] == rule and item in finding["item"]:
                return (screen, rule, item, issue)
        return None

    def report(self):
        seen = collections.Counter()
        for _, line, finding in self.violations:
            fault = self.known(line, finding)
            if fault:
                seen[fault] += 1
        lines = ["layout audit: %d screenshots" % self.shots]
        for screen, rule, item, issue, what in KNOWN_FAULTS:
            lines.append("  known (issue %d) %s %s %s: %s, seen %d times"
                         % (issue, screen, rule, item, what, seen[(screen, rule, item, issue)]))
        for (rule, design), count in sorted(self.exceptions.items()):
            lines.append("  the bank's colour (%s) %s: %d times" % (design, rule, count))
        return "\n".join(lines)

    def check(self, every_size=True):
        unknown = ["%s, %s (%s): %s %s: %s %s" % (where, line["file"], line["name"], finding["rule"],
                                                  finding["item"], finding["detail"], finding["box"])
                   for where, line, finding in self.violations if not self.known(line, finding)]
        if unknown:
            raise SystemExit("layout faults:\n  " + "\n  ".join(sorted(unknown)))
        seen = {self.known(line, finding) for _, line, finding in self.violations}
        fixed = [fault for fault in KNOWN_FAULTS if tuple(fault[:4]) not in seen]
        if fixed and every_size:
            raise SystemExit("known layout faults no longer seen (take them out of the list): %s"
                             % fixed)
