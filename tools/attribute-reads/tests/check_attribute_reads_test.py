#!/usr/bin/env python3
"""The attribute read check over fixture trees: what it finds, and what it lets pass."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parent.parent / "check_attribute_reads.py"


def check(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        run = subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True, text=True)
        return run.returncode, run.stdout


class CheckAttributeReads(unittest.TestCase):
    def test_reads_past_the_recorder_are_found_with_their_place(self):
        cases = {
            "a lookup": "auto* a = inNode->first_attribute(\"w\");\n",
            "a lookup of the next": "\n\nwhile (a) a = a->next_attribute(\"w\", 0, true);\n",
            "a number of a text": "int n = std::atoi(xml_tools::GetAttributeText(a).c_str());\n",
            "a number over two lines": "float f = numbertext::ReadFloat(\n    a->value());\n",
            "an expression": "ExpressionEvaluator evaluator(GetAttributeText(a));\n",
        }
        for what, text in cases.items():
            with self.subTest(what):
                status, out = check({"jucecorvanelib/src/widgets/general/Reader.cpp": text})
                self.assertEqual(status, 1, out)
                line = len(text) - len(text.lstrip("\n")) + 1
                self.assertIn(f"jucecorvanelib/src/widgets/general/Reader.cpp:{line}:", out)

    def test_the_recording_readers_and_other_files_pass(self):
        status, out = check({
            "jucecorvanelib/src/widgets/general/Reader.cpp":
                "auto* a = xml_tools::FindAttribute(inNode, \"w\");\nint n = xml_tools::LeadingInt(a);\n"
                "int k = std::atoi(label.c_str());\n",
            "basictools/XmlTools.cpp": "return inNode->first_attribute(name);\n",
            "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.cpp": "ExpressionEvaluator e(GetAttributeText(a));\n",
            "jucecorvanelib/src/Midi/MidiConfigFiles.cpp": "auto* a = node->first_attribute(\"cc\");\n",
            "wrapperlib/src/Params/Preferences.cpp": "auto* a = node->first_attribute(\"x\");\n",
            "jucecorvanelib/src/widgets/general/Notes.txt": "first_attribute(\n",
        })
        self.assertEqual(status, 0, out)
        self.assertIn("0 attribute reads past the recorder", out)


if __name__ == "__main__":
    unittest.main()
