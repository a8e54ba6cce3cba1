"""Runs every zigpy import line of the generated quirks against the installed zigpy.

Exit 77 (skipped) when zigpy is not installed. The Green Power profile module
only exists in newer zigpy releases; its line is checked only where it exists.
"""
import glob
import importlib.util
import sys

if importlib.util.find_spec("zigpy") is None:
    print("zigpy not installed")
    sys.exit(77)

has_zgp = importlib.util.find_spec("zigpy.profiles.zgp") is not None
lines = set()
for path in sys.argv[1:]:
    for name in glob.glob(path):
        with open(name, encoding="utf-8") as f:
            lines.update(l.strip() for l in f if l.startswith("from zigpy") or l.startswith("import zigpy"))
checked = 0
for line in sorted(lines):
    if line == "from zigpy.profiles import zgp" and not has_zgp:
        continue
    exec(line, {})
    checked += 1
print(f"{checked} import lines load")
sys.exit(0 if checked else 1)
