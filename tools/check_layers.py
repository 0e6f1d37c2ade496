#!/usr/bin/env python3
"""The folders of src/ form layers; an include may only point to its own folder or to a
lower one. Prints every include that points up or sideways, every folder the order does
not know, every core file that includes Qt, and every file outside sys/simd.h and the files
behind it that uses the processor's SIMD extensions; exits 1 when there is any.

usage: check_layers.py [SRC_DIR]      (default: the src/ beside this script's folder)
       check_layers.py --self-test    (the check itself fails on an upward include)
"""
import os
import re
import sys
import tempfile

# Lowest first; folders on one line share a layer and may not include each other.
LAYERS = [
    ["sys"],
    ["record"],
    ["settings"],
    ["cardtext", "checks"],
    ["display"],
    ["forms", "printing"],
    ["shell"],
    ["resources"],
    ["framework"],
    ["ui"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
# Only the window's folders see the toolkit.
QT_FOLDERS = {"framework", "ui"}
# The SIMD blocks stand behind sys/simd.h alone, each with its plain twin: no other file
# names an intrinsic, its header, its types or the macros of the processor's extensions.
SIMD_FILES = {"sys/simd.h", "sys/simd_sse2.h", "sys/simd.cpp"}
SIMD_USE = re.compile(r'\w*intrin\.h|\b__(SSE|AVX)\w*|\b_mm\d*_\w+|\b__m(64|128|256|512)\w*'
                      r'|\btarget\s*\(\s*"')
# main.cpp sits in src/ itself, above every layer.
TOP_FILES = {"main.cpp"}

INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def check(src):
    problems = []
    for entry in sorted(os.listdir(src)):
        path = os.path.join(src, entry)
        if os.path.isdir(path):
            if entry not in RANK:
                problems.append(f"{entry}/: a folder the layer order does not name")
        elif entry.endswith(SOURCE_SUFFIXES) and entry not in TOP_FILES:
            problems.append(f"{entry}: a source file outside the layer folders")
    for dirpath, dirnames, files in os.walk(src):
        dirnames.sort()
        rel = os.path.relpath(dirpath, src)
        top = rel.split(os.sep)[0]
        if top not in RANK:
            continue
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            file_path = os.path.join(dirpath, name)
            shown = os.path.join(rel, name)
            simd_allowed = shown.replace(os.sep, "/") in SIMD_FILES
            with open(file_path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    use = None if simd_allowed else SIMD_USE.search(line)
                    if use:
                        problems.append(f"{shown}:{number}: SIMD outside sys/simd.h: {use.group(0)}")
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    quote, target = m.groups()
                    if quote == "<":
                        if re.match(r"Q[A-Za-z]", target) and top not in QT_FOLDERS:
                            problems.append(f"{shown}:{number}: {top} includes Qt <{target}>")
                        continue
                    to = target.split("/")[0] if "/" in target else top
                    if to not in RANK or to == top:
                        continue
                    if RANK[to] > RANK[top]:
                        problems.append(f"{shown}:{number}: {top} -> {to} (upward): {target}")
                    elif RANK[to] == RANK[top]:
                        problems.append(f"{shown}:{number}: {top} -> {to} (sideways): {target}")
    return problems


def self_test():
    """The check passes a tree in order and fails on an upward, a sideways and a Qt
    include and on SIMD outside sys/simd.h, so that a broken check cannot pass CI
    unnoticed."""
    cases = {
        "in order": ({"record/a.cpp": '#include "sys/b.h"\n#include "record/c.h"\n',
                      "sys/simd_sse2.h": "#include <emmintrin.h>\n__m128i b = _mm_setzero_si128();\n",
                      "sys/simd.cpp": "#if defined(__SSE2__)\n#endif\n"}, True),
        "upward": ({"record/a.cpp": '#include "display/b.h"\n'}, False),
        "sideways": ({"checks/a.cpp": '#include "cardtext/b.h"\n'}, False),
        "Qt in the core": ({"shell/a.cpp": "#include <QString>\n"}, False),
        "unknown folder": ({"extra/a.cpp": "\n"}, False),
        "SIMD header outside sys/simd.h": ({"record/a.cpp": "#include <immintrin.h>\n"}, False),
        "SIMD macro outside sys/simd.h": ({"checks/a.cpp": "#if defined(__SSE2__)\n"}, False),
        "intrinsic outside sys/simd.h": ({"sys/utf8.cpp": "auto z = _mm_setzero_si128();\n"},
                                         False),
    }
    failed = []
    for name, (files, should_pass) in cases.items():
        with tempfile.TemporaryDirectory() as root:
            for rel, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
                with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                    f.write(text)
            passed = not check(root)
            if passed != should_pass:
                failed.append(name)
    if failed:
        print("layer check self-test failed: " + ", ".join(failed))
        return 1
    print("layer check self-test: ok")
    return 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    here = os.path.dirname(os.path.abspath(__file__))
    src = argv[1] if len(argv) > 1 else os.path.join(here, "..", "src")
    problems = check(src)
    for problem in problems:
        print("  " + problem)
    order = " < ".join(", ".join(folders) for folders in LAYERS)
    if problems:
        print(f"{len(problems)} place(s) against the layer order {order}"
              " or the SIMD blocks' one place, sys/simd.h")
        return 1
    print(f"layers in order: {order}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
