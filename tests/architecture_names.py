#!/usr/bin/env python3
"""Fails when ARCHITECTURE.md cites a path or a name the tree does not have.

    architecture_names.py ROOT [DOC]

Every `code span` of DOC (ROOT/ARCHITECTURE.md by default) is checked: a span that names a
path (it holds a "/" or ends in a file extension) must exist under ROOT; in any other span
every identifier of three characters or more must occur as a word in a file of the tree (the
map itself left out). A path may be relative to a folder of the tree (`calc/`) or hold a
wildcard (`register_*_windows.cpp`): then some file's path must end in it. A span with a
placeholder (<folder>) is checked up to the placeholder.
Prints each missing path and name, and exits 1 when there is one.
"""
import fnmatch
import os
import re
import subprocess
import sys

EXTENSIONS = (".h", ".cpp", ".md", ".cmake", ".txt", ".py", ".sh", ".rtf", ".ini")
SKIPPED_DIRS = re.compile(r"^(build[^/]*|scratch|\.git)(/|$)")


def tree_files(root):
    try:
        listed = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard"], cwd=root,
                                capture_output=True, text=True, check=True).stdout.split("\n")
        return [f for f in listed if f and os.path.isfile(os.path.join(root, f))]
    except (OSError, subprocess.CalledProcessError):
        found = []
        for folder, dirs, files in os.walk(root):
            relative = os.path.relpath(folder, root)
            dirs[:] = [d for d in dirs if not SKIPPED_DIRS.match(os.path.normpath(os.path.join(relative, d)))]
            found += [os.path.normpath(os.path.join(relative, f)) for f in files]
        return found


def words_of(root, files, doc):
    words = set()
    for name in files:
        path = os.path.join(root, name)
        if os.path.abspath(path) == os.path.abspath(doc):
            continue
        try:
            with open(path, "rb") as f:
                words.update(re.findall(rb"[A-Za-z_][A-Za-z0-9_]*", f.read()))
        except OSError:
            pass
    return words


def is_path(span):
    return "/" in span or span.endswith(EXTENSIONS)


def path_in_tree(path, files):
    """Whether some file's path ends in `path` (a folder: holds it), wildcards allowed."""
    pattern = "*/" + path + ("*" if path.endswith("/") else "")
    return any(fnmatch.fnmatchcase("/" + f, pattern) for f in files)


def main():
    root = sys.argv[1]
    doc = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "ARCHITECTURE.md")
    with open(doc, encoding="utf-8") as f:
        spans = re.findall(r"`([^`\n]+)`", f.read())
    words = None
    files = None
    missing = []
    for span in spans:
        if is_path(span) and " " not in span and "(" not in span:
            path = span.split("<", 1)[0]
            if path.startswith("./"):
                path = path[2:]
            if path and not os.path.exists(os.path.join(root, path)):
                files = files if files is not None else tree_files(root)
                if not path_in_tree(path, files):
                    missing.append("path " + span)
            continue
        if words is None:
            files = files if files is not None else tree_files(root)
            words = words_of(root, files, doc)
        for name in re.findall(r"[A-Za-z_][A-Za-z0-9_]*", span.split("<", 1)[0]):
            if len(name) >= 3 and name.encode() not in words:
                missing.append("name " + name + " (in `" + span + "`)")
    for item in missing:
        print(item)
    print(f"{len(spans)} code spans checked, {len(missing)} missing")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
