#!/usr/bin/env python3
"""Every quoted include of a project file names a header of a target the file's
target links, directly or through what its links pass on to their users
(PUBLIC and INTERFACE links), or a header of its own target.

    check_includes.py TARGET_MAP PROJECT_ROOT

TARGET_MAP is written by CMake (cmake/target_map.cmake): one block of
tab-separated lines per target, values as CMake lists:

    target      NAME
    folder      the folder of its CMakeLists.txt
    sources     its source files (relative to folder or absolute)
    includes    the include folders it compiles with
    links       the targets it links
    passes_on   the targets its users link through it

Who owns a file: the targets that list it among their sources; else those
with a source of the same name beside it (x.h with x.cpp); else the targets
with sources in its folder, together; else the targets whose CMakeLists.txt
is in the nearest folder above it, together. A header that no target owns is
a fault too. A header is checked in turn against the targets that own it.
Prints each fault as FILE:LINE: #include "NAME": what is missing, then a
summary, and exits 1 when there is a fault.
"""

import os
import re
import sys
from dataclasses import dataclass, field

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# What CMake makes of a target's sources: batches of a unity build, moc output.
CMAKE_GENERATED = re.compile(r"/CMakeFiles/|_autogen/")


@dataclass
class Target:
    name: str
    folder: str = ""
    sources: list = field(default_factory=list)
    includes: list = field(default_factory=list)
    links: list = field(default_factory=list)
    passes_on: list = field(default_factory=list)


def cmake_list(value):
    return [item for item in value.split(";") if item]


def read_target_map(path):
    targets = {}
    current = None
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            key, _, value = line.rstrip("\n").partition("\t")
            if key == "target":
                current = targets.setdefault(value, Target(value))
            elif current is None or key not in ("folder", "sources", "includes", "links", "passes_on"):
                raise ValueError(f"{path}:{number}: unexpected line {line!r}")
            elif key == "folder":
                current.folder = os.path.normpath(value)
            else:
                setattr(current, key, cmake_list(value))
    for target in targets.values():
        target.sources = [
            os.path.normpath(os.path.join(target.folder, source))
            for source in target.sources
            if not CMAKE_GENERATED.search(source)
        ]
        target.links = [link for link in target.links if link in targets]
        target.passes_on = [link for link in target.passes_on if link in targets]
    return targets


class Owners:
    """Which targets own a project file."""

    def __init__(self, targets):
        self.listed = {}
        self.by_stem = {}
        self.by_folder = {}
        self.by_cmake_folder = {}
        for target in targets.values():
            self.by_cmake_folder.setdefault(target.folder, set()).add(target.name)
            for source in target.sources:
                self.listed.setdefault(source, set()).add(target.name)
                self.by_stem.setdefault(os.path.splitext(source)[0], set()).add(target.name)
                self.by_folder.setdefault(os.path.dirname(source), set()).add(target.name)

    def of(self, path):
        """(owners, compiled_by_each): a file a target lists, or the header of
        one of its sources, is compiled by each owner; a header found by its
        folder belongs to the folder's targets together."""
        if path in self.listed:
            return self.listed[path], True
        stem = os.path.splitext(path)[0]
        if stem in self.by_stem:
            return self.by_stem[stem], True
        folder = os.path.dirname(path)
        if folder in self.by_folder:
            return self.by_folder[folder], False
        while folder != os.path.dirname(folder):
            if folder in self.by_cmake_folder:
                return self.by_cmake_folder[folder], False
            folder = os.path.dirname(folder)
        return set(), False


def reachable(targets):
    """For each target, the targets whose headers it may include: itself, its
    links, and what they pass on, and so on (a link graph has no cycle)."""
    passed_on = {}

    def handed_on(name):
        if name not in passed_on:
            passed_on[name] = set()
            for link in targets[name].passes_on:
                passed_on[name] |= {link} | handed_on(link)
        return passed_on[name]

    return {
        name: {name}.union(*({link} | handed_on(link) for link in target.links))
        for name, target in targets.items()
    }


def includes_of(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def resolve(name, including_file, include_folders):
    """The file an include names, searched as the compiler does: beside the
    including file first, then in the include folders in order."""
    for folder in [os.path.dirname(including_file)] + include_folders:
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def under(path, root):
    return os.path.commonpath([path, root]) == root


def check(targets, root):
    """Returns (faults, counts): faults as lines to print."""
    owners = Owners(targets)
    allowed = reachable(targets)
    faults = []
    done = set()
    files_read = set()
    includes_checked = 0

    def relative(path):
        return os.path.relpath(path, root) if under(path, root) else path

    # A file is read for the targets it belongs to: a source for each target
    # that compiles it, a header that only its folder places for the folder's
    # targets together (it may include what any of them links).
    pending = [(source, (target.name,)) for target in targets.values() for source in target.sources]
    while pending:
        path, context = pending.pop()
        if (path, context) in done or not os.path.isfile(path):
            continue
        done.add((path, context))
        files_read.add(path)
        may_include = set().union(*(allowed[name] for name in context))
        include_folders = [folder for name in context for folder in targets[name].includes]
        for number, included in includes_of(path):
            found = resolve(included, path, include_folders)
            if found is None or not under(found, root) or CMAKE_GENERATED.search(found):
                continue
            includes_checked += 1
            header_owners, compiled_by_each = owners.of(found)
            where = f'{relative(path)}:{number}: #include "{included}"'
            if not header_owners:
                faults.append(f"{where}: {relative(found)} belongs to no target")
                continue
            if not header_owners & may_include:
                includer = " or ".join(context)
                missing = " or ".join(sorted(header_owners))
                faults.append(f"{where}: {includer} does not link {missing}, which owns {relative(found)}")
            if compiled_by_each:
                pending.extend((found, (owner,)) for owner in sorted(header_owners))
            else:
                pending.append((found, tuple(sorted(header_owners))))
    return faults, {"targets": len(targets), "files": len(files_read), "includes": includes_checked}


def main(argv):
    if len(argv) != 3:
        print("usage: check_includes.py TARGET_MAP PROJECT_ROOT", file=sys.stderr)
        return 2
    targets = read_target_map(argv[1])
    root = os.path.normpath(os.path.abspath(argv[2]))
    faults, counts = check(targets, root)
    for fault in faults:
        print(fault)
    print(f"{counts['includes']} includes of project headers in {counts['files']} files of "
          f"{counts['targets']} targets checked: {len(faults)} of them name a header of a target not linked")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
