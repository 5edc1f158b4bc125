/*
 * Checks what the clock widget puts on screen and how its weather icon animations are built. The
 * widget tests build a ClockWidget from a Components map, host it with HostedWidgetView on the one
 * shared QML engine, and look up items by object name to read their text, visibility and position.
 * init installs a fresh ManualClock as the shared clock before every test function, and cleanup
 * puts the earlier one back, so the widget reads a fixed instant. The remaining tests load the
 * WeatherIcon animation files directly and check that they exist, move, and carry a shadow.
 */
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Time/ClockWidget.h"
#include "Brannox/Weather/NetworkSession.h"
#include "Brannox/Weather/WeatherIcon.h"
#include "Brannox/Weather/WeatherManager.h"
#include "tests/Brannox/Weather/WeatherReplyFixture.h"
#include "tests/Brannox/Weather/WeatherTestAccount.h"
#include "tests/Support/FakeNetworkStatusMonitor.h"
#include "tests/Support/HostedWidgetView.h"
#include "tests/Support/LoopbackHttpsServer.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

using Brannox::ClockWidget;
using Brannox::Components;
using Brannox::Location;
using Brannox::WidgetSizeType;
using Tirvelle::Test::ManualClock;
using namespace std::chrono_literals;

namespace {

using HostedClock = Tirvelle::Test::HostedWidgetView;

} // namespace

