"""Screenshots of the settings window's pages (light, then dark), the intro pages and the
feature notice on the desktop. From tests/desktop:
    ../../scripts/desktop-session python3 settings_screenshots.py OUT_DIR
"""
import signal
import sys
import time
from pathlib import Path

sys.path.insert(0, ".")
import desktopkit as kit  # noqa: E402
from test_app_lifecycle import tray_icon_windows  # noqa: E402
from test_settings import DARK_SEGMENT_X, FIRST_ROW_Y, SIDEBAR_X, click, sidebar_row_y  # noqa: E402
from test_shell import click_tray_icon, popup_menus, visible_windows, widget_windows  # noqa: E402


def open_settings():
    click_tray_icon(3)
    assert kit.wait_for(popup_menus)
    kit.run("xdotool", "key", "Down", "Down", "Down", "Return")
    return kit.wait_for(lambda: visible_windows("General"))[0]


out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)
sandbox = kit.AppSandbox()
app = sandbox.start()
assert kit.wait_for(tray_icon_windows, timeout=15)
assert kit.wait_for(widget_windows, timeout=20)
welcome = kit.wait_for(lambda: visible_windows("Welcome"), timeout=10)
if welcome:
    window = welcome[0]
    for page in range(3):
        time.sleep(0.8)
        kit.run("import", "-window", window, str(out / f"intro-{page + 1}.png"))
        geometry = kit.run("xdotool", "getwindowgeometry", window).stdout
        width, height = map(int, geometry.split("Geometry:")[1].split()[0].split("x"))
        if page < 2:
            kit.run("xdotool", "mousemove", "--window", window, str(width - 42), str(height - 42),
                    "click", "1")
    kit.run("xdotool", "windowclose", window, check=False)

settings = open_settings()
pages = ["general", "appearance", "shortcuts", "support", "about"]
for scheme in ["light", "dark"]:
    for index, page in enumerate(pages):
        click(settings, SIDEBAR_X, sidebar_row_y(index))
        time.sleep(0.8)
        kit.run("import", "-window", settings, str(out / f"settings-{page}-{scheme}.png"))
    if scheme == "light":
        click(settings, SIDEBAR_X, sidebar_row_y(1))
        time.sleep(0.5)
        click(settings, DARK_SEGMENT_X, FIRST_ROW_Y)
        time.sleep(0.8)
kit.run("import", "-window", "root", str(out / "desktop-dark.png"))

# The notice shows 30 s after a start under the other grid style.
click(settings, SIDEBAR_X, sidebar_row_y(0))
time.sleep(0.8)
click(settings, 633, 311)  # "Tirvelle" of the grid picker
time.sleep(1)
app.send_signal(signal.SIGTERM)
app.wait(timeout=15)
app = sandbox.start()
assert kit.wait_for(widget_windows, timeout=20)
notice = kit.wait_for(lambda: visible_windows("Sonoma Grid Available!"), timeout=45)
time.sleep(1)
kit.run("import", "-window", "root", str(out / "feature-notice-desktop.png"))
if notice:
    kit.run("import", "-window", notice[0], str(out / "feature-notice.png"))
sandbox.close()
print("screenshots in", out, "" if notice else "(no feature notice appeared)")
