#!/usr/bin/env python3
"""Writes the assembly of lazy-binding stubs for shared libraries a module calls only now and then.

Each function of the libraries that the given archives or objects call gets a stub of the same name.
A stub jumps through its slot; an empty slot goes to the binder (platform/LazyLibraries.cpp),
which loads the library by its soname at the first call of any of its functions and fills the
slot. The module then links none of these libraries, and loading it loads none of them.

  make_lazy_stubs.py --output STUBS.S --library LIB.so... --referenced-by ARCHIVE_OR_OBJECT...
"""

import argparse
import subprocess
import sys


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def soname_of(library):
    for line in run("readelf", "-d", "-W", library).splitlines():
        if "(SONAME)" in line:
            return line[line.index("[") + 1:line.rindex("]")]
    sys.exit(f"{library} has no soname")


def exports_of(library):
    """The library's functions and data objects, by their default version's name."""
    functions, objects = set(), set()
    for line in run("readelf", "--dyn-syms", "-W", library).splitlines():
        fields = line.split()
        if len(fields) < 8 or not fields[0].endswith(":") or fields[6] == "UND":
            continue
        kind, binding, name = fields[3], fields[4], fields[7]
        if binding not in ("GLOBAL", "WEAK"):
            continue
        if "@@" in name:
            name = name.split("@@")[0]
        elif "@" in name:
            continue  # an older version: new references never bind to it
        if kind in ("FUNC", "IFUNC"):
            functions.add(name)
        elif kind in ("OBJECT", "TLS"):
            objects.add(name)
    return functions, objects


def undefined_in(archives):
    names = set()
    for line in run("nm", "--undefined-only", "--format=posix", *archives).splitlines():
        fields = line.split()
        if len(fields) >= 2 and fields[1] in ("U", "w"):
            names.add(fields[0])
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", required=True)
    parser.add_argument("--library", nargs="+", required=True)
    parser.add_argument("--referenced-by", nargs="+", required=True)
    arguments = parser.parse_args()

    wanted = undefined_in(arguments.referenced_by)
    sonames = []
    symbols = []  # (name, library index)
    owner = {}
    for index, library in enumerate(arguments.library):
        sonames.append(soname_of(library))
        functions, objects = exports_of(library)
        data = sorted(wanted & objects)
        if data:
            sys.exit(f"{sonames[-1]}: data cannot be bound lazily: {', '.join(data)}")
        for name in sorted(wanted & functions):
            if name in owner:
                sys.exit(f"{name} is in both {sonames[owner[name]]} and {sonames[-1]}")
            owner[name] = index
            symbols.append((name, index))
    if not symbols:
        sys.exit("the archives call no function of these libraries")

    strings = bytearray()

    def add_string(text):
        offset = len(strings)
        strings.extend(text.encode() + b"\0")
        return offset

    library_offsets = [add_string(name) for name in sonames]
    symbol_offsets = [add_string(name) for name, _ in symbols]

    out = ["/* Written by tools/lazy-libraries/make_lazy_stubs.py for " + ", ".join(sonames) + ". */",
           '    .section .note.GNU-stack,"",@progbits',
           "    .text",
           "    .p2align 4",
           # The first call of a function: keep the caller's argument registers (integers,
           # vectors, and %rax, which holds a variadic call's vector count) around the binder,
           # then go on to the bound function with the caller's stack as it was.
           "tolva_lazy_first_call:",
           "    pushq %rbp",
           "    movq %rsp, %rbp",
           "    pushq %rdi", "    pushq %rsi", "    pushq %rdx", "    pushq %rcx",
           "    pushq %r8", "    pushq %r9", "    pushq %rax", "    pushq %r10",
           "    subq $128, %rsp"]
    out += [f"    movdqu %xmm{i}, {16 * i}(%rsp)" for i in range(8)]
    out += ["    movl %r11d, %edi",
            "    call tolva_lazy_bind",
            "    movq %rax, %r11"]
    out += [f"    movdqu {16 * i}(%rsp), %xmm{i}" for i in range(8)]
    out += ["    addq $128, %rsp",
            "    popq %r10", "    popq %rax", "    popq %r9", "    popq %r8",
            "    popq %rcx", "    popq %rdx", "    popq %rsi", "    popq %rdi",
            "    popq %rbp",
            "    jmpq *%r11",
            "    .size tolva_lazy_first_call, .-tolva_lazy_first_call",
            "    .hidden tolva_lazy_bind",
            # What the binder gives a function it cannot find: nothing done, and zero in every
            # return register, so a pointer, a number or a status all read as a failure.
            "    .globl tolva_lazy_nothing",
            "    .hidden tolva_lazy_nothing",
            "    .type tolva_lazy_nothing, @function",
            "    .p2align 4",
            "tolva_lazy_nothing:",
            "    xorl %eax, %eax",
            "    xorl %edx, %edx",
            "    pxor %xmm0, %xmm0",
            "    pxor %xmm1, %xmm1",
            "    ret",
            "    .size tolva_lazy_nothing, .-tolva_lazy_nothing"]
    for index, (name, _) in enumerate(symbols):
        out += [f"    .globl {name}",
                f"    .hidden {name}",
                f"    .type {name}, @function",
                "    .p2align 4",
                f"{name}:",
                f"    movq tolva_lazy_slots+{8 * index}(%rip), %r11",
                "    testq %r11, %r11",
                "    jz 1f",
                "    jmpq *%r11",
                f"1:  movl ${index}, %r11d",
                "    jmp tolva_lazy_first_call",
                f"    .size {name}, .-{name}"]

    def table(label, directive, values, align):
        lines = [f"    .globl {label}", f"    .hidden {label}", f"    .p2align {align}", f"{label}:"]
        for start in range(0, len(values), 16):
            lines.append(f"    {directive} " + ", ".join(str(v) for v in values[start:start + 16]))
        return lines

    def zeros(label, size, align):
        return [f"    .globl {label}", f"    .hidden {label}", f"    .p2align {align}", f"{label}:",
                f"    .zero {size}"]

    out += ["    .bss"]
    out += zeros("tolva_lazy_slots", 8 * len(symbols), 3)
    out += zeros("tolva_lazy_handles", 8 * len(sonames), 3)
    out += zeros("tolva_lazy_missing", len(sonames), 0)
    out += ["    .section .rodata"]
    out += table("tolva_lazy_symbol_count", ".long", [len(symbols)], 2)
    out += table("tolva_lazy_library_count", ".long", [len(sonames)], 2)
    out += table("tolva_lazy_library_names", ".long", library_offsets, 2)
    out += table("tolva_lazy_symbol_names", ".long", symbol_offsets, 2)
    out += table("tolva_lazy_symbol_libraries", ".short", [library for _, library in symbols], 1)
    out += table("tolva_lazy_strings", ".byte", list(strings), 0)

    with open(arguments.output, "w") as file:
        file.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
