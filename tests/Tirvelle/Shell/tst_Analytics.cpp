/*
 * Tests AnalyticsEvent, the sinks it is sent to, and the local file sink. Each event carries a
 * name and one key–value parameter. Widget summaries count titles and must match Python's sorted
 * Counter output exactly, so python3 is run to produce the expected text. logAnalyticsEvent hands
 * each event to every sink given to AnalyticsSink::install, in that order, and cleanup installs an
 * empty list after each test. LocalAnalyticsSink logs at Debug even when not recording, appends a
 * JSON line to its file only while its predicate returns true, and moves a full file to a ".1"
 * copy.
 */
#include "Tirvelle/Shell/AnalyticsSink.h"
#include "Tirvelle/Shell/LocalAnalyticsSink.h"

#include "Brannox/Foundation/NotificationWidget.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/Python.h"
#include "tests/Support/SampleWidget.h"
#include "tests/Support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>

using namespace Tirvelle;

namespace {

// Appends "name event|key|value" to a shared list, showing which sink got which event and in what
// order.
class RecordingSink : public AnalyticsSink
{
public:
    RecordingSink(QString name, QStringList& log)
        : m_name(std::move(name))
        , m_log(log)
    {}
    void record(const AnalyticsEvent& event) override
    {
        m_log.append(m_name + u' ' + event.name() + u'|' + event.parameterKey() + u'|' +
                     event.parameterValue());
    }

private:
    QString m_name;
    // Held by reference, so the list must outlive the sink; every sink in a test writes to the
    // same list.
    QStringList& m_log;
};

// The summary as python3 computes it: sorted() orders str by code point.
QString pythonSummary(const QStringList& titles)
{
    // The titles reach python3 as JSON on stdin; the counts come back as "title: n" joined by ";"
    // in code-point order.
    return Test::runPython(
        QStringLiteral(
            "import sys, json, collections\n"
            "counts = collections.Counter(json.load(sys.stdin))\n"
            "sys.stdout.write(';'.join(f'{t}: {n}' for t, n in sorted(counts.items())))\n"),
        {}, QJsonDocument(QJsonArray::fromStringList(titles)).toJson());
}

// A SampleWidget with a chosen title, so summaries can be checked on known titles.
class TitledWidget : public Test::SampleWidget
{
    Q_OBJECT
public:
    explicit TitledWidget(QString title)
        : SampleWidget(false)
        , m_title(std::move(title))
    {}
    QString title() const override { return m_title; }

private:
    QString m_title;
};

} // namespace

class AnalyticsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function, so no sinks stay installed for the next test.
    void cleanup() { AnalyticsSink::install({}); }

    void eventsCarryTheirNameAndOneParameter_data()
    {
        QTest::addColumn<AnalyticsEvent>("event");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("active window")
            << AnalyticsEvent::activeWindow(QStringLiteral("Menu")) << "Active Window"
            << "Window"
            << "Menu";
        // Launch with no widgets yields an empty summary.
        QTest::newRow("launch without widgets") << AnalyticsEvent::launch({}) << "Launch"
                                                << "Widgets"
                                                << "";
        QTest::newRow("widgets updated") << AnalyticsEvent::widgetsUpdated({}) << "Widgets updated"
                                         << "Widgets"
                                         << "";
        QTest::newRow("event") << AnalyticsEvent::event(
                                      QStringLiteral("Add Application: /usr/bin/x"))
                               << "Event"
                               << "Text"
                               << "Add Application: /usr/bin/x";
        QTest::newRow("add widget")
            << AnalyticsEvent::addWidget(QStringLiteral("Notes")) << "Add Widget"
            << "Widget"
            << "Notes";
        QTest::newRow("remove widget")
            << AnalyticsEvent::removeWidget(QStringLiteral("Notes")) << "Remove Widget"
            << "Widget"
            << "Notes";
        QTest::newRow("review") << AnalyticsEvent::review(QStringLiteral("Skipped")) << "Review"
                                << "Result"
                                << "Skipped";
    }

    void eventsCarryTheirNameAndOneParameter()
    {
        QFETCH(AnalyticsEvent, event);
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(event.name(), name);
        QCOMPARE(event.parameterKey(), key);
        QCOMPARE(event.parameterValue(), value);
    }

    void widgetsSummaryMatchesPython_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("three clocks, a calculator, two photos")
            << QStringList{"Clock", "Photos", "Clock", "Calculator", "Photos", "Clock"};
        // Code-point order puts every upper-case letter first: Apps, Weather, apps, emoji.
        QTest::newRow("lower case after upper case")
            << QStringList{"emoji", "Weather", "Apps", "apps"};
        // An empty title sorts first and prints as ": 1".
        QTest::newRow("empty title first") << QStringList{"Clock", "", "Calculator"};
        // UTF-16 order would put the astral character before U+FF3A.
        QTest::newRow("beyond the basic plane")
            << QStringList{"\U0001F600 Smile", "\uFF3A", "\u00C9clair", "Z", "\U0001F600 Smile"};
    }

    void widgetsSummaryMatchesPython()
    {
        QFETCH(QStringList, titles);
        // titlesSummary must reproduce Python's text exactly for every row.
        QCOMPARE(AnalyticsEvent::titlesSummary(titles), pythonSummary(titles));
    }

    void widgetEventsTakeTheWidgetsTitles()
    {
        TitledWidget clock1("Clock"), clock2("Clock"), clock3("Clock"), calculator("Calculator"),
            photos1("Photos"), photos2("Photos");
        // One clock gets a different size, yet the summary still counts three clocks, so only
        // titles matter.
        clock2.editWindow(
            [](Brannox::WidgetWindow& w) { w.setSizeType(Brannox::WidgetSizeType::small); });
        QList<Brannox::BaseWidget*> widgets{&clock1,     &photos1, &clock2,
                                            &calculator, &photos2, &clock3};
        // Six widgets in mixed order give counts sorted by title.
        QCOMPARE(AnalyticsEvent::launch(widgets).parameterValue(),
                 QStringLiteral("Calculator: 1;Clock: 3;Photos: 2"));
        QCOMPARE(AnalyticsEvent::widgetsUpdated({}).parameterValue(), QString());
        QCOMPARE(AnalyticsEvent::addWidget(calculator).parameterValue(),
                 QStringLiteral("Calculator"));
        // An event built from a widget equals one built from that widget's title.
        QCOMPARE(AnalyticsEvent::removeWidget(photos1),
                 AnalyticsEvent::removeWidget(QStringLiteral("Photos")));

        // The review prompt's card has an empty title.
        QQmlEngine engine;
        QQmlComponent content(&engine);
        // A card with an empty title, counted as ": 1" at the front of the summary.
        Brannox::NotificationWidget card(&content);
        widgets.append(&card);
        QCOMPARE(AnalyticsEvent::widgetsUpdated(widgets).parameterValue(),
                 QStringLiteral(": 1;Calculator: 1;Clock: 3;Photos: 2"));
    }

    void everySinkReceivesEachEventInOrder()
    {
        QStringList log;
        // Sent before any sink exists, so it must not appear in the log.
        logAnalyticsEvent(AnalyticsEvent::review(QStringLiteral("Positive"))); // nothing installed
        AnalyticsSink::install({std::make_shared<RecordingSink>(QStringLiteral("first"), log),
                                std::make_shared<RecordingSink>(QStringLiteral("second"), log)});
        logAnalyticsEvent(AnalyticsEvent::removeWidget(QStringLiteral("Clock")));
        TitledWidget notes(QStringLiteral("Notes"));
        logAnalyticsEvent(AnalyticsEvent::widgetsUpdated({&notes}));
        // Each event reaches the first sink and then the second before the next event is sent.
        QCOMPARE(log, (QStringList{"first Remove Widget|Widget|Clock",
                                   "second Remove Widget|Widget|Clock",
                                   "first Widgets updated|Widgets|Notes: 1",
                                   "second Widgets updated|Widgets|Notes: 1"}));
    }

    void localSinkLogsAtDebugAndRecordsOnlyWhenAsked()
    {
        auto logSink = std::make_shared<Test::FakeLogSink>();
        const auto previous = Brannox::Sherlog::setSink(logSink);
        QTemporaryDir folder;
        // The data/tirvelle folder does not exist yet, so the sink has to create it on its first
        // write.
        const QString path = folder.filePath(QStringLiteral("data/tirvelle/events.jsonl"));
        bool recording = false;
        // The predicate is read on each record, so flipping recording takes effect with the next
        // event.
        LocalAnalyticsSink sink(path, [&] { return recording; });

        sink.record(AnalyticsEvent::addWidget(QStringLiteral("Clock")));
        QCOMPARE(logSink->lines().size(), 1);
        QCOMPARE(logSink->lines().first().level, Brannox::LogLevel::Debug);
        QCOMPARE(logSink->lines().first().text,
                 QStringLiteral("Analytics event \"Add Widget\": Widget = \"Clock\""));
        // While not recording, only the debug line appears and no file is made.
        QVERIFY(!QFile::exists(path));

        recording = true;
        sink.record(AnalyticsEvent::addWidget(QStringLiteral("Clock")));
        // A quote and a newline in the value must stay inside a single JSON line.
        sink.record(AnalyticsEvent::event(QStringLiteral("Quote \" and\nnewline")));
        Brannox::Sherlog::setSink(previous);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file must not be readable by group or others.
        QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions{});
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Each of the two records ends with a newline, so splitting gives three pieces, the last
        // one empty.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.last().isEmpty());
        const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
        QCOMPARE(second.value("event").toString(), QStringLiteral("Event"));
        QCOMPARE(second.value("parameters").toObject(),
                 (QJsonObject{{"Text", QStringLiteral("Quote \" and\nnewline")}}));
        // Each line carries an ISO date with milliseconds.
        QVERIFY(
            QDateTime::fromString(second.value("date").toString(), Qt::ISODateWithMs).isValid());
    }

    void standardSinkFollowsItsSetting()
    {
        Brannox::UserDefaults store;
        Brannox::UserDefaults* previous = Brannox::UserDefaults::setStandard(&store);
        // The sink follows recordAnalyticsEvents in the standard store, which this test has
        // replaced with its own.
        const auto sink = LocalAnalyticsSink::makeStandard();
        QVERIFY(sink->filePath().endsWith(QStringLiteral("/analytics-events.jsonl")));
        // Removed first, so a file left by an earlier run cannot make the checks pass.
        QFile::remove(sink->filePath());
        sink->record(AnalyticsEvent::review(QStringLiteral("Skipped")));
        QVERIFY(!QFile::exists(sink->filePath()));
        store.setObject(QStringLiteral("recordAnalyticsEvents"), true);
        sink->record(AnalyticsEvent::review(QStringLiteral("Skipped")));
        QVERIFY(QFile::exists(sink->filePath()));
        QFile::remove(sink->filePath());
        Brannox::UserDefaults::setStandard(previous);
    }

    void localSinkStartsAFreshFileBeyondItsLimit()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("events.jsonl"));
        // A limit of 200: after ten records the live file stays under 300 bytes, the previous file
        // is kept as ".1" with at least 200, and no ".2" is made.
        LocalAnalyticsSink sink(
            path, [] { return true; }, 200);
        for (int i = 0; i < 10; ++i)
            sink.record(AnalyticsEvent::event(QString::number(i)));
        QVERIFY(QFileInfo(path).size() < 200 + 100);
        QVERIFY(QFileInfo(path + QStringLiteral(".1")).size() >= 200);
        QVERIFY(!QFile::exists(path + QStringLiteral(".2")));
    }
};

TIRVELLE_TEST_MAIN(AnalyticsTest)
#include "tst_Analytics.moc"
