/*
 * Tests RequestReviewPlugin's scheduling and its answers, using a fresh UserDefaults and
 * ManualClock per test and an environment whose callbacks record into the fixture: placed cards,
 * confetti, mails, opened URLs and the reply to the email question. Each makePlugin call acts as a
 * new start on the same defaults and clock. The first start stores its moment; install(true)
 * places the card once the clock reaches one calendar day later. After that, requestReviewWasShown
 * keeps the card from coming again. Analytics events are captured by a RecordingSink that is
 * installed once for the whole run.
 */
#include "Brannox/Foundation/UserDefaults.h"
#include "Tirvelle/Shell/AnalyticsSink.h"
#include "Tirvelle/Shell/RequestReviewCard.h"
#include "Tirvelle/Shell/RequestReviewPlugin.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <ctime>

using Brannox::UserDefaults;
using Tirvelle::AnalyticsEvent;
using Tirvelle::AnalyticsSink;
using Tirvelle::RequestReviewCard;
using Tirvelle::RequestReviewPlugin;
using Tirvelle::Test::ManualClock;

namespace {

// Logs each event as name=value into a list the fixture owns, so a test can compare the exact
// sequence of events.
class RecordingSink : public AnalyticsSink
{
public:
    explicit RecordingSink(QStringList& log)
        : m_log(log)
    {}
    void record(const AnalyticsEvent& event) override
    {
        m_log.append(event.name() + u'=' + event.parameterValue());
    }

private:
    QStringList& m_log;
};

QDateTime local(int day, int hour, int minute)
{
    // Builds a local wall-clock time on the given day of the fixed month the tests use. Callers
    // convert it to UTC for the clock, so due dates compare as local times in whatever zone the
    // run uses.
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), Qt::LocalTime);
}

} // namespace

