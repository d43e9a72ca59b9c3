#!/usr/bin/env python3
"""Fails when a source file includes a header of an area its own area may not reach.

usage: check_layering.py <source root> [<layers file>]
Reads every `#include "<path>"` of the .h/.cpp files below the areas listed in the layers file
(default: layers.txt beside this script) and prints each forbidden edge as
`<file>:<line>: <from area> -> <to area> (<included path>)`. The allowed edges themselves must
go one way: a layers file in which two areas allow each other, or several allow one another in a
circle, is refused. So that the folders show the stack, an area is declared by folders (paths
ending in /), never by a file-name prefix; a folder inside another area's folder belongs to an
area below that one, never to one that may include it; and the areas are listed bottom up, each
after the areas it may include.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.inl')
# Folders that hold no product code, at any depth.
SKIPPED_FOLDERS = {'tests', 'test', 'bench', 'fuzz', 'tools', 'build', '.git'}


class LayersError(Exception):
    pass


def read_layers(path):
    prefixes = []  # (prefix, area)
    allowed = {}
    declared_at = {}
    faults = []
    with open(path, encoding='utf-8') as layers:
        for number, raw in enumerate(layers, 1):
            words = raw.split('#', 1)[0].split()
            if not words:
                continue
            if words[0] == 'area' and len(words) >= 3:
                allowed.setdefault(words[1], set())
                declared_at.setdefault(words[1], number)
                prefixes.extend((prefix, words[1]) for prefix in words[2:])
                faults.extend(f'{path}:{number}: area {words[1]} is a file-name prefix ({prefix}); '
                              'an area is made of folders, each ending in /'
                              for prefix in words[2:] if not prefix.endswith('/'))
            elif words[0] == 'allow' and len(words) >= 4 and words[2] == '->':
                if words[1] not in allowed:
                    raise LayersError(f'{path}:{number}: unknown area {words[1]}')
                for target in words[3:]:
                    if target not in allowed:
                        raise LayersError(f'{path}:{number}: unknown area {target}')
                allowed[words[1]].update(words[3:])
            else:
                raise LayersError(f'{path}:{number}: cannot read "{raw.strip()}"')
    prefixes.sort(key=lambda item: len(item[0]), reverse=True)
    cycle = find_cycle(allowed)
    if cycle:
        kind = 'a two-way pair' if len(cycle) == 3 else 'a cycle'
        raise LayersError(f'{path}: {kind} of areas: {" -> ".join(cycle)}; edges must go one way')
    reach = close_over(allowed)
    faults.extend(f'{path}:{declared_at[area]}: area {area} is declared before {target}, which it may '
                  'include; list the areas bottom up'
                  for area in sorted(allowed, key=declared_at.get) for target in sorted(allowed[area])
                  if declared_at[target] > declared_at[area])
    faults.extend(f'{path}:{declared_at[inner_area]}: area {inner_area} ({inner}) lies inside {outer_area} '
                  f'({outer}), which it may include; a folder inside an area\'s folder is an area below it'
                  for inner, inner_area in sorted(prefixes, key=lambda item: declared_at[item[1]])
                  for outer, outer_area in prefixes
                  if inner_area != outer_area and inner.startswith(outer) and outer_area in reach[inner_area])
    if faults:
        raise LayersError('\n'.join(faults))
    return prefixes, reach


def find_cycle(allowed):
    """The first cycle of the allow edges as a path that ends where it starts, or None."""
    done = set()
    for start in sorted(allowed):
        if start in done:
            continue
        path = [start]
        on_path = {start}
        pending = [iter(sorted(allowed[start]))]
        while pending:
            target = next(pending[-1], None)
            if target is None:
                pending.pop()
                done.add(path[-1])
                on_path.discard(path.pop())
            elif target in on_path:
                return path[path.index(target):] + [target]
            elif target not in done:
                path.append(target)
                on_path.add(target)
                pending.append(iter(sorted(allowed[target])))
    return None


def close_over(allowed):
    """Each area reaches itself, what it is allowed, and what those reach in turn."""
    reach = {}
    for area in allowed:
        seen = {area}
        todo = [area]
        while todo:
            for target in allowed[todo.pop()]:
                if target not in seen:
                    seen.add(target)
                    todo.append(target)
        reach[area] = seen
    return reach


def area_of(path, prefixes):
    for prefix, area in prefixes:
        if path.startswith(prefix):
            return area
    return None


def forbidden_edges(root, prefixes, reach):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if d not in SKIPPED_FOLDERS)
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            full = os.path.join(folder, name)
            relative = os.path.relpath(full, root).replace(os.sep, '/')
            source_area = area_of(relative, prefixes)
            if source_area is None:
                continue
            with open(full, encoding='utf-8', errors='replace') as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target_area = area_of(match.group(1), prefixes)
                    if target_area is not None and target_area not in reach[source_area]:
                        yield f'{relative}:{number}: {source_area} -> {target_area} ({match.group(1)})'


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    layers = argv[2] if len(argv) == 3 else os.path.join(os.path.dirname(os.path.abspath(__file__)), 'layers.txt')
    try:
        prefixes, reach = read_layers(layers)
    except (OSError, LayersError) as error:
        for line in str(error).splitlines():
            print(f'layering: {line}', file=sys.stderr)
        return 2
    edges = list(forbidden_edges(argv[1], prefixes, reach))
    for edge in edges:
        print(edge)
    if edges:
        print(f'layering: {len(edges)} forbidden include(s); see {layers}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
