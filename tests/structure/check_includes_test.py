#!/usr/bin/env python3
"""The include check on a small tree of its own: which includes it lets
through and which it reports, with file, line, include and the missing link."""

import io
import os
import sys
import tempfile
import textwrap
import unittest
from contextlib import redirect_stdout

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402

# A tree of four targets: low <- mid (passes low on) <- top, and hidden,
# which mid links privately. `alone` links nothing.
FILES = {
    "src/low/low.h": "#pragma once\n",
    "src/low/low.cpp": '#include "low/low.h"\n',
    "src/low/shared.h": "#pragma once\n",
    "src/hidden/hidden.h": "#pragma once\n",
    "src/hidden/hidden.cpp": '#include "hidden/hidden.h"\n',
    "src/mid/mid.h": '#pragma once\n#include "low/low.h"\n',
    "src/mid/mid.cpp": '#include "mid/mid.h"\n#include "hidden/hidden.h"\n',
    "src/loose/loose.h": "#pragma once\n",
}

# (target, links, links passed on to its users), each in src/<target> with
# the one source <target>.cpp, as CMake writes them (cmake/target_map.cmake).
TARGETS = [
    ("low", "", ""),
    ("hidden", "", ""),
    ("mid", "low;hidden;Qt6::Core", "low"),
    ("top", "mid", ""),
    ("alone", "", ""),
]


def target_map(root):
    return "".join(
        f"target\t{name}\nfolder\t{root}/src/{name}\nsources\t{name}.cpp\nincludes\t{root}/src\n"
        f"links\t{links}\npasses_on\t{passed_on}\n"
        for name, links, passed_on in TARGETS
    )


class IncludeCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = os.path.realpath(self.folder.name)
        for path, text in FILES.items():
            self.write(path, text)
        self.map = os.path.join(self.root, "targets.txt")
        with open(self.map, "w", encoding="utf-8") as out:
            out.write(target_map(self.root))

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)

    def faults(self):
        faults, _ = check_includes.check(check_includes.read_target_map(self.map), self.root)
        return faults

    def test_includes_it_lets_through_and_those_it_reports(self):
        cases = [
            # (what it shows, source of top, source of alone, faults expected)
            ("a header of a linked target", '#include "mid/mid.h"\n', "", []),
            ("a header a linked target passes on", '#include "low/low.h"\n', "", []),
            (
                "a header of a target a link uses privately",
                '#include "mid/mid.h"\n#include "hidden/hidden.h"\n',
                "",
                [
                    'src/top/top.cpp:2: #include "hidden/hidden.h": top does not link hidden, '
                    "which owns src/hidden/hidden.h"
                ],
            ),
            (
                "a header of a target not linked at all",
                "",
                '// nothing linked\n#include "low/low.h"\n',
                ['src/alone/alone.cpp:2: #include "low/low.h": alone does not link low, which owns src/low/low.h'],
            ),
            (
                "a header no target owns",
                '#include "loose/loose.h"\n',
                "",
                ['src/top/top.cpp:1: #include "loose/loose.h": src/loose/loose.h belongs to no target'],
            ),
            (
                "a header-only file belongs to the targets of its folder",
                '#include "low/shared.h"\n',
                '#include "low/shared.h"\n',
                [
                    'src/alone/alone.cpp:1: #include "low/shared.h": alone does not link low, '
                    "which owns src/low/shared.h"
                ],
            ),
            ("a system header is none of the project's", "#include <vector>\n", '#include "vector"\n', []),
        ]
        for label, top, alone, expected in cases:
            with self.subTest(label):
                self.write("src/top/top.cpp", top)
                self.write("src/alone/alone.cpp", alone)
                self.assertEqual(sorted(self.faults()), sorted(expected))

    def test_a_header_is_held_to_the_links_of_its_own_target(self):
        # low.h is included by mid, which may, but low itself links nothing.
        self.write("src/low/low.h", '#pragma once\n#include "mid/mid.h"\n')
        self.write("src/top/top.cpp", '#include "low/low.h"\n')
        self.write("src/alone/alone.cpp", "")
        self.assertEqual(
            self.faults(),
            ['src/low/low.h:2: #include "mid/mid.h": low does not link mid, which owns src/mid/mid.h'],
        )

    def test_the_program_prints_each_fault_and_a_summary_and_fails_only_on_a_fault(self):
        cases = [
            # (what it shows, source of top, exit status, faults printed, summary)
            (
                "a fault",
                '#include "hidden/hidden.h"\n',
                1,
                [
                    'src/top/top.cpp:1: #include "hidden/hidden.h": top does not link hidden, '
                    "which owns src/hidden/hidden.h"
                ],
                "1 of them name a header of a target not linked",
            ),
            ("no fault", '#include "mid/mid.h"\n#include "low/low.h"\n', 0, [], "0 of them name a header"),
        ]
        self.write("src/alone/alone.cpp", "#include <string>\n")
        for label, top, status, faults, summary in cases:
            with self.subTest(label):
                self.write("src/top/top.cpp", top)
                out = io.StringIO()
                with redirect_stdout(out):
                    self.assertEqual(check_includes.main(["check_includes.py", self.map, self.root]), status)
                *printed_faults, printed_summary = out.getvalue().splitlines()
                self.assertEqual(printed_faults, faults)
                self.assertIn(summary, printed_summary)

    def test_a_map_line_it_does_not_know_is_an_error(self):
        with open(self.map, "a", encoding="utf-8") as out:
            out.write(textwrap.dedent("""\
                target\tbroken
                colour\tblue
                """))
        with self.assertRaisesRegex(ValueError, "unexpected line"):
            check_includes.read_target_map(self.map)


if __name__ == "__main__":
    unittest.main()
