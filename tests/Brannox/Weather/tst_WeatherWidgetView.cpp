/*
 * Qt Test cases that host a WeatherWidget in a QML view and check what it draws: still icons that
 * load no animation player, still SVGs that match the player's first frames, the three size
 * layouts, a centred short hour row, frame counts with still icons, the order of the icon replay,
 * and a full request through a loopback HTTPS server. init installs a ManualClock at 14:58:01 UTC
 * as the shared clock and cleanup restores the previous one, so tests that need time move it only
 * by advancing that clock. Most tests give the widget a PendingWeatherService's manager instead of
 * a real WeatherManager, and mark the widget deleted before it leaves scope.
 */
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Weather/NetworkSession.h"
#include "Brannox/Weather/WeatherIcon.h"
#include "Brannox/Weather/WeatherManager.h"
#include "Brannox/Weather/WeatherWidget.h"
#include "tests/Brannox/Weather/PendingForecasts.h"
#include "tests/Brannox/Weather/WeatherReplyFixture.h"
#include "tests/Brannox/Weather/WeatherTestAccount.h"
#include "tests/Support/FakeNetworkStatusMonitor.h"
#include "tests/Support/HostedWidgetView.h"
#include "tests/Support/LoopbackHttpsServer.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdlib>
#include <memory>

using Brannox::Components;
using Brannox::Forecast;
using Brannox::HourForecast;
using Brannox::Location;
using Brannox::WeatherWidget;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::PendingWeatherService;
using namespace std::chrono_literals;

namespace {

using HostedWeather = Tirvelle::Test::HostedWidgetView;

// Whether the animation player's libraries are in the process.
bool animationModuleLoaded()
{
    // Reads the process's own memory map. Where /proc is absent the open fails and this returns
    // false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    // The whole map is lowercased, so a mapped library path containing "lottie" in any case counts
    // as loaded.
    return maps.open(QIODevice::ReadOnly) && maps.readAll().toLower().contains("lottie");
}

// Builds a Milano preview forecast whose hours are replaced by count entries an hour apart from
// `from`, all with the same other values. For example, from 13:00 with count 12 the entries run
// 13:00 to 00:00.
Forecast forecastWithHours(const QDateTime& from, int count)
{
    Forecast forecast = Forecast::preview(Location::milano());
    forecast.condition = QStringLiteral("Clear");
    // Drops the preview's own hours so only the generated ones remain.
    forecast.hours.clear();
    for (int hour = 0; hour < count; ++hour)
        forecast.hours.append({from.addSecs(hour * 3600), 10, QStringLiteral("cloud.sun.fill")});
    return forecast;
}

} // namespace

