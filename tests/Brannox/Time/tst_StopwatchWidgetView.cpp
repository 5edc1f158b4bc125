/*
 * Renders the stopwatch's QML view in a test window for each widget size and checks its layout,
 * texts, button states and colours, driving it with clicks and a manual clock. HostedView extends
 * the support class that hosts one view of a widget. It adds a click that records a failure when
 * no item is clicked, and a reader for the visible lap rows in on-screen order. sizeOf gives the
 * window size for each size type. All views share one QQmlEngine, whose import path is added in
 * initTestCase.
 */
#include "Brannox/Time/StopwatchWidget.h"
#include "tests/Support/HostedWidgetView.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <memory>

using Brannox::StopwatchWidget;
using Brannox::WidgetSizeType;
using namespace std::chrono_literals;

namespace {

/// One stopwatch view in its own window, hosted the way a widget window hosts it.
class HostedView : public Tirvelle::Test::HostedWidgetView
{
public:
    using HostedWidgetView::HostedWidgetView;

    // QVERIFY inside a helper records the failure and returns from click only, not from the
    // calling test.
    void click(const char* name) { QVERIFY(HostedWidgetView::click(QLatin1String(name))); }
    /// "Lap N|time" rows of the laps list, top to bottom, then "divider" when it closes.
    QStringList lapRows() const
    {
        // Each row is paired with its scene y so the rows can be sorted into on-screen order,
        // whatever order findItems returns them in.
        QList<std::pair<double, QString>> rows;
        for (QQuickItem* name : Tirvelle::Test::findItems(item(), QStringLiteral("lapName"))) {
            // The name and time labels share a parent row, so the time label is looked up under
            // the name's parent.
            auto* row = name->parentItem();
            auto* time = Tirvelle::Test::findItem(row, QStringLiteral("lapTime"));
            // Rows whose name label is hidden are skipped.
            if (!name->isVisible())
                continue;
            rows.append({row->mapToScene(QPointF()).y(), name->property("text").toString() + u'|' +
                                                             time->property("text").toString()});
        }
        // Pairs sort by y first, top to bottom; only an equal y would fall back to the text.
        std::sort(rows.begin(), rows.end());
        QStringList texts;
        for (const auto& row : rows)
            texts.append(row.second);
        return texts;
    }
};

QSize sizeOf(WidgetSizeType size)
{
    // Window sizes in points; any type other than small or medium gets the large square.
    switch (size) {
    case WidgetSizeType::small:
        return {155, 155};
    case WidgetSizeType::medium:
        return {330, 155};
    default:
        return {330, 330};
    }
}

} // namespace