// The review card: due one calendar day after the first start, only in a sandboxed build, once;
// its three answers.
class RequestReviewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<ManualClock> m_clock;
    QQmlEngine m_engine;
    // Cards handed to the place callback; QPointer entries become null if a card is deleted, so
    // qDeleteAll in init skips them.
    QList<QPointer<Brannox::BaseWidget>> m_cards;
    QStringList m_events;
    int m_confetti = 0;
    int m_mails = 0;
    // The value the email question callback returns; theAnswers sets it per row.
    bool m_emailAnswer = true;
    QList<QUrl> m_opened;

    std::unique_ptr<RequestReviewPlugin> makePlugin()
    {
        // A new plugin on the same defaults and clock, as a new start of the application would
        // create.
        return std::make_unique<RequestReviewPlugin>(RequestReviewPlugin::Environment{
            *m_defaults, *m_clock, m_engine,
            [this](Brannox::BaseWidget* card) {
                // Parenting each card to the test object keeps it alive after the plugin that
                // placed it is destroyed.
                card->setParent(this);
                m_cards.append(card);
            },
            [this] { ++m_confetti; }, [this] { ++m_mails; },
            [this](const QUrl& url) { m_opened.append(url); }, [this] { return m_emailAnswer; }});
    }

    RequestReviewCard* lastCard() const
    {
        return m_cards.isEmpty() ? nullptr : qobject_cast<RequestReviewCard*>(m_cards.last());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        AnalyticsSink::install({std::make_shared<RecordingSink>(m_events)});
    }
    void init()
    {
        m_defaults = std::make_unique<UserDefaults>();
        // The clock starts at day 1, 10:00 local before any plugin exists, so the first plugin a
        // test makes records that moment as the first start.
        m_clock = std::make_unique<ManualClock>(local(1, 10, 0).toUTC());
        qDeleteAll(m_cards);
        m_cards.clear();
        m_events.clear();
        m_confetti = m_mails = 0;
        m_opened.clear();
    }

    void theCardComesOneCalendarDayAfterTheFirstStart()
    {
        makePlugin()->install(true); // the first start stores its moment
        QVERIFY(m_cards.isEmpty());

        // At day 2, 9:59 the card is one minute short of due; the due date is day 2, 10:00, one
        // calendar day after day 1, 10:00.
        m_clock->setNow(local(2, 9, 59).toUTC());
        auto plugin = makePlugin();
        plugin->install(true);
        QVERIFY(plugin->isScheduled());
        QCOMPARE(plugin->dueDate(), local(2, 10, 0));
        // 59 s leaves the card one second short; the next second reaches the due moment, and
        // advancing the clock alone delivers the card.
        m_clock->advance(std::chrono::seconds(59));
        QVERIFY(m_cards.isEmpty());
        m_clock->advance(std::chrono::seconds(1));
        QCOMPARE(m_cards.size(), 1);
        QCOMPARE(m_defaults->object("requestReviewWasShown"), QVariant(true));

        // Once placed it never comes back.
        m_clock->setNow(local(9, 12, 0).toUTC());
        // A week later a new start does not place the card again, because the shown flag was
        // stored.
        makePlugin()->install(true);
        QCOMPARE(m_cards.size(), 1);
    }

    void aLateStartShowsItAtOnceAndOnlySandboxedBuildsAsk()
    {
        // This plugin only records the first start at day 1; by day 20 the card is long past due.
        makePlugin();
        m_clock->setNow(local(20, 10, 1).toUTC());
        auto plugin = makePlugin();
        // install(false) neither places nor schedules the card and does not set the shown flag;
        // installing the same plugin with true then places it at once.
        plugin->install(false);
        QVERIFY(m_cards.isEmpty());
        QVERIFY(!plugin->isScheduled());
        QCOMPARE(m_defaults->object("requestReviewWasShown"), QVariant());
        plugin->install(true);
        QCOMPARE(m_cards.size(), 1);
    }

    void aStartDateFarAheadWaitsWithoutOverflow()
    {
        // Stored while the clock was wrong: a due date years away still just waits.
        m_defaults->setObject("requestReviewInitialDate", local(1, 10, 0).addYears(3).toUTC());
        auto plugin = makePlugin();
        plugin->install(true);
        QVERIFY(plugin->isScheduled());
        m_clock->advance(std::chrono::hours(24 * 3));
        QVERIFY(plugin->isScheduled());
        QVERIFY(m_cards.isEmpty());
    }

    void theCardIsOneCalendarDayAcrossAClockChange()
    {
        // Berlin moves its clocks on 29 March 2026: that calendar day has 23 hours.
        const QByteArray zone = qgetenv("TZ");
        // The zone comes from TZ and takes effect through tzset. The old value is restored before
        // QCOMPARE, which returns on failure, so a failure cannot leave the zone changed for later
        // tests.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        m_clock->setNow(local(28, 10, 0).toUTC());
        auto plugin = makePlugin();
        const QDateTime due = plugin->dueDate();
        const qint64 seconds = local(28, 10, 0).secsTo(due);
        qputenv("TZ", zone);
        tzset();
        // 23 × 3600 = 82800 s rather than 86400 shows that dueDate adds a calendar day, not 24
        // hours.
        QCOMPARE(seconds, 23 * 3600);
    }

    void theAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("emailUs");
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("confetti");
        QTest::addColumn<int>("mails");
        QTest::addColumn<int>("opened");
        // Happy fires confetti and opens one URL; unhappy sends a mail only when the email
        // question answers true; closing the card records Skipped.
        QTest::newRow("happy") << "happy" << false << "Positive" << 1 << 0 << 1;
        QTest::newRow("unhappy, email us") << "unhappy" << true << "Negative" << 0 << 1 << 0;
        QTest::newRow("unhappy, close") << "unhappy" << false << "Negative" << 0 << 0 << 0;
        QTest::newRow("closed") << "close" << false << "Skipped" << 0 << 0 << 0;
    }
    void theAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(bool, emailUs);
        QFETCH(QString, event);
        QFETCH(int, confetti);
        QFETCH(int, mails);
        QFETCH(int, opened);
        m_emailAnswer = emailUs;
        makePlugin();
        // The start is recorded at day 1 and day 5 is past due, so install places the card at
        // once.
        m_clock->setNow(local(5, 10, 0).toUTC());
        auto plugin = makePlugin();
        plugin->install(true);
        RequestReviewCard* card = lastCard();
        QVERIFY(card);

        // Through the card's real view: the content finds its card and answers through it.
        QQuickView view(&m_engine, nullptr);
        // The card is set as the root's widget before the source loads, so the QML sees it from
        // its first evaluation.
        view.setInitialProperties({{"widget", QVariant::fromValue(card)}});
        view.setSource(card->viewUrl());
        QCOMPARE(view.status(), QQuickView::Ready);
        auto* content = view.rootObject()->findChild<QObject*>("content");
        QVERIFY(content);
        // The content's item may load asynchronously, so QTRY_VERIFY polls until it is set.
        QTRY_VERIFY(content->property("item").value<QObject*>());
        QObject* review = content->property("item").value<QObject*>();
        QCOMPARE(review->property("card").value<QObject*>(), card);

        if (answer == "happy")
            QMetaObject::invokeMethod(card, "answerHappy");
        else if (answer == "unhappy")
            QMetaObject::invokeMethod(card, "answerUnhappy");
        else
            card->close();
        // Every answer, closing included, deletes the card and records exactly one Review event.
        QVERIFY(card->isDeleted());
        QCOMPARE(m_events, QStringList{"Review=" + event});
        QCOMPARE(m_confetti, confetti);
        QCOMPARE(m_mails, mails);
        QCOMPARE(m_opened.size(), opened);
    }
};

TIRVELLE_TEST_MAIN(RequestReviewTest)
#include "tst_RequestReview.moc"
