"""The video widget in real windows of widget-host's kind mode, playing a folder of clips made
here by ffmpeg: the arrow keys step through the folder only while the widget's window is the key
window (the mirrored widget's window of the same program takes its own), a click on the progress
slider seeks, and pausing holds the picture still."""

import base64
import json
import subprocess
import time
import unittest
from pathlib import Path

import desktopkit as kit

# name: the ffmpeg test picture it shows. Long enough that none ends during a test.
CLIPS = {"a.mp4": "testsrc", "b.mp4": "testsrc2", "c.mp4": "smptebars"}
SECONDS = 40
# The widgets' places in widget-host's window (KindSizes.qml): medium is 330 by 155.
MEDIUM = (330, 155)
LIGHT = (40, 40)
DARK = (40, 40 + 155 + 40 + 20)


def make_clips(folder):
    for name, picture in CLIPS.items():
        # The first with sound, the others silent.
        sound = (["-f", "lavfi", "-i", f"sine=frequency=440:duration={SECONDS}"]
                 if name == "a.mp4" else [])
        kit.run("ffmpeg", "-v", "error", "-y", "-f", "lavfi",
                "-i", f"{picture}=size=320x240:rate=15:duration={SECONDS}", *sound,
                "-c:v", "libx264", "-pix_fmt", "yuv420p", "-preset", "ultrafast",
                *(["-c:a", "aac", "-shortest"] if sound else ["-an"]),
                str(folder / name))


def folder_components(folder):
    bookmark = b"TVBK\x01" + str(folder).encode()
    return json.dumps({"photoSource": "file", "folder": True,
                       "bookmark": base64.b64encode(bookmark).decode(), "isMuted": True})


def window_id(title):
    ids = kit.walk("xdotool", "search", "--name", f"^{title}$", none_found=1).split()
    return ids[0] if ids else None


def window_origin(window):
    out = kit.run("xwininfo", "-id", window).stdout
    return (int(out.split("Absolute upper-left X:")[1].split()[0]),
            int(out.split("Absolute upper-left Y:")[1].split()[0]))


def grab(window, x, y, width, height):
    """The screen's pixels in the rectangle of the window's, as raw RGB bytes."""
    left, top = window_origin(window)
    return subprocess.run(["import", "-window", "root", "-crop",
                           f"{width}x{height}+{left + x}+{top + y}", "-depth", "8", "rgb:-"],
                          capture_output=True, check=True).stdout


class VideoDesktopTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sandbox = kit.AppSandbox()
        # The player backend the tests pin; no sound server: the sound goes nowhere.
        cls.sandbox.env.update(QT_MEDIA_BACKEND="gstreamer", PULSE_SERVER="unix:/nonexistent")
        cls.clips = cls.sandbox.root / "clips"
        cls.clips.mkdir()
        make_clips(cls.clips)

    @classmethod
    def tearDownClass(cls):
        cls.sandbox.close()

    def setUp(self):
        kit.run("xdotool", "mousemove", "1500", "900")
        self.host = kit.KindHost(self.sandbox, "video", "--size", "medium", "--mirror",
                                 "--components", folder_components(self.clips))
        self.addCleanup(self.host.close)
        self.assertTrue(kit.wait_for(lambda: self.host.printed("ready"), timeout=60),
                        "widget-host did not report the video widget")
        self.host.wait_text("medium", "shownItem", "a.mp4", timeout=30)
        self.window = kit.wait_for(lambda: window_id("widget-host: video"))
        self.assertTrue(self.window)
        # Both windows mapped and where the window manager puts them: the buttons' centres come
        # from a frame, and a window mapped or moved later could stand where a click goes.
        self.assertTrue(kit.wait_for(lambda: window_id("widget-host: video mirror"), timeout=30),
                        "no mirror window")
        self.assertTrue(self.host.placed(), "widget-host's windows did not settle")
        self.wait_playing()

    def position(self, view="medium"):
        text = self.host.text(view, "position")
        return float(text) if text else None

    def wait_playing(self, view="medium"):
        start = kit.wait_for(lambda: self.position(view) is not None, timeout=20)
        self.assertTrue(start, "no position is shown")
        first = self.position(view)
        self.assertTrue(kit.wait_for(lambda: self.position(view) > first + 0.3, timeout=20),
                        "the video does not play")

    def activate(self, window):
        kit.run("xdotool", "windowactivate", "--sync", window)

    def hover(self):
        """The pointer over the light pane's widget, which shows its controls."""
        x, y = window_origin(self.window)
        kit.run("xdotool", "mousemove", str(x + LIGHT[0] + 60), str(y + LIGHT[1] + 60))
        self.assertTrue(kit.wait_for(lambda: ("medium", "playButton") in self.host.buttons,
                                     timeout=10), "the hover controls did not show")

    def stepped_pane(self, expected):
        """The pane whose widget shows `expected`. Both panes share one window, and the first
        widget to take an arrow key keeps it from the other: one of them steps."""
        return kit.wait_for(lambda: next((view for view in ("medium", "dark-medium")
                                          if self.host.text(view, "shownItem") == expected),
                                         None), timeout=20)

    def test_arrow_keys_step_only_while_the_window_is_key(self):
        self.activate(self.window)
        kit.run("xdotool", "key", "Right")
        view = self.stepped_pane("b.mp4")
        self.assertTrue(view, "the right arrow did not step")

        # The mirrored widget's window, of the same program: its keys are its own.
        mirror = kit.wait_for(lambda: window_id("widget-host: video mirror"))
        self.assertTrue(mirror)
        # It shares the light widget's model, so its source's turn: any clip.
        shown = kit.wait_for(lambda: self.host.text("mirror-medium", "shownItem"), timeout=30)
        self.assertTrue(shown)
        self.activate(mirror)
        kit.run("xdotool", "key", "Right")
        self.assertTrue(kit.wait_for(
            lambda: self.host.text("mirror-medium", "shownItem") not in ("", shown),
            timeout=20), "the mirror's own widget did not step")
        kit.run("xdotool", "key", "Right")
        self.assertEqual(self.host.text(view, "shownItem"), "b.mp4")

        # Back in the widget's window one step back is the first clip: the presses made while
        # the other window was key moved nothing here.
        self.activate(self.window)
        kit.run("xdotool", "key", "Left")
        self.host.wait_text(view, "shownItem", "a.mp4", timeout=20)

    def test_the_slider_seeks(self):
        self.hover()
        self.assertTrue(kit.wait_for(
            lambda: ("medium", "progressSliderButton") in self.host.buttons, timeout=10))
        self.assertLess(self.position(), 10)
        # A move before the player knows the clip's length does nothing (the range is 0 to 1
        # then), for a user too: the click waits for the length.
        self.assertTrue(kit.wait_for(lambda: float(self.host.text("medium", "duration") or 0) > 0,
                                     timeout=20), "the player never knew the clip's length")
        # The slider's middle is the clip's middle.
        self.host.click("medium", "progressSliderButton")
        self.assertTrue(kit.wait_for(
            lambda: abs(self.position() - SECONDS / 2) < 2.5, timeout=10),
            "the slider did not seek: at %s; clicked at %r, window at %r, windows %r"
            % (self.position(), self.host.buttons[("medium", "progressSliderButton")],
               window_origin(self.window), kit.walk("wmctrl", "-l", "-G")))
        # It plays on from there; the other widget was not moved.
        reached = self.position()
        self.assertTrue(kit.wait_for(lambda: self.position() > reached + 0.5, timeout=10))
        self.assertLess(self.position("dark-medium"), 10)

    def test_pause_holds_the_frame(self):
        self.hover()
        # The whole of each widget: the light one under its controls, the dark one bare.
        light, dark = (*LIGHT, *MEDIUM), (*DARK, *MEDIUM)
        before = grab(self.window, *light)
        self.assertTrue(kit.wait_for(lambda: grab(self.window, *light) != before),
                        "the picture does not move while playing")
        # A frame of the clip, not a blank one.
        self.assertGreater(len({before[i:i + 3] for i in range(0, len(before), 3)}), 8)

        self.host.click("medium", "playButton")
        # Off the button (whose hover grows it), still over the widget.
        self.hover()
        # Held once two readings a moment apart agree.
        self.assertTrue(kit.wait_for(lambda: self.held(0.3), timeout=10), "the video did not stop")
        self.assertTrue(kit.wait_for(lambda: self.still(light, 0.3), timeout=10),
                        "the picture moves on while paused")
        held, frame, other = self.position(), grab(self.window, *light), grab(self.window, *dark)
        self.assertTrue(kit.wait_for(lambda: grab(self.window, *dark) != other),
                        "the other widget does not play on")
        self.assertEqual(self.position(), held)
        self.assertEqual(grab(self.window, *light), frame, "the picture moved while paused")

        self.host.click("medium", "playButton")
        self.assertTrue(kit.wait_for(lambda: self.position() > held + 0.3, timeout=10),
                        "the video did not play again")

    def still(self, area, seconds):
        first = grab(self.window, *area)
        time.sleep(seconds)
        return grab(self.window, *area) == first

    def held(self, seconds):
        first = self.position()
        time.sleep(seconds)
        return self.position() == first

class VideoAlbumDesktopTest(unittest.TestCase):
    """A video widget on the picture library's albums: a new one takes the first album,
    "Favorites", which holds pictures only; the album "Clips" holds three wide clips."""

    @classmethod
    def setUpClass(cls):
        cls.sandbox = kit.AppSandbox()
        cls.sandbox.env.update(QT_MEDIA_BACKEND="gstreamer", PULSE_SERVER="unix:/nonexistent")
        library = Path(cls.sandbox.env["HOME"]) / "Pictures"
        (library / "Favorites").mkdir(parents=True)
        for name in ("one.png", "two.png"):
            kit.run("ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48",
                    "-frames:v", "1", str(library / "Favorites" / name))
        (library / "Clips").mkdir()
        make_clips(library / "Clips")

    @classmethod
    def tearDownClass(cls):
        cls.sandbox.close()

    def host(self, size, *args):
        kit.run("xdotool", "mousemove", "1500", "900")
        host = kit.KindHost(self.sandbox, "video", "--size", size, *args)
        self.addCleanup(host.close)
        self.assertTrue(kit.wait_for(lambda: host.printed("ready"), timeout=60),
                        "widget-host did not report the video widget")
        return host

    def test_an_album_without_videos_says_so(self):
        host = self.host("medium")
        for view in ("medium", "dark-medium"):
            host.wait_text(view, "noVideos", "No videos to play here", timeout=30)

    def test_a_tall_widget_plays_wide_clips_of_an_album(self):
        # "Play video suitable for layout" is on: the tall size asks for tall videos, and
        # wide ones are what there is.
        host = self.host("xLarge", "--components",
                         json.dumps({"album": "Clips", "isMuted": True}))
        shown = kit.wait_for(lambda: host.text("xLarge", "shownItem"), timeout=30)
        self.assertIn(shown, CLIPS)
        start = kit.wait_for(lambda: host.text("xLarge", "position"), timeout=20)
        self.assertTrue(start, "no position is shown")
        self.assertTrue(kit.wait_for(lambda: float(host.text("xLarge", "position")) >
                                     float(start) + 0.3, timeout=20), "the clip does not play")


if __name__ == "__main__":
    unittest.main()