class TestClockWidgetView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The import path is set once on the shared engine so that both the hosted views and the
    // inline QML in everyIconAnimates can resolve "import Brannox".
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    void init()
    {
        // emplace replaces the previous test's clock. The tests expect "10:05" for Milano from
        // this 9:05:01 UTC start, and the extra second puts the next minute turn thirty 2 s steps
        // away.
        m_clock.emplace(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 1), Qt::UTC));
        // setShared returns the clock it replaces; keeping it lets cleanup and
        // iconFromTheWeatherService put that clock back.
        m_previousClock = Brannox::Clock::setShared(&*m_clock);
    }

    // QtTest runs this after every test function, even a failing one, so a manual clock never
    // leaks into the next test.
    void cleanup() { Brannox::Clock::setShared(m_previousClock); }

    void informationLine_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("showDate");
        QTest::addColumn<bool>("showLocation");
        // A separator is expected only for the medium size with both the date and the place shown.
        QTest::addColumn<bool>("separator");

        QTest::newRow("medium, date and place") << "medium" << true << true << true;
        QTest::newRow("medium, place alone") << "medium" << false << true << false;
        QTest::newRow("medium, date alone") << "medium" << true << false << false;
        QTest::newRow("small, date and place") << "small" << true << true << false;
        QTest::newRow("small, place alone") << "small" << false << true << false;
    }

    void informationLine()
    {
        QFETCH(QString, size);
        QFETCH(bool, showDate);
        QFETCH(bool, showLocation);
        QFETCH(bool, separator);

        // show24Time is false so the meridiem text appears.
        ClockWidget widget(Components{{"size", size},
                                      {"showDate", showDate},
                                      {"showLocation", showLocation},
                                      {"show24Time", false},
                                      {"location", Location::milano().components()}});
        HostedClock view(m_engine, widget);
        QVERIFY(view.isReady());
        QCOMPARE(view.find("timeText")->property("text").toString(), QStringLiteral("10:05"));
        QVERIFY(view.shows("meridiemText"));
        QCOMPARE(view.find("meridiemText")->property("text").toString(), QStringLiteral("AM"));
        QCOMPARE(view.shows("dateText"), showDate);
        // The date and place texts are compared even in rows where they are hidden, so they must
        // be filled in regardless of visibility.
        QCOMPARE(view.find("dateText")->property("text").toString(), QStringLiteral("Mon, Mar 2"));
        QCOMPARE(view.shows("separatorText"), separator);
        QCOMPARE(view.shows("locationText"), showLocation);
        QCOMPARE(view.find("locationText")->property("text").toString(), QStringLiteral("Milano"));
        if (showDate && showLocation) {
            // Medium: one line; small: the date above the place.
            const bool sameLine =
                view.place("dateText").y() == view.place("locationText").y() ||
                qAbs(view.place("dateText").y() - view.place("locationText").y()) < 4;
            QCOMPARE(sameLine, size == QLatin1String("medium"));
        }
        // Without a showWeather entry the icon frame stays hidden.
        QVERIFY(!view.shows("weatherIconFrame"));
    }

    void twentyFourHoursHasNoMarker()
    {
        ClockWidget widget(
            Components{{"show24Time", true}, {"location", Location::milano().components()}});
        HostedClock view(m_engine, widget);
        QVERIFY(view.isReady());
        // A morning hour reads the same in 24-hour form, so only the missing meridiem tells the
        // two modes apart.
        QCOMPARE(view.find("timeText")->property("text").toString(), QStringLiteral("10:05"));
        QVERIFY(!view.shows("meridiemText"));
    }

    // Between minute turns the 2 s checks change nothing on screen: frames come only with a new
    // minute.
    void drawsOnceAMinute()
    {
        ClockWidget widget(
            Components{{"show24Time", true}, {"location", Location::milano().components()}});
        HostedClock view(m_engine, widget);
        QVERIFY(view.isReady());
        // This lets the frames from first showing the window pass before counting starts.
        QTest::qWait(100);
        int frames = 0;
        QObject::connect(&view.window(), &QQuickWindow::frameSwapped, &view.window(),
                         [&] { ++frames; });

        // A new text draws, and the software renderer may follow with one more frame a moment
        // later; nothing draws in between.
        int framesAtTurns = 0;
        int framesBetween = 0;
        int turns = 0;
        // Frames from a turn step and the two steps after it count as at-turn frames, which allows
        // for a late software-rendered frame. Starting at -10 makes the steps before the first
        // turn count as between.
        int lastTurn = -10;
        // 150 steps of 2 s cover 300 s, from 9:05:01 to 9:10:01. The text changes at steps 29,
        // 89... no, at steps 29, 59, 89, 119 and 149, when 2(step+1) reaches a multiple of 60,
        // which gives five turns.
        for (int step = 0; step < 150; ++step) {
            const QString before = widget.timeText();
            m_clock->advance(2s);
            const int was = frames;
            QTest::qWait(10);
            if (widget.timeText() != before) {
                ++turns;
                lastTurn = step;
                // QTRY waits until the frame for the new text has arrived, so it is counted in
                // this step and not a later one.
                QTRY_VERIFY(frames > was);
            }
            (step - lastTurn <= 2 ? framesAtTurns : framesBetween) += frames - was;
        }
        QCOMPARE(turns, 5);
        QCOMPARE(framesBetween, 0);
        QVERIFY(framesAtTurns >= turns);
        // The bound allows each turn at most one trailing frame; the failure message prints the
        // count.
        QVERIFY2(framesAtTurns <= 2 * turns, qPrintable(QString::number(framesAtTurns)));
    }

    void weatherIconOnlyWithWeatherShown()
    {
        ClockWidget widget(
            Components{{"showWeather", false},
                       {"weather", QVariantMap{{"condition", "Clear"}, {"icon", "sun.max.fill"}}},
                       {"location", Location::milano().components()}});
        HostedClock view(m_engine, widget);
        QVERIFY(view.isReady());
        QVERIFY(!view.shows("weatherIconFrame"));
        // The icon's status is checked before showing weather, so the view has not started loading
        // it while it is hidden.
        QCOMPARE(view.find("weatherIcon")->property("status").toInt(), 0);

        widget.setShowWeather(true);
        QTRY_VERIFY(view.shows("weatherIconFrame"));
        // The animation item may not exist until weather is shown, so find is retried until it
        // returns an item.
        QTRY_VERIFY(view.find("weatherAnimation"));
        // This is the same status 2 that everyIconAnimates waits for before grabbing frames.
        QTRY_COMPARE(view.find("weatherAnimation")->property("status").toInt(), 2);
        QVERIFY(view.shows("locationText"));

        // The place hidden, the icon stays.
        widget.setShowLocation(false);
        // No wait is needed here: the test expects hiding the place to take effect at once,
        // without touching the icon frame.
        QVERIFY(!view.shows("locationText"));
        QVERIFY(view.shows("weatherIconFrame"));

        // Weather without an icon shows none.
        widget.setWeather(Brannox::Weather{QStringLiteral("Dust"), std::nullopt});
        QTRY_VERIFY(!view.shows("weatherIconFrame"));
        widget.setShowWeather(false);
    }

    // Through the real weather request: the service's condition gives the icon, drawn beside
    // the place. The picture is kept for a look (clock-weather.png in the test's folder).
    void iconFromTheWeatherService()
    {
        // This puts back the clock that was shared before init, so the widget reads the real time
        // that stamps the server's reply.
        Brannox::Clock::setShared(m_previousClock);
        using namespace Tirvelle::Test;
        WeatherTestAccount account;
        // Every request gets a 200 answer with the fixture reply.
        LoopbackHttpsServer server([](const HttpRequest&) {
            return HttpResponse{200, WeatherReplyFixture::text(WeatherReplyFixture::reply(
                                         QDateTime::currentDateTimeUtc()))};
        });
        account.account.host = server.host();
        // The test account is stored in the standard defaults with its host pointed at the
        // loopback server.
        account.store(Brannox::UserDefaults::standard());
        FakeNetworkStatusMonitor network;
        Brannox::NetworkSession session(network);
        // The session uses the loopback server's client TLS configuration.
        session.setSslConfiguration(LoopbackHttpsServer::clientConfiguration());
        auto* previousSession = Brannox::NetworkSession::setShared(&session);
        const auto restore =
            qScopeGuard([&] { Brannox::NetworkSession::setShared(previousSession); });

        Brannox::WeatherManager weather;
        ClockWidget widget(Components{{"showWeather", true},
                                      {"show24Time", true},
                                      {"location", Location::milano().components()}});
        // Only the weather service is given; the second service is null.
        widget.setServices(&weather, nullptr);
        HostedClock view(m_engine, widget);
        QVERIFY(view.isReady());
        // The long 20 s timeout covers the real HTTPS round trip; "cloud.sun.fill" is the icon
        // mapped from the fixture's condition.
        QTRY_COMPARE_WITH_TIMEOUT(widget.weatherIcon(), QStringLiteral("cloud.sun.fill"), 20000);
        // The server must see exactly one request, so the weather fetch is not repeated.
        QCOMPARE(server.requests().size(), 1);
        QTRY_VERIFY(view.find("weatherAnimation"));
        QTRY_COMPARE(view.find("weatherAnimation")->property("status").toInt(), 2);
        // This gives the loaded animation time to draw before the window is grabbed.
        QTest::qWait(300);

        const QImage picture = view.window().grabWindow();
        const QQuickItem* frame = view.find("weatherIconFrame");
        const QRect area = QRectF(frame->mapToScene(QPointF()), frame->size()).toRect();
        // The background is sampled 20 px to the right of the frame on its middle row.
        const QRgb background = picture.pixel(area.right() + 20, area.center().y());
        int drawn = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            // Counting starts 6 px in from the frame's left edge.
            for (int x = area.left() + 6; x <= area.right(); ++x)
                drawn += picture.pixel(x, y) != background ? 1 : 0;
        }
        // The check needs more than 100 pixels that differ from the background; the failure
        // message prints the count.
        QVERIFY2(drawn > 100, qPrintable(QString::number(drawn)));
        // The grab is saved to the working directory, as the comment above the test describes.
        picture.save(QDir::current().filePath(QStringLiteral("clock-weather.png")));
        widget.setDeleted(true);
    }

    // Every icon of the condition table has an animation that moves: two frames differ.
    void everyIconAnimates_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name :
             {QStringLiteral("sun.max.fill"), QStringLiteral("cloud.rain.fill"),
              QStringLiteral("cloud.bolt.fill"), QStringLiteral("wind.snow"),
              QStringLiteral("hurricane")})
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyIconAnimates()
    {
        QFETCH(QString, name);
        // Both the plain and the shadowed source must exist for every listed name.
        QVERIFY(!Brannox::WeatherIcon::source(name).isEmpty());
        QVERIFY(!Brannox::WeatherIcon::shadowedSource(name).isEmpty());

        QQmlComponent component(&m_engine);
        // The file URL gives the inline component a base URL and a name that appears in error
        // messages.
        component.setData("import QtQuick\nimport Brannox\nVectorAnimationPlayer { autoPlay: "
                          "false; width: 100; height: 100 }",
                          QUrl(QStringLiteral("file:///scene/Icon.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // setParentItem sets only the visual parent, so the unique_ptr stays the item's owner.
        std::unique_ptr<QQuickItem> player(qobject_cast<QQuickItem*>(component.create()));
        QQuickWindow window;
        window.resize(100, 100);
        player->setParentItem(window.contentItem());
        player->setProperty("source", Brannox::WeatherIcon::shadowedSource(name));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(player->property("status").toInt(), 2);
        // Frames 0 and 15 are each shown and left 50 ms to render; an icon that moves must grab
        // differently.
        QMetaObject::invokeMethod(player.get(), "gotoAndStop", Q_ARG(int, 0));
        QTest::qWait(50);
        const QImage first = window.grabWindow();
        QMetaObject::invokeMethod(player.get(), "gotoAndStop", Q_ARG(int, 15));
        QTest::qWait(50);
        const QImage later = window.grabWindow();
        QVERIFY(first != later);
        // Destroying the player here removes it while its window still exists. By declaration
        // order, the window would otherwise be destroyed first.
        player.reset();
    }

    void unknownIconsHaveNoAnimation()
    {
        // The names tested are an empty name, an unknown name and a relative path leading out of
        // the icon folder; all of them must give empty sources.
        for (const QString& name : {QString(), QStringLiteral("no.such.icon"),
                                    QStringLiteral("../Time/Animations/bell")}) {
            QVERIFY(Brannox::WeatherIcon::source(name).isEmpty());
            QVERIFY(Brannox::WeatherIcon::shadowedSource(name).isEmpty());
        }
    }

    // The shadow outlines each painted shape beneath its paint, in translucent black.
    void shadowBeneathEachPaint()
    {
        const QJsonObject animation =
            QJsonDocument::fromJson(Brannox::WeatherIcon::shadowed(QStringLiteral("cloud.fill")))
                .object();
        // The painted group, then its outline as a group of its own beneath it: the same
        // shapes, the fill turned into a translucent black stroke.
        const QJsonArray shapes =
            animation.value("layers").toArray().first().toObject().value("shapes").toArray();
        // The first layer must hold exactly two shape groups: the paint, then its outline.
        QCOMPARE(shapes.size(), 2);
        const QJsonArray painted = shapes.at(0).toObject().value("it").toArray();
        const QJsonArray outline = shapes.at(1).toObject().value("it").toArray();
        QCOMPARE(outline.size(), painted.size());
        qsizetype fill = -1;
        // Every item other than the fill must be copied unchanged. If there are several fills,
        // fill keeps the last one's index.
        for (qsizetype index = 0; index < painted.size(); ++index) {
            if (painted.at(index).toObject().value("ty") == QLatin1String("fl"))
                fill = index;
            else
                QCOMPARE(outline.at(index), painted.at(index));
        }
        QVERIFY(fill >= 0);
        const QJsonObject shadow = outline.at(fill).toObject();
        // The fill's slot in the outline becomes a stroke ("st").
        QCOMPARE(shadow.value("ty").toString(), QStringLiteral("st"));
        QCOMPARE(shadow.value("c").toObject().value("k").toArray(),
                 (QJsonArray{0, 0, 0, Brannox::WeatherIcon::shadowOpacity}));
        // The stroke width is twice shadowWidth.
        QCOMPARE(shadow.value("w").toObject().value("k").toDouble(),
                 2 * Brannox::WeatherIcon::shadowWidth);
    }

private:
    // This is the one engine shared by every hosted view and inline component in the class.
    QQmlEngine m_engine;
    // The optional lets init build a new clock for each test in place.
    std::optional<ManualClock> m_clock;
    // This holds the shared clock from before init, restored by cleanup.
    Brannox::Clock* m_previousClock = nullptr;
};

// The moc include below is needed because this .cpp file declares a Q_OBJECT class.
TIRVELLE_TEST_MAIN(TestClockWidgetView)
#include "tst_ClockWidgetView.moc"
