"""Widget views and options pages as widget-host draws them on a real X display, every size
light and dark: their QML lays out without a binding loop. The statistics view's figures come
from the machine itself, so their descriptions change width while laid out."""

import subprocess
import tempfile
import unittest
from pathlib import Path

from desktopkit import BUILD_DIR

WIDGET_HOST = BUILD_DIR / "bin" / "widget-host"


def warnings_of(*args):
    """What widget-host printed on its error stream while showing and screenshotting."""
    with tempfile.TemporaryDirectory(prefix="tirvelle-views-") as folder:
        shot = Path(folder) / "shot.png"
        result = subprocess.run([str(WIDGET_HOST), *args, "--screenshot", str(shot)],
                                capture_output=True, text=True, timeout=60)
        if result.returncode != 0 or not shot.exists():
            raise AssertionError("widget-host %s failed: %s" % (" ".join(args), result.stderr))
        return [line for line in result.stderr.splitlines() if "Binding loop" in line]


class WidgetViewsTest(unittest.TestCase):
    def test_no_binding_loop(self):
        for args in (("kind", "stats"), ("kind", "calculator"), ("options", "timer"),
                     ("options", "stats")):
            with self.subTest(args=args):
                self.assertEqual(warnings_of(*args), [])


if __name__ == "__main__":
    unittest.main()
