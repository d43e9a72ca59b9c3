#!/usr/bin/env python3
"""The description readers reach attributes through the recording reader only.

Usage: check_attribute_reads.py <source tree>

Lists each place in the readers of GUI descriptions that looks an attribute up through RapidXml
itself (first_attribute, next_attribute), or converts an attribute's text to a number outside the
number readers: what is read there is not recorded, or recorded without its range, and the
element sweep never tries it at its limits. Exits with 1 when there is any.
"""
import pathlib
import re
import sys

# The readers of descriptions; the MIDI configuration files are read elsewhere.
READERS = ["jucecorvanelib/src", "wrapperlib/src/actions", "wrapperlib/src/GUI", "preampprocessor/src"]
NOT_READERS = ["jucecorvanelib/src/Midi/"]
# The recorder and the number readers, which record what they read with its range.
RECORDING = {"basictools/XmlTools.cpp", "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.cpp",
             "jucecorvanelib/src/widgets/general/WidgetAttributes.cpp"}

LOOKUP = re.compile(r"\b(first_attribute|next_attribute)\s*\(")
CONVERSION = re.compile(r"\b(atoi|atol|atof|strtol|strtoul|strtod|strtof|stoi|stol|stof|stod|ReadDouble|ReadFloat|"
                        r"StringToFloat|StringToDouble|ExpressionEvaluator)\b[^;]*?"
                        r"(->value\(\)|GetAttributeText\(|GetOptionalText\(|GetRequiredAttributeValue\()")


def findings(root):
    for folder in READERS:
        for path in sorted((root / folder).rglob("*")):
            relative = path.relative_to(root).as_posix()
            if path.suffix not in (".cpp", ".h") or relative in RECORDING or \
                    any(relative.startswith(skip) for skip in NOT_READERS):
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            # Statements may span lines: each match is reported at its first line.
            for pattern, what in ((LOOKUP, "looks an attribute up past the recorder"),
                                  (CONVERSION, "reads a number without its range")):
                for match in pattern.finditer(text):
                    line = text.count("\n", 0, match.start()) + 1
                    yield f"{relative}:{line}: {what}: {match.group(0).strip()[:80]}"


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    found = list(findings(pathlib.Path(argv[1])))
    for finding in found:
        print(finding)
    print(f"{len(found)} attribute reads past the recorder")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
