#!/usr/bin/env python3
"""The unity grouping over small sources: which pairs may share a unit, each verdict checked by
compiling the pair as one unit (a pair said to fit must compile, without warnings; the clashes are real ones)."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, '..', 'unity_groups.py')
COMPILER = sys.argv[1] if len(sys.argv) > 1 else 'g++'

PREAMBLE = '#include <string>\nnamespace outer { namespace inner {} }\nnamespace other {}\n'

# (what the case shows, first source, second source, may they share a unit)
CASES = [
    ('one constant name in two anonymous namespaces',
     'namespace outer { namespace { constexpr const char* kUnit = "a"; } int A() { return kUnit[0]; } }',
     'namespace outer { namespace { constexpr const char* kUnit = "b"; } int B() { return kUnit[0]; } }',
     False),
    ('the same helper function in two files',
     'namespace { std::string Name(int) { return "a"; } }\nstd::string A() { return Name(1); }',
     'namespace { std::string Name(int) { return "b"; } }\nstd::string B() { return Name(2); }',
     False),
    ('a namespace-scope static',
     'static int counter = 0;\nint A() { return counter; }',
     'static int counter = 1;\nint B() { return counter; }',
     False),
    ('a class in an anonymous namespace',
     'namespace { class Guard { public: int v = 0; }; }\nint A() { return Guard{}.v; }',
     'namespace { struct Guard { int w = 1; }; }\nint B() { return Guard{}.w; }',
     False),
    ('a template helper',
     'namespace { template <typename T> T Pass(T t) { return t; } }\nint A() { return Pass(1); }',
     'namespace { template <typename T> T Pass(T t) { return t + 1; } }\nint B() { return Pass(1); }',
     False),
    ('an alias to two different namespaces',
     'namespace fs = outer;\nint A() { return 0; }',
     'namespace fs = other;\nint B() { return 0; }',
     False),
    ('a macro defined in both',
     '#define LOCAL_LIMIT 4\nint A() { return LOCAL_LIMIT; }',
     '#define LOCAL_LIMIT 5\nint B() { return LOCAL_LIMIT; }',
     False),
    ('an enumerator of an unscoped enum against a constant',
     'namespace { enum EPosition : int { kStart, kEnd = (1, 2), kLast }; }\nint A() { return kEnd + kLast; }',
     'namespace { constexpr int kLast = 8; }\nint B() { return kLast; }',
     False),
    ('enumerators of a scoped enum, and of an unscoped enum in a class',
     'namespace { enum class EPosition { kStart, kEnd }; struct S { enum { kLast = 1 }; }; }\n'
     'int A() { return static_cast<int>(EPosition::kEnd) + S::kLast; }',
     'namespace { constexpr int kEnd = 8; constexpr int kLast = 9; }\nint B() { return kEnd + kLast; }',
     True),
    ('different names, the same alias to the same namespace, members and locals of the same name',
     'namespace Names = outer::inner;\nnamespace { constexpr int kA = 1; }\n'
     'struct S { static constexpr int kShared = 1; int F(); };\nint S::F() { static int kept = 0; return kept + kA; }',
     'namespace Names = outer::inner;\nnamespace { constexpr int kB = 2; const char* text = "namespace { int kA; }"; }\n'
     '// namespace { int kA; }\nstruct T { static constexpr int kShared = 2; };\nint B() { int kept = kB; return kept + (text != nullptr); }',
     True),
]


def groups_of(paths, *options):
    result = subprocess.run([sys.executable, SCRIPT, *options, *paths], capture_output=True, text=True, check=True)
    return {line.split(' ', 1)[1]: int(line.split(' ', 1)[0]) for line in result.stdout.splitlines()}


class UnityGroups(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix='unity-groups-')

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, text):
        path = os.path.join(self.folder.name, name)
        with open(path, 'w', encoding='utf-8') as source:
            source.write(text + '\n')
        return path

    def compiles_as_one_unit(self, paths):
        unit = self.write('unit.cpp', PREAMBLE + ''.join(f'#include "{path}"\n' for path in paths))
        return subprocess.run([COMPILER, '-std=c++17', '-Werror', '-fsyntax-only', unit], capture_output=True).returncode == 0

    def test_each_verdict_matches_the_compiler(self):
        for description, first, second, may_share in CASES:
            with self.subTest(description):
                paths = [self.write('a.cpp', first), self.write('b.cpp', second)]
                groups = groups_of(paths)
                self.assertEqual(groups[paths[0]] == groups[paths[1]], may_share)
                self.assertEqual(self.compiles_as_one_unit(paths), may_share)

    def test_groups_hold_at_most_the_batch_and_every_source_once(self):
        paths = [self.write(f's{index}.cpp', f'namespace {{ int kValue{index} = {index}; }}') for index in range(7)]
        groups = groups_of(paths, '--batch', '3')
        self.assertEqual(sorted(groups), sorted(paths))
        sizes = [list(groups.values()).count(group) for group in set(groups.values())]
        self.assertEqual(sorted(sizes), [1, 3, 3])

    def test_a_source_with_an_unguarded_include_is_left_alone(self):
        paths = [self.write('a.cpp', '#include <impl/unguarded.ipp>\nint A() { return 0; }'),
                 self.write('b.cpp', 'int B() { return 0; }')]
        self.assertEqual(list(groups_of(paths, '--alone', 'impl/')), [paths[1]])


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1])