class TestWeatherWidgetView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Lets the engine find the Brannox QML modules that are compiled into the resources.
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    void init()
    {
        // A fresh clock for each test. 14:58:01 is 119 s before 15:00, so the 2 s steps in
        // stillIconsDrawOnlyWithNewTexts cross the hour at their sixtieth step.
        m_clock.emplace(QDateTime(QDate(2026, 3, 2), QTime(14, 58, 1), Qt::UTC));
        // setShared returns the clock it replaces, which cleanup puts back.
        m_previousClock = Brannox::Clock::setShared(&*m_clock);
    }

    void cleanup() { Brannox::Clock::setShared(m_previousClock); }

    // First, while nothing has loaded the player: still icons are pictures, and every size of
    // a widget with animations off shows without it.
    void stillIconsNeedNoPlayer()
    {
        // Qt Test runs slots in declaration order, so this check runs before any later test loads
        // the player.
        QVERIFY(!animationModuleLoaded());
        for (const char* size : {"small", "medium", "large"}) {
            WeatherWidget widget(
                Components{{"size", size},
                           {"animateIcons", false},
                           {"location", Location::milano().components()},
                           {"forecast", forecastWithHours(m_clock->now(), 8).components()}});
            PendingWeatherService service;
            widget.setServices(&service.manager, nullptr);
            HostedWeather view(m_engine, widget);
            QVERIFY(view.isReady());
            // Gives deferred loading time to happen before the checks.
            QTest::qWait(50);
            QQuickItem* still = view.find(QStringLiteral("weatherStill"));
            QVERIFY(still);
            QTRY_COMPARE(still->property("status").toInt(), 1); // Image.Ready
            // No animation item may exist when animations are off.
            QVERIFY(!view.find(QStringLiteral("weatherAnimation")));
            widget.setDeleted(true);
        }
        QVERIFY(!animationModuleLoaded());
    }

    // The still pictures are the animations' first frames, as the player draws them, with and
    // without the shadow: drawn side by side on grey, few pixels differ much.
    void stillsAreTheFirstFrames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shadowed");
        const QStringList files = QDir(QStringLiteral(":/qt/qml/Brannox/Weather/Animations"))
                                      .entryList({QStringLiteral("*.json")}, QDir::Files);
        // Exactly 28 animation files. Each gets a plain and a shadowed row, 56 rows in all.
        // chopped(5) strips ".json".
        QCOMPARE(files.size(), 28);
        for (const QString& file : files) {
            const QString name = file.chopped(5);
            QTest::addRow("%s", qPrintable(name)) << name << false;
            QTest::addRow("%s shadowed", qPrintable(name)) << name << true;
        }
    }

    void stillsAreTheFirstFrames()
    {
        QFETCH(QString, name);
        QFETCH(bool, shadowed);
        const QColor grey(0x60, 0x70, 0x80);

        QQmlComponent component(&m_engine);
        // A bare player at 100×100, the same size as the window and the rendered still. autoPlay
        // is off so the frame stays where gotoAndStop puts it.
        component.setData("import QtQuick\nimport Brannox\nVectorAnimationPlayer { autoPlay: "
                          "false; width: 100; height: 100 }",
                          QUrl(QStringLiteral("file:///scene/Icon.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QQuickItem> player(qobject_cast<QQuickItem*>(component.create()));
        QQuickWindow window;
        window.setColor(grey);
        window.resize(100, 100);
        player->setParentItem(window.contentItem());
        player->setProperty("source", shadowed ? Brannox::WeatherIcon::shadowedSource(name)
                                               : Brannox::WeatherIcon::source(name));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Waits for the player to load its source before seeking.
        QTRY_COMPARE(player->property("status").toInt(), 2);
        // Shows frame 0 and stops there.
        QMetaObject::invokeMethod(player.get(), "gotoAndStop", Q_ARG(int, 0));

        QImage still(window.size(), QImage::Format_RGB32);
        // The still is drawn on the same grey as the window, so transparent areas compare equal.
        still.fill(grey);
        QSvgRenderer svg(QStringLiteral(":/qt/qml/Brannox/Weather/Animations/stills/") + name +
                         (shadowed ? QStringLiteral(".shadowed.svg") : QStringLiteral(".svg")));
        QVERIFY(svg.isValid());
        QPainter painter(&still);
        svg.render(&painter, QRectF(QPointF(0, 0), still.size()));
        painter.end();

        // Counts pixels whose largest channel difference exceeds 64. For example, red 200 against
        // 120 (80) counts, but 200 against 150 (50) does not. A grab of another size counts every
        // pixel, so the check fails.
        const auto differing = [&] {
            const QImage frame = window.grabWindow().convertToFormat(QImage::Format_RGB32);
            if (frame.size() != still.size())
                return frame.width() * frame.height();
            int count = 0;
            for (int y = 0; y < frame.height(); ++y) {
                for (int x = 0; x < frame.width(); ++x) {
                    const QColor a = frame.pixelColor(x, y);
                    const QColor b = still.pixelColor(x, y);
                    const int difference =
                        std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                  std::abs(a.blue() - b.blue())});
                    count += difference > 64 ? 1 : 0;
                }
            }
            return count;
        };
        // Edges are smoothed differently; a shape out of place differs over hundreds. The
        // player draws its first frame on a later turn, sooner or later with the machine's load.
        int last = 0;
        // Retries for up to 5 s until fewer than 150 of the 10,000 pixels differ. `last` keeps the
        // final count for the failure message.
        QVERIFY2(QTest::qWaitFor([&] { return (last = differing()) < 150; }, 5000),
                 qPrintable(QString::number(last)));
        // The player is declared before the window, so without this the unique_ptr would delete
        // the item after its window was gone.
        player.reset();
    }

    // Small: the header alone, as a column. Medium: the header as a row and the hours. Large:
    // the hours between two dividers and the days below.
    void layouts_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("headerIsRow");
        QTest::addColumn<bool>("dividers");

        // Small shows no hours, no days and no dividers, with the header as a column.
        QTest::newRow("small") << "small" << 0 << 0 << false << false;
        QTest::newRow("medium") << "medium" << 6 << 0 << true << false;
        QTest::newRow("large") << "large" << 6 << 4 << true << true;
    }

    void layouts()
    {
        QFETCH(QString, size);
        QFETCH(int, hours);
        QFETCH(int, days);
        QFETCH(bool, headerIsRow);
        QFETCH(bool, dividers);

        WeatherWidget widget(Components{{"size", size},
                                        {"animateIcons", false},
                                        {"show24Time", true},
                                        {"location", Location::milano().components()}});
        PendingWeatherService service;
        widget.setServices(&service.manager, nullptr);
        HostedWeather view(m_engine, widget);
        QVERIFY(view.isReady());

        // Counts visible cells among hour0 to hour5. Each must be 50×62. With no forecast given,
        // they come from the sample.
        int cells = 0;
        for (int index = 0; index < 6; ++index) {
            const QString name = QStringLiteral("hour%1").arg(index);
            if (!view.shows(name))
                continue;
            ++cells;
            QCOMPARE(view.place(name).size(), QSizeF(50, 62));
        }
        QCOMPARE(cells, hours);
        int rows = 0;
        // Day rows day0 to day3, each 30 high when shown.
        for (int index = 0; index < 4; ++index) {
            const QString name = QStringLiteral("day%1").arg(index);
            if (!view.shows(name))
                continue;
            ++rows;
            QCOMPARE(view.place(name).height(), 30.0);
        }
        QCOMPARE(rows, days);
        QCOMPARE(view.shows(QStringLiteral("topDivider")), dividers);
        QCOMPARE(view.shows(QStringLiteral("bottomDivider")), dividers);

        const QRectF name = view.place(QStringLiteral("nameBlock"));
        const QRectF condition = view.place(QStringLiteral("conditionBlock"));
        const QRectF all(QPointF(0, 0), view.window().size());
        // As a row, the condition block shares the name block's top, ends 14 from the widget's
        // right edge and sits to the right of the name.
        if (headerIsRow) {
            QCOMPARE(condition.top(), name.top());
            QCOMPARE(condition.right(), all.right() - 14);
            QVERIFY(condition.left() > name.left());
        } else {
            // As a column, the condition block may overlap the name block's bottom by at most 8,
            // and both share a left edge.
            QVERIFY(condition.top() >= name.bottom() - 8);
            QCOMPARE(condition.left(), name.left());
        }
        // Everything inside the widget.
        for (const QString& item : {QStringLiteral("nameBlock"), QStringLiteral("conditionBlock")})
            QVERIFY2(all.contains(view.place(item)), qPrintable(item));
        if (hours > 0)
            QVERIFY(all.contains(view.place(QStringLiteral("hourRow"))));
        // The sample until a forecast comes: Milano's name.
        QCOMPARE(view.find(QStringLiteral("placeText"))->property("text").toString(),
                 QStringLiteral("Milano"));
        widget.setDeleted(true);
    }

    // A forecast of 3 hours shows 3 cells, centred.
    void fewerHoursStayCentred()
    {
        WeatherWidget widget(
            Components{{"size", "medium"},
                       {"animateIcons", false},
                       {"location", Location::milano().components()},
                       {"forecast", forecastWithHours(m_clock->now(), 3).components()}});
        PendingWeatherService service;
        widget.setServices(&service.manager, nullptr);
        HostedWeather view(m_engine, widget);
        QVERIFY(view.isReady());
        QVERIFY(view.shows(QStringLiteral("hour2")));
        QVERIFY(!view.shows(QStringLiteral("hour3")));
        const QRectF row = view.place(QStringLiteral("hourRow"));
        // Three 50-wide cells make a 150-wide row, whose centre must be the window's middle.
        QCOMPARE(row.width(), 150.0);
        QCOMPARE(row.center().x(), view.window().width() / 2.0);
        widget.setDeleted(true);
    }

    // With still icons, the 2 s checks and the replay ticks draw nothing: frames come only when
    // a text changes (the hours roll over at 15:00).
    void stillIconsDrawOnlyWithNewTexts()
    {
        WeatherWidget widget(Components{
            {"size", "large"},
            {"animateIcons", false},
            {"show24Time", true},
            {"location", Location::milano().components()},
            {"forecast", forecastWithHours(QDateTime(QDate(2026, 3, 2), QTime(13, 0), Qt::UTC), 12)
                             .components()}});
        PendingWeatherService service;
        widget.setServices(&service.manager, nullptr);
        HostedWeather view(m_engine, widget);
        QVERIFY(view.isReady());
        // Lets the first frames finish before frames are counted.
        QTest::qWait(100);
        int frames = 0;
        QObject::connect(&view.window(), &QQuickWindow::frameSwapped, &view.window(),
                         [&] { ++frames; });

        int framesAtTurns = 0;
        int framesBetween = 0;
        int turns = 0;
        int lastTurn = -10;
        // 90 steps of 2 s cover 180 s of clock time. From 14:58:01 the clock reaches 15:00:01 at
        // step index 59, where the hour entries roll over.
        for (int step = 0; step < 90; ++step) {
            const QVariantList before = widget.hourEntries();
            m_clock->advance(2s);
            const int was = frames;
            QTest::qWait(10);
            // A change in the hour entries marks a turn, which must produce at least one frame.
            if (widget.hourEntries() != before) {
                ++turns;
                lastTurn = step;
                QTRY_VERIFY(frames > was);
            }
            (step - lastTurn <= 2 ? framesAtTurns : framesBetween) += frames - was;
        }
        QCOMPARE(turns, 1);
        QCOMPARE(framesBetween, 0);
        // The turn may cost at most 3 frames, and nothing else may draw.
        QVERIFY2(framesAtTurns <= 3, qPrintable(QString::number(framesAtTurns)));
        widget.setDeleted(true);
    }

    // Animated: after the replay starts, the current condition plays first, then the hours.
    void replayPlaysTheIcons()
    {
        WeatherWidget widget(
            Components{{"size", "medium"},
                       {"location", Location::milano().components()},
                       {"forecast", forecastWithHours(m_clock->now(), 8).components()}});
        PendingWeatherService service;
        widget.setServices(&service.manager, nullptr);
        HostedWeather view(m_engine, widget);
        QVERIFY(view.isReady());
        const auto animated = [&view](int slot) {
            QQuickItem* icon = view.find(QStringLiteral("weatherIcon%1").arg(slot));
            return icon && icon->property("isAnimated").toBool();
        };
        // Before the replay starts, no icon is animated.
        QVERIFY(!animated(0));
        QCoreApplication::processEvents();
        // Advancing by zero lets anything due on the manual clock at the current instant run after
        // the queued events.
        m_clock->advance(0ms);
        QTRY_VERIFY(animated(0));
        QVERIFY(!animated(1));
        // The condition icon plays through the animation item, which now exists.
        QTRY_VERIFY(view.find(QStringLiteral("weatherAnimation")));
        // 500 ms in, the first hour icon plays but the second does not yet.
        m_clock->advance(500ms);
        QVERIFY(animated(1));
        QVERIFY(!animated(2));
        // 3.5 s in, the sixth hour icon plays too.
        m_clock->advance(3s);
        QVERIFY(animated(6));
        widget.setDeleted(true);
    }

    // Through the real weather request: the service's values in the view. The picture is kept
    // for a look (weather-medium.png in the test's folder).
    void forecastFromTheWeatherService()
    {
        // The real clock goes back, so the request and the fixture built from currentDateTimeUtc
        // agree on the time. cleanup sets the same clock again.
        Brannox::Clock::setShared(m_previousClock);
        using namespace Tirvelle::Test;
        WeatherTestAccount account;
        // Every request gets a 200 with a fixture reply for the current moment.
        LoopbackHttpsServer server([](const HttpRequest&) {
            return HttpResponse{200, WeatherReplyFixture::text(WeatherReplyFixture::reply(
                                         QDateTime::currentDateTimeUtc()))};
        });
        // The test account points at the loopback server and is stored in the standard defaults.
        account.account.host = server.host();
        account.store(Brannox::UserDefaults::standard());
        FakeNetworkStatusMonitor network;
        Brannox::NetworkSession session(network);
        // The client configuration lets the session accept the loopback server's certificate.
        session.setSslConfiguration(LoopbackHttpsServer::clientConfiguration());
        // The scope guard restores the previous shared session even when a check returns early.
        auto* previousSession = Brannox::NetworkSession::setShared(&session);
        const auto restore =
            qScopeGuard([&] { Brannox::NetworkSession::setShared(previousSession); });

        Brannox::WeatherManager weather;
        WeatherWidget widget(Components{{"size", "medium"},
                                        {"temperatureType", QStringLiteral("\u00BAC")},
                                        {"location", Location::milano().components()}});
        widget.setServices(&weather, nullptr);
        HostedWeather view(m_engine, widget);
        QVERIFY(view.isReady());
        // Waits up to 20 s for the real request to yield a forecast.
        QTRY_VERIFY_WITH_TIMEOUT(widget.forecast(), 20000);
        // A single request must have been made for the forecast.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(view.find(QStringLiteral("temperatureText"))->property("text").toString(),
                 QStringLiteral("13\u00BA"));
        QCOMPARE(view.find(QStringLiteral("conditionText"))->property("text").toString(),
                 widget.forecast()->condition);
        QCOMPARE(view.find(QStringLiteral("highLowText"))->property("text").toString(),
                 QStringLiteral("H:19\u00BA  L:7\u00BA"));
        // Waits so the window has drawn before the picture is saved in the current directory.
        QTest::qWait(300);
        view.window().grabWindow().save(
            QDir::current().filePath(QStringLiteral("weather-medium.png")));
        widget.setDeleted(true);
    }

private:
    QQmlEngine m_engine;
    // Optional, so each init can emplace a new clock in place. The shared clock points into it.
    std::optional<ManualClock> m_clock;
    // The clock that was shared before init, restored by cleanup and by the last test.
    Brannox::Clock* m_previousClock = nullptr;
};

TIRVELLE_TEST_MAIN(TestWeatherWidgetView)
#include "tst_WeatherWidgetView.moc"
