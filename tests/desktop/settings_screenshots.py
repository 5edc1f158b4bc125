"""Screenshots of the settings window's pages (light, then dark), the intro pages and the
feature notice on the desktop. From tests/desktop:
    ../../scripts/desktop-session python3 settings_screenshots.py OUT_DIR
"""
import signal
import sys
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
    shown = kit.settled_pixels(*kit.window_geometry(window))
    for page in range(3):
        kit.save_window_png(window, out / f"intro-{page + 1}.png")
        width, height = kit.window_geometry(window)[2:]
        if page < 2:
            kit.run("xdotool", "mousemove", "--window", window, str(width - 42), str(height - 42),
                    "click", "1")
            # The next page has slid in.
            shown = kit.redrawn(window, shown)
            assert shown, "the intro did not turn its page"
    kit.run("xdotool", "windowclose", window, check=False)

settings = open_settings()
TITLES = {"general": "General", "appearance": "Appearance", "shortcuts": "Shortcuts",
          "support": "Support", "about": "About"}


def show(index, page, shown):
    """Clicks the sidebar's row of `page` and waits until the page is drawn; the window's pixels
    `shown` before the click."""
    click(settings, SIDEBAR_X, sidebar_row_y(index))
    assert kit.wait_for(lambda: visible_windows(TITLES[page])), f"no {page} page"
    # The page already shown changes nothing but is drawn all the same.
    drawn = kit.settled_pixels(*kit.window_geometry(settings)) if shown is None \
        else kit.redrawn(settings, shown)
    assert drawn, f"the {page} page was not drawn"
    return drawn


shown = kit.settled_pixels(*kit.window_geometry(settings))
current = "general"
for scheme in ["light", "dark"]:
    for index, page in enumerate(TITLES):
        shown = show(index, page, None if page == current else shown)
        current = page
        kit.save_window_png(settings, out / f"settings-{page}-{scheme}.png")
    if scheme == "light":
        shown = show(1, "appearance", shown)
        current = "appearance"
        widgets = {line.split()[0]: kit.window_pixels(line.split()[0])
                   for line in kit.walk("wmctrl", "-l").splitlines()
                   if line.endswith(" — Tirvelle")}
        click(settings, DARK_SEGMENT_X, FIRST_ROW_Y)
        shown = kit.redrawn(settings, shown)
        assert shown, "the settings did not turn dark"
        # Each widget has turned dark too (two still looks: a clock may tick meanwhile).
        for window, light in widgets.items():
            assert kit.settled_pixels(*kit.window_geometry(window), before=light, polls=2), \
                f"the widget {window} did not turn dark"
kit.run("import", "-window", "root", str(out / "desktop-dark.png"))

# The notice shows 30 s after a start under the other grid style.
shown = show(0, "general", shown)
click(settings, 633, 311)  # "Tirvelle" of the grid picker
assert kit.redrawn(settings, shown), "the grid picker did not change"
app.send_signal(signal.SIGTERM)
app.wait(timeout=15)
app = sandbox.start()
assert kit.wait_for(widget_windows, timeout=20)
notice = kit.wait_for(lambda: visible_windows("Sonoma Grid Available!"), timeout=45)
if notice:
    kit.drawn(notice[0])
kit.run("import", "-window", "root", str(out / "feature-notice-desktop.png"))
if notice:
    kit.save_window_png(notice[0], out / "feature-notice.png")
sandbox.close()
print("screenshots in", out, "" if notice else "(no feature notice appeared)")
