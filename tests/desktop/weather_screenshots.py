"""Screenshots of the weather widget at every size, light and dark, against the loopback
weather service (weather_server.py): sunny, rain, night, an unknown condition, and the failure
state with no service set; the clock with its weather icon from the same service; and the
weather options with the place search. From tests/desktop:
    ../../scripts/desktop-session python3 weather_screenshots.py OUT_DIR
"""
import json
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, ".")
import desktopkit as kit  # noqa: E402

HOST = kit.BUILD_DIR / "bin" / "widget-host"
MILANO = {"city": "Milano", "country": "Milano, MI Italy", "countryCode": "ITA",
          "latitude": 45.447319, "longitude": 9.118788, "timezone": "Europe/Rome"}
# Long enough for the request and the first icon replay to end (5 s of 0.5-s steps, 2 s each).
WAIT_MS = 8000


class WeatherServer:
    """weather_server.py in a folder of its own, stopped by its PID."""

    def __init__(self, weather):
        self.folder = tempfile.TemporaryDirectory(prefix="weather-server-")
        self.process = subprocess.Popen(
            [sys.executable, str(Path(__file__).resolve().parent / "weather_server.py"),
             self.folder.name, "--weather", weather],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        assert line.startswith("port "), line
        self.settings = (Path(self.folder.name) / "settings.json").read_text()
        self.cert = str(Path(self.folder.name) / "cert.pem")

    def host_arguments(self):
        return ["--settings", self.settings, "--trust", self.cert]

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.folder.cleanup()


def widget_host(*arguments):
    subprocess.run([str(HOST), *arguments], check=True, timeout=60, stdout=subprocess.DEVNULL)


def kind_screenshot(kind, components, path, server=None):
    widget_host("kind", kind, "--components", json.dumps(components), "--wait", str(WAIT_MS),
                "--screenshot", str(path), *(server.host_arguments() if server else []))
    print(path)


def search_screenshot(path):
    """The options page, its "Location" row clicked and a place typed into the search."""
    host = subprocess.Popen([str(HOST), "options", "weather"], stdout=subprocess.DEVNULL)
    try:
        window = kit.wait_for(lambda: kit.walk("xdotool", "search", "--onlyvisible", "--name",
                                               "widget-host", none_found=1).split())
        assert window, "no options window"
        window = window[0]
        shown = kit.settled_pixels(*kit.window_geometry(window))
        assert shown, "the options page was not drawn"
        kit.run("xdotool", "mousemove", "--window", window, "100", "40", "click", "1")
        shown = kit.redrawn(window, shown)
        assert shown, "the place search did not open"
        kit.run("xdotool", "type", "--delay", "60", "Mil")
        # The places come a short wait (0.3 s) after the typing: still over four looks, they
        # are in.
        found = kit.settled_pixels(*kit.window_geometry(window), before=shown, polls=4,
                                   timeout=120)
        assert found, "the search did not show"
        kit.save_window_png(window, path)
        print(path)
    finally:
        host.terminate()
        host.wait(timeout=10)


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    stored = {"location": MILANO, "temperatureType": "\u00baC", "show24Time": True}
    for weather in ["sunny", "rain", "night", "unknown"]:
        server = WeatherServer(weather)
        try:
            kind_screenshot("weather", stored, out / f"weather-{weather}.png", server)
            if weather == "sunny":
                kind_screenshot("clock", {"location": MILANO, "showWeather": True,
                                          "show24Time": True}, out / "clock-weather.png", server)
        finally:
            server.stop()
    # No service set: the request fails and the sample stays.
    kind_screenshot("weather", stored, out / "weather-no-key.png")
    widget_host("options", "weather", "--screenshot", str(out / "weather-options.png"))
    print(out / "weather-options.png")
    search_screenshot(out / "weather-options-search.png")


if __name__ == "__main__":
    main()
