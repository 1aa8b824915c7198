#!/usr/bin/env python3
"""Checks that the batches of a unity build are safe to compile as one file.

Usage: unity_check.py BUILD_DIR SOURCE_DIR

CMake writes each batch of a unity build as BUILD_DIR/.../Unity/unity_N_cxx.cxx, a list of
#include lines. For every target, the files in its batches must not share a name of file
scope (a function, variable, constant or type in an anonymous namespace, or static): in one
batch the two would collide or, worse, silently overload one another. Nor may such a file
leave a macro defined at its end or hold a `using namespace` of file scope, which would reach
the files after it. The names come from universal-ctags. A name that two files share is
shared (a copy of the same code becomes one helper) or renamed (a different thing gets a name
of its own), a using-directive becomes using-declarations or qualified names; only a file that
cannot be mended so is listed in VELT_UNITY_ALONE (scripts/build_speed.cmake), with its reason.
Exits 1 and names the files when a rule is broken.
"""
import collections
import glob
import json
import os
import re
import subprocess
import sys


def batched_files(build_dir, source_dir):
    """{target folder: set of source files (relative to source_dir) in its batches}"""
    targets = collections.defaultdict(set)
    # A batch left from an earlier configuration (a target now has fewer) is not built.
    built = None
    if os.path.exists(os.path.join(build_dir, 'build.ninja')):
        with open(os.path.join(build_dir, 'build.ninja'), encoding='utf-8', errors='replace') as f:
            built = f.read()
    for batch in glob.glob(os.path.join(build_dir, '**', 'Unity', 'unity_*.cxx'), recursive=True):
        if built is not None and os.path.relpath(batch, build_dir) not in built:
            continue
        target = os.path.relpath(batch.split(os.sep + 'Unity' + os.sep)[0], build_dir)
        with open(batch, encoding='utf-8', errors='replace') as f:
            for line in f:
                m = re.match(r'\s*#include\s+"(.*)"', line)
                if m:
                    path = os.path.realpath(os.path.join(os.path.dirname(batch), m.group(1)))
                    targets[target].add(os.path.relpath(path, source_dir))
    return targets


# GoogleTest's macros read as functions of file scope; each test they define is a class of a
# name of its own.
GTEST_MACROS = {'TEST', 'TEST_F', 'TEST_P', 'TYPED_TEST', 'TYPED_TEST_P', 'TYPED_TEST_SUITE',
                'TYPED_TEST_SUITE_P', 'REGISTER_TYPED_TEST_SUITE_P', 'INSTANTIATE_TEST_SUITE_P',
                'INSTANTIATE_TYPED_TEST_SUITE_P', 'GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST'}


def file_scope_names(paths):
    """{path: names the file defines with internal linkage at namespace scope}, from one run
    of ctags over all the files (a run per file was most of this check's time)."""
    out = subprocess.run(
        [os.environ.get('CTAGS', 'ctags'), '--output-format=json', '--fields=+FsSnKZE', '--kinds-c++=+p-m', '-o', '-']
        + list(paths), capture_output=True, text=True, check=True).stdout
    names = {path: set() for path in paths}
    for line in out.splitlines():
        try:
            tag = json.loads(line)
        except ValueError:
            continue
        if tag.get('_type') != 'tag' or tag.get('scopeKind', 'namespace') != 'namespace':
            continue
        if tag.get('kind') in ('local', 'parameter', 'label', 'macro', 'header', 'namespace'):
            continue
        if tag['name'] in GTEST_MACROS:
            continue
        if '__anon' in tag.get('scope', '') or tag.get('file'):
            names[tag['path']].add(tag['name'])
    return names


def leaks(text):
    """Macros left defined at the end of the file, and using-directives of file scope."""
    found = []
    defined = []
    for m in re.finditer(r'^\s*#\s*(define|undef)\s+(\w+)', text, re.M):
        if m.group(1) == 'define':
            defined.append(m.group(2))
        elif m.group(2) in defined:
            defined.remove(m.group(2))
    found += ['the macro ' + name + ' stays defined' for name in defined]
    found += ['using namespace ' + m.group(1) for m in re.finditer(r'^using\s+namespace\s+([\w:]+)', text, re.M)]
    return found


def main():
    build_dir, source_dir = sys.argv[1], os.path.realpath(sys.argv[2])
    problems = []
    targets = batched_files(build_dir, source_dir)
    # A file made by the build and not yet there is checked when it is.
    present = sorted({rel for files in targets.values() for rel in files
                      if os.path.exists(os.path.join(source_dir, rel))})
    names = file_scope_names([os.path.join(source_dir, rel) for rel in present]) if present else {}
    for target, files in sorted(targets.items()):
        owners = collections.defaultdict(list)
        for rel in sorted(files):
            path = os.path.join(source_dir, rel)
            if path not in names:
                continue
            for name in names[path]:
                owners[name].append(rel)
            with open(path, encoding='utf-8', errors='replace') as f:
                for what in leaks(f.read()):
                    problems.append(f'{target}: {rel}: {what}')
        for name, where in sorted(owners.items()):
            if len(where) > 1:
                problems.append(f'{target}: {name} is a name of file scope of {", ".join(where)}')
    for p in problems:
        print(p)
    if problems:
        print(f'{len(problems)} problem(s): share or rename the names of file scope (one helper for a copy, a '
              'name of its own for a different thing, using-declarations for a using-directive); list a file '
              'in VELT_UNITY_ALONE (scripts/build_speed.cmake) only when it cannot be done, with its reason')
        return 1
    print('every batch of the unity build is safe')
    return 0


if __name__ == '__main__':
    sys.exit(main())
