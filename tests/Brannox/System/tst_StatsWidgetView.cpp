/*
 * Shows the statistics widget's QML view at each size and checks the percentages, descriptions,
 * ring sizes and program rows it displays. A FakeSystemStatistics is installed as the shared
 * statistics source for the whole test case. HostedView builds a StatsWidget, sets its window size
 * type and then hosts its view in the shared QQmlEngine. A ManualClock installed in each test
 * drives the shared Stats sampler. Further tests check that only the large size lists programs,
 * that layout runs without binding loops, that the sampler runs only while some view is shown, and
 * that a sample moves a ring in a single change.
 */
#include "Brannox/Foundation/SystemStatistics.h"
#include "Brannox/System/Stats.h"
#include "Brannox/System/StatsFigures.h"
#include "Brannox/System/StatsWidget.h"
#include "tests/Support/FakeSystemStatistics.h"
#include "tests/Support/HostedWidgetView.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>
#include <optional>

using Brannox::StatsWidget;
using Brannox::WidgetSizeType;
using Tirvelle::Test::FakeSystemStatistics;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::SharedClockScope;
using namespace std::chrono_literals;

namespace {

/// One statistics view of its own widget, hosted as a widget window hosts it.
class HostedView
{
public:
    // The size type is set on the widget first. m_view is an optional so that it can be emplaced
    // only after that.
    HostedView(QQmlEngine& engine, WidgetSizeType size)
    {
        m_widget.editWindow([size](Brannox::WidgetWindow& window) { window.setSizeType(size); });
        m_view.emplace(engine, m_widget);
    }

    bool isReady() const { return m_view->isReady(); }
    QQuickWindow& window() { return m_view->window(); }
    QQuickItem* find(const char* name) const { return m_view->find(QLatin1String(name)); }
    QString text(const char* name) const { return m_view->text(QLatin1String(name)); }
    QStringList texts(const char* name) const { return m_view->texts(QLatin1String(name)); }

private:
    // Declared before m_view, so it is built first and destroyed after the view that uses it.
    StatsWidget m_widget{false};
    std::optional<Tirvelle::Test::HostedWidgetView> m_view;
};

} // namespace

class StatsWidgetViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Ticks 10, 10 and 80 give 20% load, 1 GiB available of 2 GiB is 50%, and the volume is
        // 75% used.
        m_system.stat = "cpu  10 0 10 80 0 0 0 0 0 0\n";
        m_system.meminfo = "MemTotal: 2097152 kB\nMemAvailable: 1048576 kB\n";
        m_system.volume = {{1e9, 0.25e9, 0.25e9}};
        m_system.runningApplications = {
            {10, "editor"}, {11, "shell"}, {12, "player"}, {13, "late"}};
        // The listing has no row for pid 13, so "late" shows 0% and 0%.
        m_system.listing = "PID %CPU %MEM\n10 1.5 2.2\n11 0.0 0.1\n12 30.2 4.0\n";
        // setShared returns the previous source, which cleanupTestCase restores.
        m_previous = Brannox::SystemStatistics::setShared(&m_system);
    }
    void cleanupTestCase() { Brannox::SystemStatistics::setShared(m_previous); }

    void figuresBySize_data()
    {
        QTest::addColumn<WidgetSizeType>("size");
        QTest::addColumn<double>("ring");
        QTest::addColumn<double>("line");
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<QStringList>("apps");
        // Only a size that shows the programs has them listed (a `ps` every 15 s).
        QTest::addColumn<bool>("listsPrograms");
        // Small shows no descriptions and no programs, medium adds the byte descriptions, and
        // large also lists programs.
        QTest::newRow("small") << WidgetSizeType::small << 50.0 << 5.0 << QStringList{}
                               << QStringList{} << false;
        QTest::newRow("medium") << WidgetSizeType::medium << 100.0 << 10.0
                                << QStringList{"1GB/2GB", "750MB/1GB"} << QStringList{} << false;
        // Most processor first; equal shares keep the user's process order.
        QTest::newRow("large") << WidgetSizeType::large << 100.0 << 10.0
                               << QStringList{"1GB/2GB", "750MB/1GB"}
                               << QStringList{"player 31% 4%", "editor 2% 3%", "shell 0% 1%",
                                              "late 0% 0%"}
                               << true;
    }
    void figuresBySize()
    {
        QFETCH(WidgetSizeType, size);
        QFETCH(double, ring);
        QFETCH(double, line);
        QFETCH(QStringList, descriptions);
        QFETCH(QStringList, apps);
        QFETCH(bool, listsPrograms);
        // The figures' row lays itself out in one pass.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop")));
        ManualClock clock;
        SharedClockScope installed(clock);
        HostedView view(m_engine, size);
        QVERIFY(view.isReady());
        QCOMPARE(view.texts("cpuPercent") + view.texts("ramPercent") + view.texts("hdPercent"),
                 (QStringList{"20", "50", "75"}));
        QCOMPARE(view.texts("cpuName") + view.texts("ramName") + view.texts("hdName"),
                 (QStringList{"CPU", "RAM", "HD"}));
        QCOMPARE(view.texts("ramDescription") + view.texts("hdDescription"), descriptions);
        QCOMPARE(view.find("rings")->width(), ring);
        QCOMPARE(view.find("cpuRing")->property("lineWidth").toDouble(), line);
        // The HD ring is six line widths narrower than the whole: 100 - 6*10 = 40 at medium and 50
        // - 30 = 20 at small.
        QCOMPARE(view.find("hdRing")->width(), ring - 6 * line);
        // Ring values are fractions, so 50% is 0.5.
        QCOMPARE(view.find("ramRing")->property("value").toDouble(), 0.5);
        QStringList rows;
        const QStringList names = view.texts("appName");
        const QStringList cpus = view.texts("appCpu");
        const QStringList rams = view.texts("appRam");
        for (qsizetype i = 0; i < names.size(); ++i)
            rows.append(names[i] + u' ' + cpus.value(i) + u' ' + rams.value(i));
        // Program rows arrive through the asynchronous listing, so this waits for them.
        QTRY_COMPARE(rows.size(), apps.size());
        QCOMPARE(rows, apps);
        const int listings = m_system.listings;
        // After one more listing interval, a new listing has started only for the size that shows
        // programs.
        clock.advance(Brannox::Stats::appsInterval);
        QCOMPARE(m_system.listings > listings, listsPrograms);
        QCOMPARE(Brannox::Stats::shared().isListingPrograms(), listsPrograms);
    }

    void percentagesStayWithinTheRing()
    {
        QCOMPARE(Brannox::StatsFigures::clamped(150), 100);
        QCOMPARE(Brannox::StatsFigures::clamped(-3), 0);
        QCOMPARE(Brannox::StatsFigures::clamped(42), 42);
    }

    // A description that changes on screen moves the flexible space once, without a loop.
    void aNewDescriptionLaysOutInOnePass()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop")));
        ManualClock clock;
        SharedClockScope installed(clock);
        HostedView view(m_engine, WidgetSizeType::medium);
        QVERIFY(view.isReady());
        QTRY_COMPARE(view.texts("ramDescription"), QStringList{"1GB/2GB"});
        const QQuickItem* name = view.find("ramName");
        // The scene x of the name's trailing edge.
        const auto nameEnd = [name] { return name->mapToScene(QPointF(name->width(), 0)).x(); };
        const double end = nameEnd();
        const auto before = m_system.meminfo;
        // 24 GiB total with 22 GiB available means 2 GiB used.
        m_system.meminfo = "MemTotal: 25165824 kB\nMemAvailable: 23068672 kB\n";
        // Advancing past a full memory interval makes sure a new memory sample is taken.
        clock.advance(Brannox::Stats::memoryInterval + 1500ms);
        QTRY_COMPARE(view.texts("ramDescription"), QStringList{"2GB/24GB"});
        // The test case's memory text is restored before the last check, so a failure there does
        // not leave the changed text for later tests.
        m_system.meminfo = before;
        // The name stays at the trailing edge.
        QCOMPARE(nameEnd(), end);
    }

    // Two views share one sampler, which samples only while a view is shown.
    void oneSamplerWhileShown()
    {
        ManualClock clock;
        SharedClockScope installed(clock);
        Brannox::Stats& stats = Brannox::Stats::shared();
        {
            HostedView first(m_engine, WidgetSizeType::small);
            HostedView second(m_engine, WidgetSizeType::medium);
            QVERIFY(first.isReady() && second.isReady());
            QVERIFY(stats.isSampling());
            const int reads = m_system.processorReads;
            clock.advance(15s);
            // Two views share one sampler: 15 s at 1.5 s is 10 reads, not 20.
            QCOMPARE(m_system.processorReads - reads, 10);
            first.window().hide();
            QVERIFY(stats.isSampling());
            second.window().hide();
            // Hiding the last shown view stops sampling.
            QVERIFY(!stats.isSampling());
            const int hidden = m_system.processorReads;
            clock.advance(15s);
            QCOMPARE(m_system.processorReads, hidden);
            second.window().show();
            QVERIFY(QTest::qWaitForWindowExposed(&second.window()));
            QVERIFY(stats.isSampling());
        }
        // Leaving the block destroys both views, which ends the last use.
        QVERIFY(!stats.isSampling());
    }

    // A new sample moves the rings at once, in one repaint, not in a second's animation.
    void ringsMoveAtOnceWithEachSample()
    {
        ManualClock clock;
        SharedClockScope installed(clock);
        HostedView view(m_engine, WidgetSizeType::small);
        QVERIFY(view.isReady());
        auto* gauge = Tirvelle::Test::findItem(view.find("cpuRing"), QLatin1String("gauge"));
        QVERIFY(gauge);
        const double before = gauge->property("strokeEnd").toDouble();
        QSignalSpy drawn(gauge, SIGNAL(strokeEndChanged()));
        const auto stat = m_system.stat;
        // Deltas 60, 0 and 20 from the starting 10, 10 and 80 give 75% load.
        m_system.stat = "cpu  70 0 10 100 0 0 0 0 0 0\n";
        clock.advance(1500ms);
        const double value = view.find("cpuRing")->property("value").toDouble();
        QVERIFY(value != before);
        // Right after the sample, the drawn stroke end already equals the new value.
        QCOMPARE(gauge->property("strokeEnd").toDouble(), value);
        clock.advance(1400ms);
        // The extra 1.4 s stays before the next sample at 3 s. A single strokeEndChanged means no
        // animation frames followed.
        QCOMPARE(drawn.count(), 1);
        // Restores the shared stat text for later tests.
        m_system.stat = stat;
    }

private:
    QQmlEngine m_engine;
    FakeSystemStatistics m_system;
    Brannox::SystemStatistics* m_previous = nullptr;
};

TIRVELLE_TEST_MAIN(StatsWidgetViewTest)
#include "tst_StatsWidgetView.moc"
