/*
 * Tests the update feed format, the UpdateManager that fetches the feed through an external fetch
 * program, and the support mail and system report. A LoopbackServer answers each feed path with a
 * given status, body and timing. makeManager builds the manager over fresh settings, a fake
 * notification center, a fake network monitor and a manual clock, and its opener only records
 * URLs. A check begins once the manager exists and the network is reachable, so tests wait for
 * checkFinished and then read the published version, the posted notification and the settings
 * keys. Other tests drive FetchProgramFeedReader directly and require that its child process is
 * gone afterwards.
 */
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "Tirvelle/Shell/QuestionBox.h"
#include "Tirvelle/Shell/SupportContact.h"
#include "Tirvelle/Shell/SystemReport.h"
#include "Tirvelle/Shell/UpdateFeed.h"
#include "Tirvelle/Shell/UpdateFeedReader.h"
#include "Tirvelle/Shell/UpdateManager.h"
#include "tests/Support/ChildProcesses.h"
#include "tests/Support/FakeNetworkStatusMonitor.h"
#include "tests/Support/FakeNotificationCenter.h"
#include "tests/Support/LoopbackServer.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/Python.h"
#include "tests/Support/TestMain.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QSignalSpy>

#include <unistd.h>

using Brannox::UserDefaults;
using Brannox::WidgetsContext;
using Tirvelle::FetchProgramFeedReader;
using Tirvelle::SupportContact;
using Tirvelle::SystemReport;
using Tirvelle::UpdateFeed;
using Tirvelle::UpdateFeedReader;
using Tirvelle::UpdateManager;
using Tirvelle::Test::childProcesses;
using Tirvelle::Test::FakeNetworkStatusMonitor;
using Tirvelle::Test::FakeNotificationCenter;
using Tirvelle::Test::LoopbackServer;
using Tirvelle::Test::ManualClock;

namespace {

// The absolute path of the fetch program, taken from the TIRVELLE_FETCH macro; while a read runs,
// childProcesses lists it as tirvelle-fetch.
const QString kFetchProgram = QStringLiteral(TIRVELLE_FETCH);

} // namespace

// Needed so a QTest data column can hold a whole server answer.
Q_DECLARE_METATYPE(LoopbackServer::Answer)

// The update feed, the update checker against a loopback server, and the support mail.
class UpdateAndSupportTest : public QObject
{
    Q_OBJECT

    LoopbackServer m_server;
    // Replaced in init for every test, together with the notification center that is installed in
    // the shared WidgetsContext.
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<FakeNotificationCenter> m_center;
    FakeNetworkStatusMonitor m_network;
    ManualClock m_clock;
    // URLs that the manager or SupportContact asked to open; the opener callbacks append here
    // instead of opening anything.
    QList<QUrl> m_opened;

    std::unique_ptr<UpdateManager> makeManager(const QString& path, const QString& running)
    {
        // The feed address goes into settings first, so the manager built next checks this server
        // path.
        m_defaults->setObject(QStringLiteral("updateFeedURL"), m_server.url(path).toString());
        // The running version is passed in, so each row can compare a feed against any version.
        return std::make_unique<UpdateManager>(
            UpdateManager::Environment{*m_defaults, m_network, WidgetsContext::shared(), m_clock,
                                       running, [this](const QUrl& url) { m_opened.append(url); },
                                       std::make_shared<FetchProgramFeedReader>(kFetchProgram)});
    }

