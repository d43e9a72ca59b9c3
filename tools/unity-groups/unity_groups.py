#!/usr/bin/env python3
"""Groups a library's sources into translation units that compile together.

Sources compiled several to a unit build in about half the time, but a unit shares one anonymous
namespace and one preprocessor state: two sources that both define a file-local name (an anonymous
namespace member, a namespace-scope static, a namespace alias, a macro) cannot share one. This reads
those names from each source and packs the sources greedily into groups of at most --batch members
with no name in common. A source that includes a header without an include guard of its own (named
by --alone) is compiled alone.

Prints one "<group> <source>" line per grouped source; a source left out is compiled alone.
"""
import argparse
import re
import sys

TOKEN = re.compile(r"[A-Za-z_]\w*|::|\S")


def code_of(text):
    """The text without comments, string and character literals; preprocessor lines apart."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        elif c == "R" and text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                i = n if end < 0 else end + len(m.group(1)) + 2
                out.append('""')
            else:
                out.append(c)
                i += 1
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            out.append('""')
        else:
            out.append(c)
            i += 1
    return "".join(out)


def declared_name(tokens):
    """The name a namespace-scope declaration or definition introduces, or None."""
    while tokens and tokens[0] == "template":
        depth, k = 0, 1
        while k < len(tokens):
            if tokens[k] == "<":
                depth += 1
            elif tokens[k] == ">":
                depth -= 1
                if depth == 0:
                    break
            k += 1
        tokens = tokens[k + 1:]
    if not tokens:
        return None
    if tokens[0] in ("class", "struct", "union", "enum"):
        rest = [t for t in tokens[1:] if t not in ("class", "struct", "final", "alignas")]
        return rest[0] if rest and re.match(r"[A-Za-z_]\w*$", rest[0]) else None
    if tokens[0] in ("using", "namespace") and len(tokens) > 2 and tokens[2] == "=":
        # An alias may be declared again for the same target: the target is part of its name.
        return tokens[1] + "=" + "".join(tokens[3:])
    if "operator" in tokens:
        return None
    depth = 0
    previous = None
    for token in tokens:
        if token in "([{=;" and depth == 0:
            return previous
        if token == "<":
            depth += 1
        elif token == ">":
            depth = max(0, depth - 1)
        elif depth == 0 and re.match(r"[A-Za-z_]\w*$", token):
            previous = token
    return previous


def local_names(text):
    """The file-local names of a source: what another source of its unit could meet."""
    names = set()
    for line in text.splitlines():
        m = re.match(r"\s*#\s*define\s+([A-Za-z_]\w*)", line)
        if m:
            names.add("#" + m.group(1))
    code = "\n".join(line for line in code_of(text).splitlines() if not line.lstrip().startswith("#"))
    scopes = []  # "anon", "named", "enum" (an unscoped one's enumerators) or "other" for each open brace
    statement = []
    # In the enumerator list of an unscoped enum of an anonymous namespace: the depth of brackets in
    # its initialisers, and whether the next name is an enumerator's.
    enum_depth, enumerator_next = 0, False
    for token in TOKEN.findall(code):
        if scopes and scopes[-1] == "enum":
            if token in "([{":
                enum_depth += 1
            elif token in ")]" or (token == "}" and enum_depth > 0):
                enum_depth -= 1
            elif token == "}":
                scopes.pop()
            elif token == "," and enum_depth == 0:
                enumerator_next = True
            elif enumerator_next and re.match(r"[A-Za-z_]\w*$", token):
                names.add(token)
                enumerator_next = False
            continue
        at_namespace_scope = all(s in ("anon", "named") for s in scopes)
        if token == "{":
            if statement[:1] == ["namespace"] and len(statement) == 1:
                scopes.append("anon")
            elif statement[:1] == ["namespace"] or statement[:2] == ["extern", '""']:
                scopes.append("named")
            else:
                local = at_namespace_scope and ("anon" in scopes or "static" in statement[:3])
                if local:
                    name = declared_name(statement)
                    if name:
                        names.add(name)
                # Enumerators of an unscoped enum are names of the enclosing namespace.
                if local and statement[:1] == ["enum"] and statement[1:2] not in (["class"], ["struct"]):
                    scopes.append("enum")
                    enum_depth, enumerator_next = 0, True
                else:
                    scopes.append("other")
            statement = []
        elif token == "}":
            if scopes:
                scopes.pop()
            statement = []
        elif token == ";":
            if at_namespace_scope and statement:
                if "anon" in scopes or "static" in statement[:3] or statement[:1] == ["namespace"]:
                    name = declared_name(statement)
                    if name:
                        names.add(name)
            statement = []
        else:
            statement.append(token)
    return names


def clash(taken, names):
    """Whether two sets of file-local names cannot share a unit: a name in both, or one name for two
    alias targets (the same alias for the same target may be declared twice)."""
    if taken & names:
        return not all("=" in name for name in taken & names) or bool(
            {n.split("=")[0] for n in taken - names} & {n.split("=")[0] for n in names - taken})
    return bool({n.split("=")[0] for n in taken} & {n.split("=")[0] for n in names})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--batch", type=int, default=8)
    parser.add_argument("--alone", action="append", default=[], help="an include that keeps a source alone")
    parser.add_argument("sources", nargs="*")
    args = parser.parse_args()
    groups = []  # [set of names, member count]
    for source in args.sources:
        if not source.endswith((".cpp", ".cc", ".cxx")):
            continue
        with open(source, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if any(re.search(r'#\s*include\s*[<"]' + re.escape(header), text) for header in args.alone):
            continue
        names = local_names(text)
        for index, (taken, count) in enumerate(groups):
            if count < args.batch and not clash(taken, names):
                taken |= names
                groups[index][1] += 1
                break
        else:
            index = len(groups)
            groups.append([set(names), 1])
        print(f"{index} {source}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
