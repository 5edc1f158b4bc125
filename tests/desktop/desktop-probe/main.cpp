// A small program for desktop tests: it runs the desktop layer on the real X display and
// answers commands read line by line from its standard input with one JSON object per line.
// Events of the desktop monitor are printed as they come.
//
//   screens | desktops | advanced | known     the layer's lists
//   window NAME create                        a plain 200x150 window titled NAME, not shown
//   window NAME show | hide                   maps or withdraws it
//   window NAME layer below|normal|above
//   window NAME all-desktops 1|0
//   window NAME skip-taskbar 1|0
//   window NAME raise
//   window NAME above OTHER                   stacks NAME right above OTHER
//   dock X Y W H BOTTOM START END             a dock window with a bottom strut
//   quit

#include "Brannox/Platform/SystemClock.h"
#include "Tirvelle/Platform/XcbDesktopServer.h"
#include "Tirvelle/Shell/DesktopMonitor.h"
#include "Tirvelle/Shell/Screens.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPainter>
#include <QRasterWindow>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdio>
#include <unistd.h>

using namespace Tirvelle;

namespace {

void print(const QJsonObject& object)
{
    // Compact JSON holds no newlines, so each object fills exactly one line. The flush lets a test
    // reading the pipe see each answer or event as soon as it is printed.
    std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The rectangle becomes [x, y, width, height], e.g. a 1920x40 bar at the bottom of a 1080 screen
// gives [0, 1040, 1920, 40].
QJsonArray rect(const QRectF& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QJsonObject screenObject(const Screens& screens, const Screen& screen)
{
    // A screen with no identifier from Screens is reported with an empty "id" string.
    return {{u"name"_qs, screen.name},
            {u"id"_qs, screens.screenIdentifier(screen).value_or(QString())},
            {u"frame"_qs, rect(screen.frame)},
            {u"visibleFrame"_qs, rect(screen.visibleFrame)}};
}

QJsonObject desktopObject(const Desktop& desktop)
{
    return {{u"screenID"_qs, desktop.screenID},
            {u"spaceID"_qs, desktop.spaceID},
            {u"active"_qs, desktop.isActiveSpace}};
}

QJsonArray desktopArray(const QList<Desktop>& desktops)
{
    QJsonArray array;
    for (const Desktop& d : desktops)
        array.append(desktopObject(d));
    return array;
}

// Fills itself with one solid colour, so the window has visible content once mapped.
class PlainWindow : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkCyan);
    }
};

