/*
 * Unit tests for the view helpers: temperature text, time intervals, screen density, the
 * onDidChanged subscription helper, DateFormatter and the DynamicStack QML type. Where an exact
 * answer is hard to write by hand, run() starts python3 or GNU date, and that program's trimmed
 * output becomes the expected value, so those tests need the tool on the path. The onDidChanged
 * tests rely on QTRY_COMPARE spinning the event loop, because they expect delivery to be queued
 * and never made inside the emitting call.
 */
#include "Brannox/Foundation/DateFormatter.h"
#include "Brannox/Foundation/OnDidChanged.h"
#include "Brannox/Foundation/ScreenDensity.h"
#include "Brannox/Foundation/TemperatureText.h"
#include "Brannox/Foundation/TimeInterval.h"
#include "tests/Support/TestMain.h"

#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

using namespace Brannox;

namespace {

// Read while static objects are made, before main() makes the application: no screen yet.
const double kDensityBeforeTheApplication = screenDensity();

// Gives the onDidChanged tests a property source with a getter and an argument-free notify signal,
// so the helper has to read the current value through the getter.
class Counter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)

public:
    int value() const { return m_value; }
    // Emits on every assignment, equal or not, like a published property.
    void setValue(int value)
    {
        m_value = value;
        Q_EMIT valueChanged();
    }

Q_SIGNALS:
    void valueChanged();

private:
    // Starts at 0; onDidChangedDeliversOnlyChangesLater sets it to 1 before subscribing.
    int m_value = 0;
};

// Runs a program with extra environment entries and returns its standard output, trimmed so a
// trailing newline does not break comparisons. Each entry is split at its first '=', so in
// "TZ=Asia/Kolkata" the key is TZ and any later '=' stays in the value. On a 20-second timeout or
// a non-zero exit it returns a "<program failed: stderr>" text, which matches no expected value,
// so the calling QCOMPARE fails and prints the error.
QString run(const QString& program, const QStringList& arguments, const QStringList& env = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& pair : env)
        environment.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

class ViewHelpersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // 21.5 °C gives 22 (half away from zero); 21.5 × 9 / 5 + 32 = 70.7 gives 71; 2.5 °C is 36.5
    // °F, which gives 37. Results between -0.5 and 0, such as -0.4 °C, -17.9 °C ≈ -0.22 °F and
    // -0.0 itself, must print "0º" with no minus sign.
    void temperatureText_data()
    {
        QTest::addColumn<double>("celsius");
        QTest::addColumn<bool>("fahrenheit");
        QTest::addColumn<QString>("text");
        QTest::newRow("21.5 C") << 21.5 << false << "22º";
        QTest::newRow("21.5 C in F") << 21.5 << true << "71º";
        QTest::newRow("0 C in F") << 0.0 << true << "32º";
        QTest::newRow("half away from zero") << -2.5 << false << "-3º";
        QTest::newRow("just below zero") << -0.4 << false << "0º";
        QTest::newRow("minus zero") << -0.0 << false << "0º";
        QTest::newRow("F just below zero") << -17.9 << true << "0º";
        QTest::newRow("exact half in F") << 2.5 << true << "37º";
    }
    void temperatureText()
    {
        QFETCH(double, celsius);
        QFETCH(bool, fahrenheit);
        QFETCH(QString, text);
        QCOMPARE(formatTemperature(celsius, fahrenheit ? TemperatureType::fahrenheit
                                                       : TemperatureType::celsius),
                 text);
    }

    // A sweep against python3: same float arithmetic, rounding halves away from zero.
    void temperatureTextMatchesPython()
    {
        // Steps from -50 to 50 °C in eighths, both scales per step, and rounds the exact binary
        // value of each double with Decimal, so a .5 rounds away from zero only when the double
        // really holds the tie. 801 steps × 2 scales give 1602 texts joined by blanks.
        const char* script = R"(
from decimal import Decimal, ROUND_HALF_UP
out = []
for i in range(-400, 401):
    c = i / 8
    for f in (False, True):
        v = c * 9.0 / 5.0 + 32.0 if f else c
        n = int(Decimal(v).quantize(Decimal(1), rounding=ROUND_HALF_UP))
        out.append("%d\u00ba" % n)
print(" ".join(out))
)";
        QStringList ours;
        // Same order as the script (each Celsius text, then its Fahrenheit text), so the joined
        // strings compare position by position.
        for (int i = -400; i <= 400; ++i) {
            for (bool f : {false, true})
                ours.append(formatTemperature(i / 8.0, f ? TemperatureType::fahrenheit
                                                         : TemperatureType::celsius));
        }
        QCOMPARE(ours.join(u' '), run("python3", {"-c", script}));
    }

    void timeIntervals()
    {
        // Each factory returns seconds as a double: 90 × 60 = 5400, 1500 ms = 1.5, 2 × 3600 =
        // 7200; negative counts pass through unchanged.
        QCOMPARE(TimeInterval::minutes(90), 5400.0);
        QCOMPARE(TimeInterval::milliseconds(1500), 1.5);
        QCOMPARE(TimeInterval::hours(2), 7200.0);
        QCOMPARE(TimeInterval::seconds(-3), -3.0);
    }

    void densityOfTheScreen()
    {
        // Once the application exists, screenDensity() must equal the primary screen's device
        // pixel ratio.
        QVERIFY(QGuiApplication::primaryScreen());
        QCOMPARE(screenDensity(), QGuiApplication::primaryScreen()->devicePixelRatio());
        // Asked before any application existed (see kDensityBeforeTheApplication).
        QCOMPARE(kDensityBeforeTheApplication, 2.0);
    }

    void onDidChangedDeliversOnlyChangesLater()
    {
        Counter counter;
        // Set before subscribing; the later assignments of 1 are expected to be dropped as no
        // change from this value.
        counter.setValue(1);
        QObject context;
        QList<int> seen;
        onDidChanged(&counter, &Counter::valueChanged, &Counter::value, &context,
                     [&seen](int value) { seen.append(value); });
        // Five assignments but only two changes, 1 to 2 and 2 to 3; the repeats also emit, yet
        // must not reach the callback.
        for (int value : {1, 1, 2, 2, 3})
            counter.setValue(value);
        // Nothing may arrive during setValue itself; delivery happens only when the event loop
        // runs, which QTRY_COMPARE does while it waits.
        QVERIFY(seen.isEmpty());
        QTRY_COMPARE(seen, QList<int>({2, 3}));
        // Going back to 2 after 3 is a change again, so it is delivered even though 2 was seen
        // before.
        counter.setValue(2);
        QTRY_COMPARE(seen, QList<int>({2, 3, 2}));
    }

    void onDidChangedHopsToTheContextThread()
    {
        Counter counter;
        QObject context;
        QList<Qt::HANDLE> threads;
        onDidChanged(&counter, &Counter::valueChanged, &Counter::value, &context,
                     [&threads](int) { threads.append(QThread::currentThreadId()); });
        // The value is set on a worker thread, so the signal is emitted there; the callback must
        // still run on the thread that owns context, which is this test thread.
        std::unique_ptr<QThread> worker(QThread::create([&counter] { counter.setValue(5); }));
        worker->start();
        // Joining the worker first makes sure the emission has happened before the event loop is
        // spun.
        QVERIFY(worker->wait(5000));
        QTRY_COMPARE(threads.size(), 1);
        QCOMPARE(threads.first(), QThread::currentThreadId());
    }

    void onDidChangedEndsWithTheContext()
    {
        Counter counter;
        // Held by unique_ptr so it can be destroyed mid-test with reset().
        auto context = std::make_unique<QObject>();
        int calls = 0;
        onDidChanged(&counter, &Counter::valueChanged, &Counter::value, context.get(),
                     [&calls](int) { ++calls; });
        // Subscribed second, it hears of each change after the first one would.
        QObject sentinelContext;
        QList<int> sentinel;
        onDidChanged(&counter, &Counter::valueChanged, &Counter::value, &sentinelContext,
                     [&sentinel](int value) { sentinel.append(value); });
        counter.setValue(1);
        // Destroyed after the change to 1 was emitted but before the event loop ran, so that
        // delivery is still pending; it must be dropped as well.
        context.reset();
        counter.setValue(2);
        // Waiting until the sentinel has both values gives the first subscription's deliveries the
        // chance to run; calls must still be 0.
        QTRY_COMPARE(sentinel, QList<int>({1, 2}));
        QCOMPARE(calls, 0);
    }

    // Against GNU date in several zones (half-hour and 45-minute offsets, both hemispheres'
    // daylight saving), 12- and 24-hour clocks. The 2026 rows are zones whose rules changed
    // after the ICU data this build links (Kazakhstan's single zone, Greenland's and Egypt's
    // daylight saving, Mexico and Paraguay without it, Morocco's Ramadan hour) and one ICU does
    // not know at all: their offsets must come from the system's zone database, around each
    // transition of the year.
    void formatterMatchesGnuDate_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QList<qint64>>("moments");
        // Winter and summer, midnight, noon and an afternoon minute.
        const QList<qint64> moments = {1704067200, 1719835200, 1719867900, 1710054000, 1735689599};
        // The same five moments are checked in each of these zones.
        for (const char* zone : {"UTC", "America/New_York", "Asia/Kolkata", "Australia/Lord_Howe",
                                 "Pacific/Chatham", "Europe/Oslo"})
            QTest::newRow(zone) << QString(zone) << moments;
        // Start of 2026 in UTC; the window below ends one second before the next year, so
        // transitions at either edge are included.
        const QDateTime year(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
        for (const char* zone :
             {"Asia/Almaty", "America/Nuuk", "Africa/Cairo", "America/Mexico_City",
              "America/Asuncion", "Africa/Casablanca", "America/Ciudad_Juarez"}) {
            // Days 14 and 195 give one moment in each half of the year, so even a zone with no
            // transition in 2026 gets two moments.
            QList<qint64> around = {year.addDays(14).toSecsSinceEpoch(),
                                    year.addDays(195).toSecsSinceEpoch()};
            for (const auto& transition :
                 QTimeZone(zone).transitions(year, year.addYears(1).addSecs(-1))) {
                // One second before and the second of each transition, so the offsets on both
                // sides are compared.
                around.append(transition.atUtc.toSecsSinceEpoch() - 1);
                around.append(transition.atUtc.toSecsSinceEpoch());
            }
            QTest::addRow("%s 2026", zone) << QString(zone) << around;
        }
    }
    void formatterMatchesGnuDate()
    {
        QFETCH(QString, zone);
        QFETCH(QList<qint64>, moments);
        // An unknown zone id gives an invalid QTimeZone; the QVERIFY stops the row before
        // formatting with it.
        const QTimeZone timeZone(zone.toUtf8());
        QVERIFY(timeZone.isValid());
        struct Pair
        {
            const char* pattern;
            bool is24Hour;
            const char* gnu;
        };
        // Each pair maps a pattern and clock flag to the date format expected to match. "h:mm a"
        // must give upper-case AM/PM (%p) with is24Hour false but lower case (%P) with true, and
        // "xxx" must give the offset as +hh:mm (%:z).
        const Pair pairs[] = {
            {"HH:mm:ss", true, "%H:%M:%S"},   {"h:mm a", false, "%-I:%M %p"},
            {"h:mm a", true, "%-I:%M %P"},    {"EEEE, MMMM d, yyyy", false, "%A, %B %-d, %Y"},
            {"EEE d MMM", true, "%a %-d %b"}, {"xxx", true, "%:z"},
        };
        for (qint64 moment : moments) {
            QStringList ours, gnus;
            for (const Pair& pair : pairs) {
                // The QDateTime carries no zone of the formatter's, so the formatter's zone alone
                // must decide the wall-clock fields that date prints for TZ.
                ours.append(DateFormatter(pair.pattern, timeZone, pair.is24Hour)
                                .string(QDateTime::fromSecsSinceEpoch(moment)));
                gnus.append(pair.gnu);
            }
            // Joining all formats with '|' lets one date call answer every pattern for this
            // moment; TZ picks the zone and LC_ALL=C.UTF-8 gives English names and AM/PM.
            const QString expected =
                run("date", {"-d", "@" + QString::number(moment), "+" + gnus.join(u'|')},
                    {"TZ=" + zone, "LC_ALL=C.UTF-8"});
            QCOMPARE(ours.join(u'|'), expected);
        }
    }

    // Names still come from ICU where it knows the zone; where it does not, the offset is named.
    void formatterNamesZones_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<qint64>("moment");
        QTest::addColumn<QString>("name");
        QTest::newRow("New York, summer")
            << "America/New_York" << qint64(1719835200) << "Eastern Daylight Time";
        QTest::newRow("New York, winter")
            << "America/New_York" << qint64(1704067200) << "Eastern Standard Time";
        QTest::newRow("Cairo, summer 2026")
            << "Africa/Cairo" << qint64(1782000000) << "Eastern European Summer Time";
        // Both 2026 rows use the same moment, so the difference between a name and an offset comes
        // from the zone alone.
        QTest::newRow("Ciudad Juarez, summer 2026")
            << "America/Ciudad_Juarez" << qint64(1782000000) << "GMT-06:00";
    }
    void formatterNamesZones()
    {
        QFETCH(QString, zone);
        QFETCH(qint64, moment);
        QFETCH(QString, name);
        QCOMPARE(DateFormatter("zzzz", QTimeZone(zone.toUtf8()), true)
                     .string(QDateTime::fromSecsSinceEpoch(moment)),
                 name);
    }

    void skeletonsFollowTheClockStyle()
    {
        // "jmm" asks for hours and minutes in the locale's preferred clock: en_GB gives a 24-hour
        // pattern, en_US a 12-hour one.
        QCOMPARE(DateFormatter::bestPattern("jmm", "en_GB"), QStringLiteral("HH:mm"));
        // CLDR puts a narrow no-break space before the day period.
        QCOMPARE(DateFormatter::bestPattern("jmm", "en_US"), QStringLiteral("h:mm\u202Fa"));
        // Built with an empty pattern and is24Hour false; setLocalizedDateFormatFromTemplate
        // replaces the pattern, and the result below is in the 12-hour form.
        DateFormatter formatter(QString(), QTimeZone("UTC"), false);
        formatter.setLocalizedDateFormatFromTemplate("jmm");
        QCOMPARE(formatter.string(QDateTime::fromSecsSinceEpoch(1719867900)),
                 QStringLiteral("9:05\u202FPM"));
        // A copy keeps the settings; changing it leaves the original alone.
        DateFormatter copy = formatter;
        // 21:05 UTC plus Kolkata's 5:30 offset is 02:35 the next day, so the copy prints 2:35 AM
        // while the original still prints 9:05 PM.
        copy.setTimeZone(QTimeZone("Asia/Kolkata"));
        QCOMPARE(copy.string(QDateTime::fromSecsSinceEpoch(1719867900)),
                 QStringLiteral("2:35\u202FAM"));
        QCOMPARE(formatter.string(QDateTime::fromSecsSinceEpoch(1719867900)),
                 QStringLiteral("9:05\u202FPM"));
    }

    void dynamicStackSwitchesDirection()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // A vertical, left-aligned stack of a 10 × 10 and a 30 × 20 rectangle; the file URL only
        // gives the component a base location.
        component.setData("import QtQuick\nimport Brannox\n"
                          "DynamicStack { isHorizontal: false; alignment: Qt.AlignLeft\n"
                          "  Rectangle { implicitWidth: 10; implicitHeight: 10 }\n"
                          "  Rectangle { implicitWidth: 30; implicitHeight: 20 } }",
                          QUrl::fromLocalFile(QStringLiteral("/probe/Probe.qml")));
        // Fails with the reason from errorString if the Brannox module cannot be loaded from the
        // qrc import path added above.
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> object(component.create());
        auto* stack = qobject_cast<QQuickItem*>(object.get());
        QVERIFY(stack);
        // Layouts rearrange when polished, which needs a window.
        QQuickWindow window;
        stack->setParentItem(window.contentItem());
        window.show();
        // The child list is taken once; the same two items are checked again after the direction
        // changes.
        const auto children = stack->childItems();
        QTRY_COMPARE(children.at(1)->y(), 18.0); // 10 + the default spacing of 8
        QCOMPARE(children.at(0)->x(), 0.0);
        QCOMPARE(children.at(1)->x(), 0.0);

        // The new direction and spacing take effect at the next polish, hence the QTRY below.
        stack->setProperty("isHorizontal", true);
        stack->setProperty("spacing", 4);
        // Horizontal with spacing 4: the second child starts at 10 + 4 = 14, and the row is as
        // tall as its taller child, 20, so the first child sits at (20 - 10) / 2 = 5.
        QTRY_COMPARE(children.at(1)->x(), 14.0);
        QCOMPARE(children.at(1)->y(), 0.0);
        QCOMPARE(children.at(0)->y(), 5.0); // centred vertically in the row
    }
};

TIRVELLE_TEST_MAIN(ViewHelpersTest)
#include "tst_ViewHelpers.moc"
