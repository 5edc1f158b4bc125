/*
 * Checks the editor's clipboard as seen from outside, using the xclip program on a real X display.
 * Copy tests fill a RichTextContext, copy it, then ask xclip for each format. Paste tests start an
 * xclip writer first, wait until this process notices the new owner, paste, and only then stop
 * xclip, because xclip has to serve the paste request. initTestCase skips every test unless the
 * desktop variable is set and the platform is xcb.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Notes/RichTextContext.h"
#include "Brannox/Notes/RichTextView.h"
#include "tests/Brannox/Notes/EditorText.h"

#include <QClipboard>
#include <QProcess>
#include <QSignalSpy>

using namespace Brannox;

// The editor's clipboard as other programs see it, read and written with xclip on a real X
// display (scripts/desktop-session; skipped elsewhere).
class EditorClipboardTest : public QObject
{
    Q_OBJECT

private:
    // xclip's output; the event loop runs meanwhile, so this process can answer it.
    static QByteArray readClipboard(const QString& selection, const QString& target)
    {
        QProcess xclip;
        QSignalSpy finished(&xclip, &QProcess::finished);
        xclip.start(QStringLiteral("xclip"), {"-o", "-selection", selection, "-t", target});
        // If xclip does not finish within ten seconds, an empty array comes back, so the
        // comparisons that follow fail instead of hanging.
        if (!finished.wait(10000))
            return {};
        return xclip.readAllStandardOutput();
    }

    // xclip owns the selection until another program takes it: it is stopped afterwards.
    void writeClipboard(const QString& selection, const QString& target, const QByteArray& data,
                        QProcess& xclip)
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        QSignalSpy changed(clipboard, &QClipboard::changed);
        xclip.start(QStringLiteral("xclip"), {"-i", "-selection", selection, "-t", target});
        xclip.write(data);
        xclip.closeWriteChannel();
        // Waiting on QClipboard::changed confirms this process has seen xclip take ownership, so a
        // paste that runs too early cannot read the old contents.
        QVERIFY(changed.wait(10000));
    }

    static void stop(QProcess& xclip)
    {
        // Kills xclip only if it is still serving the selection, then waits up to five seconds so
        // it does not outlive the test.
        if (xclip.state() != QProcess::NotRunning) {
            xclip.kill();
            xclip.waitForFinished(5000);
        }
    }

    static void typeLines(RichTextContext& context, const QStringList& lines)
    {
        RichTextView& view = *context.textView();
        // A line break goes between lines but never before the first one, so {"a", "b"} becomes
        // "a\nb".
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                view.insertText(QStringLiteral("\n"));
            Tirvelle::Test::type(view, lines[i]);
            // Flushing after each line lets any work the view defers after typing, such as list
            // detection, run before the next break is inserted.
            view.flushPendingWork();
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qgetenv("TIRVELLE_TEST_DESKTOP") != "1" || QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X display: run inside scripts/desktop-session");
    }

    void copiedListsReachOtherProgramsAsLists()
    {
        RichTextContext context;
        // "Plan" stays a plain line, the bullet line becomes a disc list, and the two numbered
        // lines become one ordered list.
        typeLines(context, {"Plan", "\u2022 tea", "3. milk", "4. eggs"});
        context.textView()->select(0, context.length());
        context.copy();

        const QString html = QString::fromUtf8(readClipboard("clipboard", "text/html"));
        QVERIFY2(html.contains(u"<ul style=\"list-style-type: disc\"><li>tea</li></ul>"_qs),
                 qPrintable(html));
        QVERIFY2(html.contains(u"<ol><li>milk</li><li>eggs</li></ol>"_qs), qPrintable(html));
        // In plain text, list items come out as tab, marker, tab, text, and their numbers are
        // kept.
        QCOMPARE(QString::fromUtf8(readClipboard("clipboard", "UTF8_STRING")),
                 QStringLiteral("Plan\n\t\u2022\ttea\n\t3.\tmilk\n\t4.\teggs"));
        const QByteArray targets = readClipboard("clipboard", "TARGETS");
        // The editor's own archive format is offered alongside HTML and plain text.
        QVERIFY2(targets.contains(RichTextView::archiveMimeType.data()), targets.constData());
    }

    void pastedListsFromOtherProgramsBecomeItems_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("shown");
        QTest::newRow("HTML lists") << "text/html"
                                    << QByteArray("<ul><li>tea</li><li>cake</li></ul>"
                                                  "<ol><li>one</li></ol><p>end</p>")
                                    << "[\u2022 ]tea\n[\u2022 ]cake\n[1. ]one\nend";
        // Plain text is pasted as it is, with CRLF becoming LF, and a bullet-like line is not
        // turned into an item.
        QTest::newRow("plain text stays as it is")
            << "UTF8_STRING" << QByteArray("\t\u2022\ttea\r\nend") << "\t\u2022\ttea\nend";
    }

    void pastedListsFromOtherProgramsBecomeItems()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, data);
        QFETCH(QString, shown);
        QProcess xclip;
        writeClipboard("clipboard", target, data, xclip);
        RichTextContext context;
        QSignalSpy edits(&context, &RichTextContext::edited);
        context.paste();
        stop(xclip);
        QCOMPARE(Tirvelle::Test::shown(context.text()), shown);
        // A paste must emit edited at least once.
        QVERIFY(!edits.isEmpty());
    }

    void ourOwnCopyPastesBackWithItsStyles()
    {
        RichTextContext source;
        typeLines(source, {"Plan", "\u2022 tea", "7. milk"});
        source.textView()->select(0, 4);
        source.textView()->setBold(true);
        source.textView()->select(0, source.length());
        source.copy();
        RichTextContext target;
        target.paste();
        // The numbered item pastes back as "1." rather than "7.".
        QCOMPARE(Tirvelle::Test::shown(target.text()),
                 QStringLiteral("Plan\n[\u2022 ]tea\n[1. ]milk"));
        // Plain lines keep their styles through the archive; items take their list's.
        target.textView()->select(1, 1);
        QVERIFY(target.textView()->isBold());
    }

    void aMiddleClickPastesThePrimarySelection()
    {
        QProcess xclip;
        writeClipboard("primary", "UTF8_STRING", QByteArray("picked"), xclip);
        RichTextContext context;
        // Pastes the primary selection, not the clipboard, at position 0.
        context.pasteSelectionAt(0, 0);
        stop(xclip);
        QCOMPARE(context.text().string(), QStringLiteral("picked"));
    }
};

TIRVELLE_TEST_MAIN(EditorClipboardTest)
#include "tst_EditorClipboard.moc"
