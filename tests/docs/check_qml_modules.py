"""The guide's table of QML modules is the set of modules the package's QML files import.

Reads every import of the QML files under ekyc/ (the module's own EKyc.* modules aside) and the
rows between the guide's qml-modules markers; prints the table the guide should hold when they
differ.

    check_qml_modules.py SOURCE_DIR
"""

import os
import re
import sys

IMPORT = re.compile(r"^\s*import\s+([A-Za-z][A-Za-z0-9_.]*)", re.MULTILINE)
ROW = re.compile(r"^\|\s*([A-Za-z][A-Za-z0-9_.]*)\s*\|\s*([a-z0-9.+-]+)\s*\|\s*$")


def imported(source):
    modules = set()
    for folder, _, names in os.walk(os.path.join(source, "ekyc")):
        for name in names:
            if name.endswith(".qml"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    modules.update(IMPORT.findall(f.read()))
    return {m for m in modules if m != "EKyc" and not m.startswith("EKyc.")}


def listed(guide):
    with open(guide, encoding="utf-8") as f:
        text = f.read()
    start = text.find("<!-- qml-modules")
    end = text.find("<!-- /qml-modules -->")
    if start < 0 or end < start:
        raise SystemExit("%s: no qml-modules block" % guide)
    rows = {}
    for line in text[start:end].splitlines():
        match = ROW.match(line)
        if match and match.group(1) != "QML":
            rows[match.group(1)] = match.group(2)
    return rows


def main(source):
    guide = os.path.join(source, "docs", "INTEGRATING.md")
    modules = imported(source)
    rows = listed(guide)
    if set(rows) != modules:
        missing = sorted(modules - set(rows))
        extra = sorted(set(rows) - modules)
        raise SystemExit("the guide's QML modules differ from the imports: missing %s, not imported %s"
                         % (missing, extra))
    print("check_qml_modules: ok (%d modules)" % len(modules))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    main(sys.argv[1])