    static void waitForCheck(UpdateManager& manager)
    {
        QSignalSpy finished(&manager, &UpdateManager::checkFinished);
        // Waits up to ten seconds for the check that construction or a clock step started to
        // report.
        QVERIFY(finished.wait(10'000));
    }

private Q_SLOTS:
    void init()
    {
        m_defaults = std::make_unique<UserDefaults>();
        m_center = std::make_unique<FakeNotificationCenter>();
        WidgetsContext::shared().setNotificationCenter(m_center.get());
        m_network.setReachable(true);
        m_opened.clear();
    }
    void cleanup()
    {
        // The context replays its latest answer to every new observer: leave none for ours.
        WidgetsContext::shared().sendNotificationResponse({});
        // The center is removed before init replaces it, so the context never keeps the destroyed
        // one.
        WidgetsContext::shared().setNotificationCenter(nullptr);
    }

    void versionsCompareByDigitRuns_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("newer");
        // Versions compare run by run of digits, taken as numbers. 10 > 9 makes 1.10 newer than
        // 1.9, 010 reads as 10 against 9, and an extra run such as 2.0.1 against 2.0 is newer. An
        // empty candidate, or a running version like Unknown, never makes the candidate newer.
        QTest::newRow("1.10 after 1.9") << "1.10"
                                        << "1.9" << true;
        QTest::newRow("1.9 before 1.10") << "1.9"
                                         << "1.10" << false;
        QTest::newRow("same") << "2.0"
                              << "2.0" << false;
        QTest::newRow("patch") << "2.0.1"
                               << "2.0" << true;
        QTest::newRow("leading zeros") << "2.010"
                                       << "2.9" << true;
        QTest::newRow("unknown running") << "9.9"
                                         << "Unknown" << false;
        QTest::newRow("empty feed") << ""
                                    << "1.0" << false;
    }
    void versionsCompareByDigitRuns()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, running);
        QFETCH(bool, newer);
        QCOMPARE(UpdateFeed::isNewer(candidate, running), newer);
    }

    void feedsSplitIntoVersionAndNotes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("description");
        // The first line is the version and the rest are notes. In the notes, {current} becomes
        // the running version passed to description, and {new} becomes the feed's version.
        QTest::newRow("three lines")
            << QByteArray("2.1\nFixes for {current} users.\nEnjoy {new}!") << "2.1"
            << "Fixes for 2.0 users.\nEnjoy 2.1!";
        // CR LF ends one line: no empty first note, no doubled breaks.
        QTest::newRow("CR LF") << QByteArray("2.1\r\nOne\r\nTwo\r\n") << "2.1"
                               << "One\nTwo\n";
        // A Unicode line separator, a lone CR and the next-line character each end a line, and
        // each comes out as a plain newline.
        QTest::newRow("other separators") << QByteArray("2.1\u2028a\rb\xc2\x85"
                                                        "c")
                                          << "2.1"
                                          << "a\nb\nc";
        // The version line is kept exactly, spaces included; refusing such versions is left to
        // UpdateManager.
        QTest::newRow("version kept untrimmed") << QByteArray(" 2.1 \n") << " 2.1 "
                                                << "";
        // An empty body is still a feed, with an empty version and empty notes.
        QTest::newRow("empty") << QByteArray() << ""
                               << "";
    }
    void feedsSplitIntoVersionAndNotes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, version);
        QFETCH(QString, description);
        const auto feed = UpdateFeed::parse(body);
        QVERIFY(feed);
        QCOMPARE(feed->version, version);
        // 1000 is the character cap on the expanded notes, far above what these rows need.
        QCOMPARE(feed->description(QStringLiteral("2.0"), 1000), description);
        // Bytes that are not UTF-8 make the whole parse fail.
        QVERIFY(!UpdateFeed::parse(QByteArray("2.1\n\xff\xfe")));
    }

    void aNewerVersionIsPublishedAndNotifiedOnce()
    {
        // The feed is newer than the running 2.0, so it is published, notified once, and recorded
        // in settings under a key that contains the version.
        m_server.answer("/feed",
                        {200, "text/plain", "2.1\nFixes for {current} users.\nEnjoy {new}!"});
        auto manager = makeManager("/feed", "2.0");
        waitForCheck(*manager);
        QCOMPARE(manager->availableVersion(), QStringLiteral("2.1"));
        QCOMPARE(manager->updateDescription(), QStringLiteral("Fixes for 2.0 users.\nEnjoy 2.1!"));
        QCOMPARE(m_center->added.size(), 1);
        QCOMPARE(m_center->added[0].identifier, UpdateManager::kNotificationIdentifier);
        QCOMPARE(m_center->added[0].content.title, QStringLiteral("Update available!"));
        QCOMPARE(m_center->added[0].content.body, *manager->updateDescription());
        // This key is what stops a second notification below, where a new manager reuses the same
        // m_defaults.
        QCOMPARE(m_defaults->object("update-notification-2.1"), QVariant(true));

        // Found once: the daily firings ask nothing more.
        const int requests = m_server.requests("/feed");
        // Three days pass on the manual clock, and the short real wait lets any timer that fired
        // run.
        m_clock.advance(std::chrono::hours(24 * 3));
        QTest::qWait(50);
        QCOMPARE(m_server.requests("/feed"), requests);

        // A restart finds the same version: published again, not notified again.
        manager = makeManager("/feed", "2.0");
        waitForCheck(*manager);
        QCOMPARE(manager->availableVersion(), QStringLiteral("2.1"));
        QCOMPARE(m_center->added.size(), 1);
    }

    void failuresChangeNothingUntilTheNextDay_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Each row fails in its own way: not modified, a server error, a version that is not newer
        // than 2.0, and a body that is not UTF-8.
        QTest::newRow("304") << 304 << QByteArray();
        QTest::newRow("500") << 500 << QByteArray("2.1");
        QTest::newRow("older") << 200 << QByteArray("1.9\n");
        QTest::newRow("not UTF-8") << 200 << QByteArray("2.1\n\xff");
    }
    void failuresChangeNothingUntilTheNextDay()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // Each row gets its own path, built from the status and a hash of the body, because the
        // server lives for the whole class and counts requests per path.
        const QString path = QStringLiteral("/fail-") + QString::number(status) + u'-' +
                             QString::number(qHash(body));
        m_server.answer(path, {status, "text/plain", body});
        auto manager = makeManager(path, "2.0");
        waitForCheck(*manager);
        QVERIFY(!manager->availableVersion());
        QVERIFY(m_center->added.isEmpty());
        // Exactly one request was made, so a failure does not bring an early retry.
        QCOMPARE(m_server.requests(path), 1);

        // The next day's timed check then finds the newer answer, which shows that a failure
        // leaves the daily schedule in place.
        m_server.answer(path, {200, "text/plain", "2.1"});
        QSignalSpy finished(manager.get(), &UpdateManager::checkFinished);
        m_clock.advance(std::chrono::hours(24));
        QVERIFY(finished.wait(10'000));
        QCOMPARE(manager->availableVersion(), QStringLiteral("2.1"));
    }

    // The version becomes a settings key and the notification's text: only a release's
    // digits and dots, and not beyond a sane length, are taken from the server.
    void feedVersionsThatAreNoReleaseAreRefused_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("published");
        // At most 64 characters pass: "3." plus 62 ones is published, and plus 63 is refused. Only
        // digit runs joined by single dots count, so a path, spaces, letters or an empty run are
        // refused.
        QTest::newRow("10,000 digits") << QByteArray(10'000, '9') << false;
        QTest::newRow("65 characters") << "3." + QByteArray(63, '1') << false;
        QTest::newRow("64 characters") << "3." + QByteArray(62, '1') << true;
        QTest::newRow("a path") << QByteArray("3.0/../../x") << false;
        QTest::newRow("spaces") << QByteArray(" 3.0") << false;
        QTest::newRow("letters") << QByteArray("3.0beta") << false;
        QTest::newRow("empty run") << QByteArray("3..0") << false;
        QTest::newRow("release") << QByteArray("3.0.1") << true;
    }
    void feedVersionsThatAreNoReleaseAreRefused()
    {
        QFETCH(QByteArray, version);
        QFETCH(bool, published);
        const QString path = QStringLiteral("/version-") + QString::number(qHash(version));
        m_server.answer(path, {200, "text/plain", version + "\nNotes for {new}"});
        auto manager = makeManager(path, "2.0");
        waitForCheck(*manager);
        QCOMPARE(manager->availableVersion().has_value(), published);
        QCOMPARE(m_center->added.size(), published ? 1 : 0);
        // Counts the settings keys that carry the notification prefix, to show that a refused
        // version writes none.
        const QStringList notified =
            m_defaults->keys().filter(QString(UpdateManager::kNotifiedKeyPrefix));
        QCOMPARE(notified.size(), published ? 1 : 0);
    }

    // "{new}" and "{current}" in the notes cannot multiply them past the feed's own cap.
    void placeholdersCannotMultiplyTheNotes()
    {
        const QByteArray version = "3." + QByteArray(62, '1');
        QByteArray notes;
        // Fills the notes with 9-byte "{new}{cu}" chunks while version, newline and notes together
        // stay under kMaximumFeedBytes, so the feed itself is accepted. Expanded without a check,
        // each 5-character {new} would grow to the 64-character version.
        while (notes.size() + 9 < UpdateManager::kMaximumFeedBytes - version.size() - 1)
            notes += "{new}{cu}";
        m_server.answer("/multiplied", {200, "text/plain", version + '\n' + notes});
        auto manager = makeManager("/multiplied", "2.0");
        waitForCheck(*manager);
        QCOMPARE(manager->availableVersion(), QString::fromLatin1(version));
        // The expanded notes are cut to exactly the cap.
        QCOMPARE(manager->updateDescription()->size(), UpdateManager::kMaximumFeedBytes);
        // The first {new} becomes the version, while {cu} is not a placeholder and stays as
        // written.
        QVERIFY(manager->updateDescription()->startsWith(QString::fromLatin1(version + "{cu}")));

        const UpdateFeed feed{QStringLiteral("2.1"), QStringLiteral("{current}").repeated(100)};
        // Each pass stops at the cap: the notes are cut to it before "{current}" is replaced.
        QCOMPARE(feed.description(QStringLiteral("2.0"), 10), QStringLiteral("2.0{"));
        // With cap 1000 all 900 characters fit, and each 9-character placeholder becomes 3
        // characters: 100 × 3 = 300.
        QCOMPARE(feed.description(QStringLiteral("2.0"), 1000).size(), 300);
    }

    void theCheckWaitsForTheNetwork()
    {
        m_server.answer("/wait", {200, "text/plain", "3.0"});
        // The network is offline at construction, so no request may reach the server until the
        // monitor reports it back.
        m_network.setReachable(false);
        auto manager = makeManager("/wait", "2.0");
        QTest::qWait(50);
        QCOMPARE(m_server.requests("/wait"), 0);
        QSignalSpy finished(manager.get(), &UpdateManager::checkFinished);
        m_network.setReachable(true);
        // The check then runs without any clock step.
        QVERIFY(finished.wait(10'000));
        QCOMPARE(manager->availableVersion(), QStringLiteral("3.0"));
    }

    // The fetch program and its reader: what reaches the update check, or why nothing does.
    void theFeedReaderAnswersOrFails_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("address");
        QTest::addColumn<LoopbackServer::Answer>("answer");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        const QByteArray ten("0123456789");
        // A status of -1 marks rows that must end in an error result.
        const int failed = -1;
        // The rows read with the 10-byte limit given below: ten bytes pass, and eleven fail
        // whether or not the server sends a length. A 503 is still an answer, with its status and
        // body. Plain HTTP to another host, a missed 300 ms timeout, a missing or relative program
        // path, and the output of /bin/echo all fail.
        QTest::newRow("exactly the limit")
            << kFetchProgram << "/feed" << LoopbackServer::Answer{200, "text/plain", ten} << 10'000
            << 200 << ten;
        QTest::newRow("over the limit")
            << kFetchProgram << "/feed" << LoopbackServer::Answer{200, "text/plain", ten + "!"}
            << 10'000 << failed << QByteArray();
        QTest::newRow("over the limit, no length")
            << kFetchProgram << "/feed"
            << LoopbackServer::Answer{200, "text/plain", ten + "!", false, true} << 10'000 << failed
            << QByteArray();
        QTest::newRow("server error")
            << kFetchProgram << "/feed" << LoopbackServer::Answer{503, "text/plain", "busy"}
            << 10'000 << 503 << QByteArray("busy");
        QTest::newRow("plain http elsewhere")
            << kFetchProgram << "http://tirvelle.org/feed" << LoopbackServer::Answer{} << 10'000
            << failed << QByteArray();
        QTest::newRow("no answer in time")
            << kFetchProgram << "/feed" << LoopbackServer::Answer{200, "text/plain", ten, true}
            << 300 << failed << QByteArray();
        QTest::newRow("program missing")
            << "/nonexistent/tirvelle-fetch"
            << "/feed" << LoopbackServer::Answer{} << 10'000 << failed << QByteArray();
        QTest::newRow("program not absolute")
            << "tirvelle-fetch"
            << "/feed" << LoopbackServer::Answer{} << 10'000 << failed << QByteArray();
        // A program that exits 0 without the frame.
        QTest::newRow("garbled output")
            << "/bin/echo"
            << "/feed" << LoopbackServer::Answer{} << 10'000 << failed << QByteArray();
    }
    void theFeedReaderAnswersOrFails()
    {
        QFETCH(QString, program);
        QFETCH(QString, address);
        QFETCH(LoopbackServer::Answer, answer);
        QFETCH(int, timeoutMs);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // Each row gets its own path, named after its data tag.
        const QString path = QStringLiteral("/reader-") +
                             QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        m_server.answer(path, answer);
        // An address that starts with a slash goes to the loopback server; any other address is
        // used as given.
        const QUrl url = address.startsWith(u'/') ? m_server.url(path) : QUrl(address);
        FetchProgramFeedReader reader(program, std::chrono::milliseconds(timeoutMs));
        QObject context;
        std::optional<UpdateFeedReader::Result> result;
        int calls = 0;
        // 10 is the byte limit on the body that the rows above are measured against.
        reader.read(url, 10, &context, [&](UpdateFeedReader::Result answered) {
            ++calls;
            result = std::move(answered);
        });
        // The callback comes through the event loop, so the test spins the loop until the first
        // call.
        QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 20'000));
        if (status < 0) {
            QVERIFY(!*result);
        } else {
            if (!*result)
                QFAIL(qPrintable(result->error()));
            QCOMPARE((*result)->status, status);
            QCOMPARE((*result)->body, body);
        }
        // No fetch program may outlive the read, whether it succeeded or failed.
        QTRY_COMPARE(childProcesses(), QStringList());
        // Each read answers exactly once.
        QCOMPARE(calls, 1);
    }

    // A redirect is held to the first address's rule: plain HTTP only on this machine. The
    // server "elsewhere" answers on one of the machine's other addresses.
    void theFetchProgramHoldsRedirectsToTheRule()
    {
        QHostAddress outside;
        for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
            // The first non-loopback IPv4 address of this machine becomes the target of the
            // redirect that must be refused.
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
                outside = address;
                break;
            }
        }
        if (outside.isNull())
            QSKIP("this machine has no address but loopback");
        // The server listens on every address, so the redirect target can be reached through that
        // outside address.
        LoopbackServer elsewhere(QHostAddress::Any);
        elsewhere.answer("/feed", {200, "text/plain", "9.9"});
        const QByteArray away = QStringLiteral("http://%1:%2/feed")
                                    .arg(outside.toString())
                                    .arg(elsewhere.port())
                                    .toLatin1();
        // A 302 whose Location is plain HTTP on the outside address; the sixth field is extra
        // header text for the reply.
        m_server.answer("/away",
                        {302, "text/plain", {}, false, false, "Location: " + away + "\r\n"});
        // A 302 to another path on the loopback server, which the rule allows.
        m_server.answer("/near", {302,
                                  "text/plain",
                                  {},
                                  false,
                                  false,
                                  "Location: " + m_server.url("/feed-near").toEncoded() + "\r\n"});
        m_server.answer("/feed-near", {200, "text/plain", "9.8"});

        const auto read = [](const QUrl& url) {
            // The read gets a long timeout and a 100-byte limit, and a read that never answers
            // becomes an error result, so the check fails rather than hangs.
            FetchProgramFeedReader reader(kFetchProgram, std::chrono::seconds(20));
            QObject context;
            std::optional<UpdateFeedReader::Result> result;
            reader.read(url, 100, &context,
                        [&](UpdateFeedReader::Result answered) { result = std::move(answered); });
            if (!QTest::qWaitFor([&] { return result.has_value(); }, 25'000))
                return UpdateFeedReader::Result(std::unexpected(QStringLiteral("no end")));
            return *result;
        };
        const auto refused = read(m_server.url("/away"));
        QVERIFY(!refused);
        // The redirect was refused before it was fetched, because the outside server saw no
        // request.
        QCOMPARE(elsewhere.requests("/feed"), 0);
        const auto followed = read(m_server.url("/near"));
        QVERIFY2(followed, qPrintable(followed ? QString() : followed.error()));
        QCOMPARE(followed->body, QByteArray("9.8"));
    }

    // A manager that goes away mid-read ends the program and hears nothing more.
    void aReadEndsWithItsManager()
    {
        m_server.answer("/held", {200, "text/plain", "3.0", true});
        auto manager = makeManager("/held", "2.0");
        QSignalSpy finished(manager.get(), &UpdateManager::checkFinished);
        QVERIFY(QTest::qWaitFor([this] { return m_server.requests("/held") == 1; }, 20'000));
        // While the held answer keeps the read open, exactly one fetch program runs.
        QCOMPARE(childProcesses(), QStringList{"tirvelle-fetch"});
        manager.reset();
        // Destroying the manager ends the process at once; this is checked without waiting.
        QCOMPARE(childProcesses(), QStringList());
        m_server.release("/held");
        QTest::qWait(50);
        // Releasing the answer afterwards brings no checkFinished from the destroyed manager.
        QCOMPARE(finished.size(), 0);
    }

    void answeringTheNotificationOpensTheDownloadPage()
    {
        // Feed 1.0 is older than 2.0, so nothing is published, yet the manager still handles
        // notification responses.
        m_server.answer("/none", {200, "text/plain", "1.0"});
        auto manager = makeManager("/none", "2.0");
        waitForCheck(*manager);
        Brannox::NotificationRequest other;
        other.identifier = QStringLiteral("someone-else");
        // A response to another notification opens nothing.
        WidgetsContext::shared().sendNotificationResponse({"default", other});
        QVERIFY(m_opened.isEmpty());
        Brannox::NotificationRequest update;
        update.identifier = UpdateManager::kNotificationIdentifier;
        WidgetsContext::shared().sendNotificationResponse({"default", update});
        // Only the update's own notification identifier opens the download page.
        QCOMPARE(m_opened, QList<QUrl>{QUrl("https://tirvelle.org/download")});
        // A stored address that is not a web page opens nothing.
        manager->downloadUrl().setValue(QStringLiteral("file:///etc/passwd"));
        manager->openDownloadPage();
        // Still one entry, because the file URL was not opened.
        QCOMPARE(m_opened.size(), 1);
    }

    void theReportListsScreensAndEndsWithTheLog()
    {
        SystemReport report;
        report.appVersion = QStringLiteral("1.2");
        report.kernel = QStringLiteral("6.1.0-18-amd64");
        // The PRETTY_NAME value is used, not NAME.
        report.distribution = SystemReport::distributionFromOsRelease(
            "NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
        // Only the first model name is taken.
        report.processor = SystemReport::processorFromCpuinfo(
            "processor\t: 0\nmodel name\t: Example CPU @ 3.00GHz\nprocessor\t: 1\n"
            "model name\t: Second\n");
        // Desktop entries are screen ID, space ID and active flag. Spaces are counted per screen
        // in order of first appearance, so A has 3 and B has 1.
        report.desktops = {{"A", "1", true}, {"A", "2", false}, {"B", "", true}, {"A", "3", false}};
        report.logReport = QStringLiteral("Error Tirvelle/X f() 1: boom [2]");
        const QString text = report.text();
        // The greeting line is followed by six empty lines and then a line of 80 dots before the
        // details.
        QVERIFY(
            text.startsWith(QStringLiteral("Hi Quelvar Apps,\n\n\n\n\n\n\n") + QString(80, u'.')));
        QVERIFY(text.contains(QStringLiteral("\n\nTirvelle Direct: 1.2\nLinux 6.1.0-18-amd64\n"
                                             "Debian GNU/Linux 12 (bookworm)\n"
                                             "CPU Example CPU @ 3.00GHz\n"
                                             "Display 1: 3 spaces\nDisplay 2: 1 spaces\n"
                                             "Error Tirvelle/X f() 1: boom [2]")));
        // The log report is the last thing in the text.
        QVERIFY(text.endsWith(report.logReport));

        report.appVersion.reset();
        report.desktops.clear();
        report.logReport.clear();
        QVERIFY(report.text().contains(QStringLiteral("Tirvelle Direct: ???\n")));
        QVERIFY(report.text().endsWith(QStringLiteral("CPU Example CPU @ 3.00GHz\n\n")));
    }

    // python3's own query parser is the judge: exactly the two keys, the hostile log line whole
    // inside the body.
    void theMailCarriesExactlySubjectAndBody()
    {
        // The body mixes query syntax (&, =, ?, #), a percent sign, a plus and non-ASCII letters,
        // and each of these would split or change the query if left unencoded.
        const QString body = QStringLiteral("Hi,\nlog: x&cc=evil@example.org&bcc=b@c?d=1#frag "
                                            "100% + ünïcode\n");
        const auto url =
            SupportContact::mailUrl(SupportContact::kAddress, SupportContact::kSubject, body);
        QVERIFY(url);
        const QString script = QStringLiteral(
            "import sys, json, urllib.parse as p\n"
            "u = p.urlsplit(sys.argv[1])\n"
            "print(json.dumps({'scheme': u.scheme, 'to': p.unquote(u.path), "
            "'query': p.parse_qs(u.query, keep_blank_values=True), 'fragment': u.fragment}))\n");
        // The script receives the encoded URL as its one argument and prints the parsed parts as
        // JSON.
        const QString out =
            Tirvelle::Test::runPython(script, {QString::fromLatin1(url->toEncoded())});
        const QJsonObject parsed = QJsonDocument::fromJson(out.toUtf8()).object();
        QVERIFY2(!parsed.isEmpty(), qPrintable(out));
        QCOMPARE(parsed["scheme"].toString(), QStringLiteral("mailto"));
        QCOMPARE(parsed["to"].toString(), QStringLiteral("support@tirvelle.org"));
        QCOMPARE(parsed["fragment"].toString(), QString());
        const QJsonObject query = parsed["query"].toObject();
        // QJsonObject keys come back sorted, so this means exactly these two keys and no cc or
        // bcc.
        QCOMPARE(query.keys(), (QStringList{"body", "subject"}));
        QCOMPARE(query["subject"].toArray(), QJsonArray{"Tirvelle Support"});
        // parse_qs turns + into a space, so this equality also shows that the plus was
        // percent-encoded.
        QCOMPARE(query["body"].toArray(), QJsonArray{body});
    }

    // The question's buttons in their order, each with its answer; "Cancel" first and default.
    void theUpdateQuestionsButtons()
    {
        const Tirvelle::QuestionBox box = SupportContact::updateQuestion();
        QCOMPARE(box.text, QStringLiteral("Update available!"));
        QCOMPARE(box.buttons, (QStringList{"Cancel", "Update", "Contact Us"}));
        QCOMPARE(box.defaultButton, 0);
        QCOMPARE(box.cancelButton, 0);
        QCOMPARE(SupportContact::answerOf(0), SupportContact::UpdateAnswer::cancel);
        QCOMPARE(SupportContact::answerOf(1), SupportContact::UpdateAnswer::update);
        QCOMPARE(SupportContact::answerOf(2), SupportContact::UpdateAnswer::contactUs);
        // An index outside the buttons, such as -1, counts as Cancel.
        QCOMPARE(SupportContact::answerOf(-1), SupportContact::UpdateAnswer::cancel);
    }

    void aKnownUpdateIsOfferedFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("mails");
        QTest::addColumn<int>("downloads");
        // Cancel opens nothing, Update opens the https download page, and Contact Us opens the
        // mail.
        QTest::newRow("cancel") << int(SupportContact::UpdateAnswer::cancel) << 0 << 0;
        QTest::newRow("update") << int(SupportContact::UpdateAnswer::update) << 0 << 1;
        QTest::newRow("contact us") << int(SupportContact::UpdateAnswer::contactUs) << 1 << 0;
    }
    void aKnownUpdateIsOfferedFirst()
    {
        QFETCH(int, answer);
        QFETCH(int, mails);
        QFETCH(int, downloads);
        m_server.answer("/offer", {200, "text/plain", "9.0"});
        auto manager = makeManager("/offer", "2.0");
        waitForCheck(*manager);
        int asked = 0;
        // Built from the manager, a question callback that returns this row's answer, a report
        // factory and the opener. With an update known to the manager, contactSupport asks the
        // question first.
        SupportContact contact({manager.get(),
                                [&] {
                                    ++asked;
                                    return SupportContact::UpdateAnswer(answer);
                                },
                                [] { return SystemReport{}; },
                                [this](const QUrl& url) { m_opened.append(url); }});
        contact.contactSupport();
        QCOMPARE(asked, 1);
        QCOMPARE(std::count_if(m_opened.begin(), m_opened.end(),
                               [](const QUrl& u) { return u.scheme() == "mailto"; }),
                 mails);
        QCOMPARE(std::count_if(m_opened.begin(), m_opened.end(),
                               [](const QUrl& u) { return u.scheme() == "https"; }),
                 downloads);

        // With no update known the mail opens at once.
        m_opened.clear();
        // Without a manager no update is known, so the question is never asked and asked stays 1.
        SupportContact direct({nullptr,
                               [&] {
                                   ++asked;
                                   return SupportContact::UpdateAnswer::cancel;
                               },
                               [] { return SystemReport{}; },
                               [this](const QUrl& url) { m_opened.append(url); }});
        direct.contactSupport();
        QCOMPARE(asked, 1);
        QCOMPARE(m_opened.size(), 1);
        // The subject is percent-encoded, with %20 for each space rather than +.
        QVERIFY(m_opened[0].toEncoded().startsWith(
            "mailto:support@tirvelle.org?subject=Tirvelle%20Support&body="));
    }
};

TIRVELLE_TEST_MAIN(UpdateAndSupportTest)
#include "tst_UpdateAndSupport.moc"
