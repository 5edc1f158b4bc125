/*
 * Checks that JournalLogSink sends a warning to the systemd journal when the journal's socket
 * exists, and otherwise writes a formatted line to standard error. It also checks how each log
 * level maps to a priority. In the journal case the entry is read back through journalctl and
 * found by an identifier unique to this run.
 */
#include "Brannox/Platform/JournalLogSink.h"
#include "tests/Support/StandardErrorCapture.h"
#include "tests/Support/TestMain.h"

#include <QFile>
#include <QProcess>
#include <QUuid>

using namespace Brannox;
using Tirvelle::Test::captureStandardError;

class JournalLogSinkTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Into the journal when the machine has one, else onto standard error.
    void writesTheLine()
    {
        // A fresh UUID makes the message unique to this run, so an older journal entry cannot pass
        // the check. Its first 8 characters also make the identifier unique.
        const QString marker = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString identifier = QStringLiteral("tirvelle-test-") + marker.left(8);
        JournalLogSink sink(identifier);
        QVERIFY(sink.isEnabled(LogLevel::Error));
        QVERIFY(!sink.isEnabled(LogLevel::Debug));

        if (QFile::exists(QStringLiteral("/run/systemd/journal/socket"))) {
            sink.write(LogLevel::Warning, marker, {"Brannox/Test", "f()", 9});
            QProcess journal;
            // -t filters on that identifier, and --user with --system searches both journals.
            journal.start("journalctl", {"--user", "--system", "-t", identifier, "-o", "json"});
            QVERIFY(journal.waitForFinished(10000));
            const QByteArray out = journal.readAllStandardOutput();
            QVERIFY2(out.contains(marker.toUtf8()), out.constData());
            // The entry was written at Warning, which maps to priority 3, the same as Error.
            QVERIFY(out.contains("\"PRIORITY\":\"3\""));
            QVERIFY(out.contains("\"CATEGORY\":\"Brannox\""));
            QVERIFY(out.contains("\"CODE_LINE\":\"9\""));
            return;
        }
        QCOMPARE(captureStandardError([&] {
                     sink.write(LogLevel::Warning, marker, {"Brannox/Test", "f()", 9});
                 }),
                 identifier + "[Brannox] Warning: " + marker + " (Brannox/Test f():9)\n");
    }

    void prioritiesFollowTheLevels()
    {
        QCOMPARE(JournalLogSink::priority(LogLevel::Error), 3);
        QCOMPARE(JournalLogSink::priority(LogLevel::Warning), 3);
        QCOMPARE(JournalLogSink::priority(LogLevel::Info), 6);
        QCOMPARE(JournalLogSink::priority(LogLevel::Debug), 7);
    }
};

TIRVELLE_TEST_MAIN(JournalLogSinkTest)
#include "tst_JournalLogSink.moc"