// A dock of another client, as a panel would make it: its own connection, type and strut.
class Dock
{
public:
    // Opens a second X connection, so the dock belongs to a different client than the probe's own
    // Qt windows. The geometry is narrowed to X's 16-bit position and size fields.
    Dock(const QRect& geometry, std::uint32_t bottom, std::uint32_t startX, std::uint32_t endX)
    {
        m_connection = xcb_connect(nullptr, nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root,
                          std::int16_t(geometry.x()), std::int16_t(geometry.y()),
                          std::uint16_t(geometry.width()), std::uint16_t(geometry.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_ewmh_connection_t ewmh;
        // The EWMH atoms must be fetched for this connection before any of the property setters
        // below can use them.
        xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(m_connection, &ewmh), nullptr);
        xcb_ewmh_set_wm_window_type(&ewmh, m_window, 1, &ewmh._NET_WM_WINDOW_TYPE_DOCK);
        // Zero-initialised, so only the bottom edge reserves space; every other edge and range
        // stays 0.
        xcb_ewmh_wm_strut_partial_t strut{};
        strut.bottom = bottom;
        strut.bottom_start_x = startX;
        strut.bottom_end_x = endX;
        xcb_ewmh_set_wm_strut_partial(&ewmh, m_window, strut);
        // 9 is the byte length of "test-dock".
        xcb_ewmh_set_wm_name(&ewmh, m_window, 9, "test-dock");
        // Under EWMH, the desktop 0xFFFFFFFF means the window is on all desktops.
        xcb_ewmh_set_wm_desktop(&ewmh, m_window, 0xFFFFFFFF);
        // WM_NORMAL_HINTS with a user-given position, so the manager keeps it where it is.
        std::uint32_t hints[18] = {1 | 2, std::uint32_t(geometry.x()), std::uint32_t(geometry.y()),
                                   std::uint32_t(geometry.width()),
                                   std::uint32_t(geometry.height())};
        // Writes all 18 32-bit fields of WM_SIZE_HINTS. Only flags, position and size are set; the
        // rest stay zero.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
        xcb_map_window(m_connection, m_window);
        // Nothing else ever flushes this connection, so without this the queued requests could
        // stay in the client buffer and the dock would never appear.
        xcb_flush(m_connection);
        // Frees only the atom data. The window lives on because the connection stays open.
        xcb_ewmh_connection_wipe(&ewmh);
    }
    // Closing the connection makes the X server drop the dock window, so each dock lasts exactly
    // as long as its entry in m_docks.
    ~Dock() { xcb_disconnect(m_connection); }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
};

class Probe : public QObject
{
public:
    explicit Probe(XcbDesktopServer& server)
        : m_server(server)
        , m_screens(server)
        , m_monitor(server)
        , m_input(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_monitor, &DesktopMonitor::screenAppeared, this, [this](const Screen& s) {
            print(
                {{u"event"_qs, u"screenAppeared"_qs}, {u"screen"_qs, screenObject(m_screens, s)}});
        });
        connect(&m_monitor, &DesktopMonitor::screenDisappeared, this, [this](const Screen& s) {
            print({{u"event"_qs, u"screenDisappeared"_qs},
                   {u"screen"_qs, screenObject(m_screens, s)}});
        });
        connect(&m_monitor, &DesktopMonitor::activeDesktopChanged, this, [](const Desktop& d) {
            print({{u"event"_qs, u"activeDesktopChanged"_qs}, {u"desktop"_qs, desktopObject(d)}});
        });
        connect(&m_server, &DesktopServer::activeSpaceChanged, this, [] {
            print({{u"event"_qs, u"activeSpaceChanged"_qs}});
        });
        connect(&m_server, &DesktopServer::screenParametersChanged, this, [] {
            print({{u"event"_qs, u"screenParametersChanged"_qs}});
        });
        connect(&m_input, &QSocketNotifier::activated, this, &Probe::readInput);
        // Printed after every signal is connected, so a test that waits for "ready" misses no
        // event.
        print({{u"event"_qs, u"ready"_qs}});
    }

private:
    void readInput()
    {
        char buffer[4096];
        // Reads whatever is available, up to 4096 bytes. End of input or a read error quits the
        // probe.
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        m_pending.append(buffer, count);
        qsizetype end;
        // Only complete lines are answered. After "screens\nwin" arrives, "screens" gets its
        // answer and "win" waits in m_pending for the rest of its line.
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
            m_pending.remove(0, end + 1);
            // Blank lines get no answer, which also guarantees answer() receives at least one
            // word.
            if (!line.isEmpty())
                print(answer(line.split(u' ', Qt::SkipEmptyParts)));
        }
    }

    QJsonObject answer(const QStringList& words)
    {
        const QString command = words.first();
        QJsonObject reply{{u"reply"_qs, command}};
        if (command == u"screens" || command == u"known") {
            QJsonArray array;
            // "known" lists the screens the monitor has tracked through its events; "screens"
            // lists what the layer reports right now.
            const QList<Screen> list =
                command == u"known" ? m_monitor.screens() : m_screens.screens();
            for (const Screen& s : list)
                array.append(screenObject(m_screens, s));
            reply.insert(u"screens"_qs, array);
        } else if (command == u"desktops") {
            reply.insert(u"desktops"_qs, desktopArray(m_screens.desktops()));
        } else if (command == u"advanced") {
            reply.insert(u"desktops"_qs, desktopArray(m_screens.advancedDesktops()));
        } else if (command == u"dock" && words.size() == 8) {
            m_docks.emplace_back(std::make_unique<Dock>(
                QRect(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt()),
                words[5].toUInt(), words[6].toUInt(), words[7].toUInt()));
        } else if (command == u"window" && words.size() >= 3) {
            return windowAnswer(words, reply);
        } else if (command == u"quit") {
            // Queued, so readInput finishes first: this reply and the replies to any lines still
            // buffered are printed before the loop stops.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        } else {
            reply.insert(u"error"_qs, u"unknown command"_qs);
        }
        return reply;
    }

    QJsonObject windowAnswer(const QStringList& words, QJsonObject reply)
    {
        const QString name = words[1];
        const QString operation = words[2];
        const QString argument = words.value(3);
        // After creation the code falls through to the lookup below, so the reply to "create"
        // carries the new window's id too.
        if (operation == u"create") {
            auto window = std::make_unique<PlainWindow>();
            window->setTitle(name);
            // Each new window sits 40 px right of the one before: with two windows already
            // present, the third one goes to x = 180.
            window->setGeometry(100 + 40 * int(m_windows.size()), 100, 200, 150);
            // Creates the native window without mapping it, so winId() is valid before any "show".
            window->create();
            m_windows.insert(name, window.release());
        }
        // A name of the form 0x... is a raw window id, for windows the probe does not own.
        bool isId = false;
        // "0x1a00003" parses to that id with isId set; a string like "0xzz" leaves isId false.
        const WId rawId = name.startsWith(u"0x"_qs) ? name.mid(2).toULongLong(&isId, 16) : 0;
        // A window the probe created under that name takes precedence over parsing the name as a
        // raw id.
        QWindow* window = m_windows.value(name);
        if (!window && !isId) {
            reply.insert(u"error"_qs, u"no such window"_qs);
            return reply;
        }
        const WId id = window ? window->winId() : rawId;
        reply.insert(u"window"_qs, u"0x"_qs + QString::number(id, 16));
        // A default-constructed result counts as success, so "create", "show" and "hide" report no
        // error.
        std::expected<void, Error> result;
        if (operation == u"show" && window)
            window->show();
        else if (operation == u"hide" && window)
            window->hide();
        else if (operation == u"layer" && Brannox::fromRaw<WindowLayer>(argument))
            result = m_server.setWindowLayer(id, *Brannox::fromRaw<WindowLayer>(argument));
        else if (operation == u"all-desktops")
            result = m_server.setWindowOnAllDesktops(id, argument == u"1");
        else if (operation == u"skip-taskbar")
            result = m_server.setWindowSkipsTaskbarAndPager(id, argument == u"1");
        else if (operation == u"raise")
            result = m_server.raiseWindow(id);
        else if (operation == u"above" && m_windows.contains(argument))
            result = m_server.stackWindowAbove(id, m_windows[argument]->winId());
        else if (operation != u"create")
            result = std::unexpected(Error{u"unknown window operation"_qs});
        if (!result)
            reply.insert(u"error"_qs, result.error().text);
        return reply;
    }

    XcbDesktopServer& m_server;
    Screens m_screens;
    DesktopMonitor m_monitor;
    QSocketNotifier m_input;
    // Holds bytes of a line whose newline has not arrived yet.
    QByteArray m_pending;
    QMap<QString, QWindow*> m_windows;
    // Keeps each dock's connection, and with it its window, alive until the probe is destroyed.
    std::vector<std::unique_ptr<Dock>> m_docks;
};

} // namespace

int main(int argc, char* argv[])
{
    Brannox::SystemClock clock;
    // The shared clock is installed before the application and the desktop layer are created.
    Brannox::Clock::setShared(&clock);
    QGuiApplication app(argc, argv);
    auto server = XcbDesktopServer::create();
    if (!server) {
        // If the desktop layer cannot be created, one "failed" event with the error text is
        // printed and the probe exits with status 1.
        print({{u"event"_qs, u"failed"_qs}, {u"error"_qs, server.error().text}});
        return 1;
    }
    Probe probe(**server);
    return app.exec();
}