class TestStopwatchWidgetView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Lets the engine find QML modules stored in resources under qrc:/qt/qml.
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    void layoutBySize_data()
    {
        QTest::addColumn<WidgetSizeType>("size");
        QTest::addColumn<bool>("showMilliseconds");
        QTest::addColumn<QString>("time");
        QTest::addColumn<double>("timeFont");
        QTest::addColumn<double>("diameter");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("listsLaps");
        // Small and medium show Reset on the left and no lap list; only large shows Lap and lists
        // its laps.
        QTest::newRow("small") << WidgetSizeType::small << true << "00:00.00" << 30.0 << 32.0
                               << "Reset" << false;
        QTest::newRow("medium without hundredths")
            << WidgetSizeType::medium << false << "00:00" << 55.0 << 45.0 << "Reset" << false;
        QTest::newRow("large") << WidgetSizeType::large << true << "00:00.00" << 60.0 << 70.0
                               << "Lap" << true;
    }
    void layoutBySize()
    {
        QFETCH(WidgetSizeType, size);
        QFETCH(bool, showMilliseconds);
        QFETCH(QString, time);
        QFETCH(double, timeFont);
        QFETCH(double, diameter);
        QFETCH(QString, left);
        QFETCH(bool, listsLaps);

        StopwatchWidget widget(false);
        widget.editWindow([size](Brannox::WidgetWindow& window) { window.setSizeType(size); });
        widget.setShowMilliseconds(showMilliseconds);
        // The view is built after the size and setting are applied, so its first layout already
        // reflects them.
        HostedView view(m_engine, widget, sizeOf(size));
        QVERIFY(view.isReady());

        QCOMPARE(view.text("timeText"), time);
        QCOMPARE(view.find("timeText")->property("pixelSize").toDouble(), timeFont);
        QCOMPARE(view.find("rightButton")->width(), diameter);
        QCOMPARE(view.text("leftButton"), left);
        // At zero the left button is disabled for every size.
        QVERIFY(!view.find("leftButton")->isEnabled());
        QCOMPARE(view.text("rightButton"), QStringLiteral("Start"));
        // find returns null when no item has that name, so the presence of the lap list is what
        // gets compared.
        QCOMPARE(view.find("lapList") != nullptr, listsLaps);
        // The buttons sit at the bottom, inside the 16-point padding.
        const QQuickItem* right = view.find("rightButton");
        // The right button's bottom-right corner must sit exactly 16 points from the right edge
        // and no lower than 16 from the bottom, with half a point of slack.
        const QPointF corner = right->mapToScene(QPointF(right->width(), right->height()));
        QCOMPARE(qRound(corner.x()), sizeOf(size).width() - 16);
        QVERIFY(corner.y() <= sizeOf(size).height() - 16 + 0.5);
    }

    // The edge case of a large stopwatch: laps at 10 s and 25 s, listed latest first, then Stop
    // and Reset, all by clicks.
    void lapsByClicks()
    {
        Tirvelle::Test::ManualClock clock;
        Tirvelle::Test::SharedClockScope installed(clock);
        StopwatchWidget widget(false);
        widget.editWindow(
            [](Brannox::WidgetWindow& window) { window.setSizeType(WidgetSizeType::large); });
        HostedView view(m_engine, widget, sizeOf(WidgetSizeType::large));
        QVERIFY(view.isReady());

        view.click("rightButton");
        QCOMPARE(view.text("rightButton"), QStringLiteral("Stop"));
        QVERIFY(!view.find("leftButton")->isEnabled()); // Lap at zero
        clock.advance(10s);
        // The shared ticker on the manual clock keeps the view's text in step: after 10 s it reads
        // 00:10.00.
        QCOMPARE(view.text("timeText"), QStringLiteral("00:10.00"));
        view.click("leftButton");
        clock.advance(15s);
        view.click("leftButton");
        // Laps are stored as lengths, 10 and then 25 - 10 = 15, not as the total at each click.
        QCOMPARE(widget.laps(), (QList<double>{10, 15}));
        // QTRY_COMPARE waits for the QML list to rebuild, with the newest lap, Lap 2, at the top.
        QTRY_COMPARE(view.lapRows(), (QStringList{QStringLiteral("Lap 2|00:15.00"),
                                                  QStringLiteral("Lap 1|00:10.00")}));
        auto* list = view.find("lapList");
        QVERIFY(list);
        // The list's footer closes the laps and is shown while any are listed.
        QQuickItem* footer = list->property("footerItem").value<QQuickItem*>();
        QVERIFY(footer && footer->isVisible());

        view.click("rightButton");
        QCOMPARE(view.text("rightButton"), QStringLiteral("Start"));
        // Once stopped, the left button becomes Reset.
        QCOMPARE(view.text("leftButton"), QStringLiteral("Reset"));
        // Changing the setting on the model redraws the lap times without hundredths.
        widget.setShowMilliseconds(false);
        QTRY_COMPARE(view.lapRows(),
                     (QStringList{QStringLiteral("Lap 2|00:15"), QStringLiteral("Lap 1|00:10")}));
        // Reset clears the time and the laps, and the footer hides with the empty list.
        view.click("leftButton");
        QCOMPARE(view.text("timeText"), QStringLiteral("00:00"));
        QVERIFY(widget.laps().isEmpty());
        QVERIFY(!widget.isTimerRunning());
        QTRY_VERIFY(view.lapRows().isEmpty());
        QVERIFY(!footer->isVisible());
    }

    // A stopwatch shown in two windows: started in one, stopped in the other, it counts the
    // running time once, not the paused time and not twice.
    void mirroredViewsShareOneTime()
    {
        Tirvelle::Test::ManualClock clock;
        Tirvelle::Test::SharedClockScope installed(clock);
        StopwatchWidget widget(false);
        widget.editWindow(
            [](Brannox::WidgetWindow& window) { window.setSizeType(WidgetSizeType::medium); });
        HostedView main(m_engine, widget, sizeOf(WidgetSizeType::medium));
        // Both views show the same widget object, so a click in either reaches one model and both
        // show its state.
        HostedView mirror(m_engine, widget, sizeOf(WidgetSizeType::medium));
        QVERIFY(main.isReady() && mirror.isReady());

        // The 100 s before the first start are not counted.
        clock.advance(100s);
        main.click("rightButton");
        QCOMPARE(mirror.text("rightButton"), QStringLiteral("Stop"));
        clock.advance(2s);
        mirror.click("rightButton");
        QCOMPARE(main.text("rightButton"), QStringLiteral("Start"));
        QCOMPARE(main.text("timeText"), QStringLiteral("00:02.00"));
        QCOMPARE(mirror.text("timeText"), main.text("timeText"));

        clock.advance(30s); // stopped: not counted
        mirror.click("rightButton");
        clock.advance(1s);
        main.click("rightButton");
        // The first run adds 2 s and the second adds 1 s, so the total is 3.0; the 100 s before
        // and the 30 s paused are left out.
        QCOMPARE(widget.duration(), 3.0);
        QCOMPARE(main.text("timeText"), QStringLiteral("00:03.00"));
        QCOMPARE(mirror.text("timeText"), QStringLiteral("00:03.00"));
    }

    // Lap/Reset is veiled while there is nothing to reset, and only then: at zero, not once
    // it runs, again after Reset.
    void leftButtonIsVeiledAtZero()
    {
        Tirvelle::Test::ManualClock clock;
        Tirvelle::Test::SharedClockScope installed(clock);
        StopwatchWidget widget(false);
        widget.editWindow(
            [](Brannox::WidgetWindow& window) { window.setSizeType(WidgetSizeType::medium); });
        HostedView view(m_engine, widget, sizeOf(WidgetSizeType::medium));
        QVERIFY(view.isReady());
        // On the disc, below the label; and the view's background left of the button.
        const double diameter = view.find("leftButton")->width();
        // disc samples inside the left button, low down below its label, and ground samples the
        // background 8 points to its left at the same height.
        const QPointF disc(diameter / 2, diameter * 0.85);
        const QColor ground = view.colorAt("leftButton", QPointF(-8, diameter * 0.85));
        // The button's own fill, gray at 0.8, on that background.
        auto unveiled = [&ground](const QColor& drawn) {
            // The fill's channels are given as fractions of 255. Drawn at 0.8 opacity, the
            // expected pixel per channel is 0.8 times the fill plus 0.2 times the ground, within 2
            // levels.
            const double fill[] = {0.557 * 255, 0.557 * 255, 0.576 * 255};
            const int channels[] = {ground.red(), ground.green(), ground.blue()};
            const int shown[] = {drawn.red(), drawn.green(), drawn.blue()};
            for (int i = 0; i < 3; ++i) {
                if (qAbs(shown[i] - (0.8 * fill[i] + 0.2 * channels[i])) > 2)
                    return false;
            }
            return true;
        };

        const QColor atZero = view.colorAt("leftButton", disc);
        // At zero the sampled pixel must differ from that blend, because the button is drawn
        // veiled.
        QVERIFY2(!unveiled(atZero), qPrintable(atZero.name()));
        view.click("rightButton");
        clock.advance(3s);
        const QColor running = view.colorAt("leftButton", disc);
        QVERIFY2(unveiled(running), qPrintable(running.name() + u' ' + ground.name()));
        view.click("rightButton");
        QVERIFY(unveiled(view.colorAt("leftButton", disc)));
        view.click("leftButton");
        QCOMPARE(view.text("timeText"), QStringLiteral("00:00.00"));
        // After Reset the pixel matches the one seen at zero exactly.
        QCOMPARE(view.colorAt("leftButton", disc), atZero);
    }

    void unsupportedSizeDrawsAsLarge()
    {
        StopwatchWidget widget(false);
        widget.editWindow([](Brannox::WidgetWindow& window) {
            window.setSizeType(WidgetSizeType::xLandscapeLarge);
        });
        // The view warns that this size is not supported. ignoreMessage expects that warning, so
        // it is neither printed nor allowed to go missing.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Not supported")));
        HostedView view(m_engine, widget, {680, 330});
        QVERIFY(view.isReady());
        // The view lays out as large, with 70-point buttons and a lap list.
        QCOMPARE(view.find("rightButton")->width(), 70.0);
        QVERIFY(view.find("lapList"));
    }

private:
    // One engine serves every view in the test case, while each test builds and destroys its own
    // views.
    QQmlEngine m_engine;
};

TIRVELLE_TEST_MAIN(TestStopwatchWidgetView)
#include "tst_StopwatchWidgetView.moc"
