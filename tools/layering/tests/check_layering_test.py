#!/usr/bin/env python3
"""The layering check over a small fixture tree: clean, then with forbidden includes added."""
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, '..', 'check_layering.py')
FIXTURE = os.path.join(HERE, 'fixture')
# A runaway script fails its case within these instead of taking the machine's memory and time.
TIME_LIMIT_S = 20
MEMORY_LIMIT_BYTES = 256 << 20


def limit_memory():
    resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT_BYTES, MEMORY_LIMIT_BYTES))


class LayeringCheck(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix='layering-')
        self.tree = os.path.join(self.root, 'tree')
        shutil.copytree(FIXTURE, self.tree)

    def tearDown(self):
        shutil.rmtree(self.root)

    def run_script(self):
        return subprocess.run([sys.executable, SCRIPT, self.tree, os.path.join(self.tree, 'layers.txt')],
                              capture_output=True, text=True, timeout=TIME_LIMIT_S, preexec_fn=limit_memory)

    def run_check(self):
        result = self.run_script()
        return result.returncode, result.stdout.splitlines()

    def add_line(self, relative, line):
        with open(os.path.join(self.tree, relative), 'a', encoding='utf-8') as source:
            source.write(line + '\n')

    def test_allowed_and_transitive_edges_pass(self):
        self.assertEqual(self.run_check(), (0, []))

    def test_forbidden_includes_are_reported_with_place_and_edge(self):
        cases = [
            # an upward edge
            ('base/Base.h', '#include "gui/View.h"', 'base/Base.h:2: base -> gui (gui/View.h)'),
            # the longest prefix decides: the interface may not reach the implementation
            ('model/iface/Api.h', '#include "model/Model.h"', 'model/iface/Api.h:3: model_iface -> model (model/Model.h)'),
            # an edge is not symmetric
            ('model/Model.cpp', '#  include "gui/View.h"', 'model/Model.cpp:5: model -> gui (gui/View.h)'),
        ]
        for relative, line, expected in cases:
            with self.subTest(relative=relative):
                shutil.rmtree(self.tree)
                shutil.copytree(FIXTURE, self.tree)
                self.add_line(relative, line)
                self.assertEqual(self.run_check(), (1, [expected]))

    def test_edges_that_run_back_are_refused_with_the_areas_named(self):
        cases = [
            # the interface allowed back to its implementation, which allows it
            ('allow model_iface -> model', 'a two-way pair of areas: model_iface -> model -> model_iface'),
            # the lowest area allowed up to the top: base -> gui -> model_iface -> base
            ('allow base -> gui', 'a cycle of areas: base -> gui -> model_iface -> base'),
            ('allow gui -> gui', 'a cycle of areas: gui -> gui'),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                shutil.rmtree(self.tree)
                shutil.copytree(FIXTURE, self.tree)
                self.add_line('layers.txt', line)
                result = self.run_script()
                self.assertEqual(result.returncode, 2)
                self.assertIn(expected, result.stderr)

    def test_areas_that_hide_the_stack_are_refused(self):
        cases = [
            # an area made of a file-name prefix inside another area's folder
            (['area views gui/View'], [], 'area views is a file-name prefix (gui/View)'),
            # a folder inside the folder of an area it may include, directly or through others
            (['area widgets gui/widgets/', 'allow widgets -> gui'], [],
             'area widgets (gui/widgets/) lies inside gui (gui/), which it may include'),
            (['area base_gui base/gui/', 'allow base_gui -> model_iface'], [],
             'area base_gui (base/gui/) lies inside base (base/), which it may include'),
            # an area listed before one it may include
            (['allow early -> gui'], ['area early early/'],
             'area early is declared before gui, which it may include; list the areas bottom up'),
        ]
        for appended, prepended, expected in cases:
            with self.subTest(expected=expected):
                layers = os.path.join(self.tree, 'layers.txt')
                with open(os.path.join(FIXTURE, 'layers.txt'), encoding='utf-8') as fixture:
                    table = fixture.read()
                with open(layers, 'w', encoding='utf-8') as edited:
                    edited.write(''.join(line + '\n' for line in prepended) + table
                                 + ''.join(line + '\n' for line in appended))
                result = self.run_script()
                self.assertEqual(result.returncode, 2)
                self.assertIn(expected, result.stderr)

    def test_unknown_area_in_the_table_is_an_error(self):
        self.add_line('layers.txt', 'allow gui -> nowhere')
        code, _ = self.run_check()
        self.assertEqual(code, 2)


if __name__ == '__main__':
    unittest.main()
