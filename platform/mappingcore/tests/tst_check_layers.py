#!/usr/bin/env python3
"""The layering check (scripts/check-layers.py) on small trees laid out as the mapping core is, and on the
mapping core itself. Run with the check's path as the only argument."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts", "check-layers.py")


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        self.write("CMakeLists.txt", "set(MAPPINGCORE_AREAS core geometry\n    views)\n")
        self.write("layers-allowed.txt", "# none\n")
        self.write("core/ObjectImpl.h", "#pragma once\n")
        self.write("core/ObjectImpl.cpp", '#include "ObjectImpl.h"\n')
        self.write("geometry/PointImpl.h", '#pragma once\n#include "ObjectImpl.h"\n')
        self.write("views/GeoViewImpl.h", '#pragma once\n#include "PointImpl.h"\n#include <QObject>\n')
        self.write("views/GeoViewImpl.cpp", '#include "GeoViewImpl.h"\n')

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, text):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def check(self, *options):
        return subprocess.run([sys.executable, CHECK, "--root", self.root, *options], capture_output=True,
            text=True, check=False)

    def test_downward_includes_pass(self):
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_upward_include_fails_naming_both_files(self):
        for include in ('#include "GeoViewImpl.h"\n', "#include <GeoViewImpl.h>\n",
                        '#include "../views/GeoViewImpl.h"\n'):
            with self.subTest(include=include):
                self.write("core/ObjectImpl.cpp", '#include "ObjectImpl.h"\n' + include)
                result = self.check()
                self.assertEqual(result.returncode, 1)
                self.assertIn("core/ObjectImpl.cpp includes views/GeoViewImpl.h", result.stderr)

    def test_include_of_the_testing_library_fails(self):
        self.write("testing/TestFactory.h", '#pragma once\n#include "GeoViewImpl.h"\n')
        self.assertEqual(self.check().returncode, 0)
        self.write("views/GeoViewImpl.cpp", '#include "GeoViewImpl.h"\n#include "TestFactory.h"\n')
        result = self.check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("views/GeoViewImpl.cpp includes testing/TestFactory.h", result.stderr)

    def test_allowed_pair_passes_and_a_stale_one_fails(self):
        self.write("geometry/PointImpl.cpp", '#include "PointImpl.h"\n#include "GeoViewImpl.h"\n')
        self.write("layers-allowed.txt", "# Points and views: a reason.\nPointImpl.cpp GeoViewImpl.h\n")
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stderr)

        self.write("geometry/PointImpl.cpp", '#include "PointImpl.h"\n')
        result = self.check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("layers-allowed.txt:2: PointImpl.cpp no longer includes GeoViewImpl.h", result.stderr)

    def test_allowed_pair_covers_only_its_files(self):
        self.write("layers-allowed.txt", "PointImpl.cpp GeoViewImpl.h\n")
        self.write("geometry/PointImpl.cpp", '#include "PointImpl.h"\n#include "GeoViewImpl.h"\n')
        self.write("geometry/LineImpl.cpp", '#include "GeoViewImpl.h"\n')
        result = self.check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("geometry/LineImpl.cpp includes views/GeoViewImpl.h", result.stderr)
        self.assertNotIn("PointImpl.cpp includes", result.stderr)

    def test_loop_of_files_fails_even_within_an_area(self):
        self.write("views/MapImpl.h", '#pragma once\n#include "SceneImpl.h"\n')
        self.write("views/SceneImpl.h", '#pragma once\n#include "BasemapImpl.h"\n')
        self.write("views/BasemapImpl.h", '#pragma once\n#include "MapImpl.h"\n')
        result = self.check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("include one another: BasemapImpl.h MapImpl.h SceneImpl.h", result.stderr)

    def test_report_counts_pairs_includes_and_loops(self):
        self.write("core/ObjectImpl.cpp", '#include "GeoViewImpl.h"\n#include "PointImpl.h"\n')
        self.write("geometry/PointImpl.cpp", '#include "GeoViewImpl.h"\n')
        result = self.check("--report")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.splitlines(), [
            "core -> geometry: 1",
            "core -> views: 1",
            "geometry -> views: 1",
            "3 pairs of areas with an upward include, 3 includes",
            "0 loops of files",
        ])

    def test_the_mapping_core_keeps_its_layers(self):
        result = subprocess.run([sys.executable, CHECK], capture_output=True, text=True, check=False)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
