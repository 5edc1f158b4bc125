/*
 * Tests the colour panel from three sides: swatches sharing one panel through a fake host
 * installed as the shared host, the placement rule the panel program uses, and the process host
 * that talks to the real program or to shell scripts. The host writes one "open" line per show,
 * with the colour as #AARRGGBB followed by the rectangles to keep clear. The program answers with
 * "color" and "closed" lines. The test main builds the program's path into kPanelProgram, and
 * childProcesses counts what the host leaves running.
 */
#include "Tirvelle/ColorPanelProgram/ColorPanelPlacement.h"
#include "Tirvelle/Options/ColorPanel.h"
#include "Tirvelle/Options/ColorPanelHost.h"
#include "tests/Support/ChildProcesses.h"
#include "tests/Support/FakeColorPanelHost.h"
#include "tests/Support/TestMain.h"

#include "Brannox/Controls/PopoverWindow.h"

#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using Tirvelle::ColorPanel;
using Tirvelle::ColorPanelHost;
using Tirvelle::ProcessColorPanelHost;
using Tirvelle::Test::childProcesses;
using Tirvelle::Test::FakeColorPanelHost;

namespace {

// Path to the real panel program, fixed when the tests are built; the program tests start it
// directly with QProcess.
const QString kPanelProgram = QStringLiteral(TIRVELLE_COLOR_PANEL);

// The kernel cuts a process's name at 15 characters.
int runningPanels()
{
    // The program's name cut to 15 characters is exactly this prefix, so an exact match in the
    // child list counts each running panel once.
    return int(childProcesses().count(QStringLiteral("tirvelle-color-")));
}

// A stand-in for the program that writes `output` and then waits for its input to end.
QString scriptWriting(const QTemporaryDir& folder, const QByteArray& output)
{
    // Returns an empty path when the script cannot be written, which callers check before starting
    // a host on it.
    const QString path = folder.filePath(QStringLiteral("panel"));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // The caller passes a backslash followed by n, and printf turns it into a newline; exec cat
    // keeps the process alive until the host closes its input, so any ending seen comes from the
    // written lines.
    script.write("#!/bin/sh\nprintf '" + output + "'\nexec cat >/dev/null\n");
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return path;
}

} // namespace

// Every slot runs with m_host installed as the shared host, so a ColorPanel opened here reaches
// the fake and never starts a process.
class TestColorPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ColorPanelHost::setShared(&m_host); }
    void cleanup()
    {
        // Uninstalling before hiding means a panel left open by a failed test cannot reach the
        // next test through the shared host.
        ColorPanelHost::setShared(nullptr);
        m_host.hide();
    }

    // One panel serves all swatches: opening from a second swatch takes it from the first, which
    // sees isOpenChanged twice (true, then false), and picks go only to the current holder.
    void isLentToTheSwatchThatOpenedItLast()
    {
        ColorPanel first;
        ColorPanel second;
        QSignalSpy firstPicks(&first, &ColorPanel::colorPicked);
        QSignalSpy secondPicks(&second, &ColorPanel::colorPicked);
        QSignalSpy firstOpen(&first, &ColorPanel::isOpenChanged);

        // Alpha 128 must reach the host intact, so the panel passes opacity along with the colour.
        first.open(QColor(255, 0, 0, 128));
        QVERIFY(first.isOpen());
        QCOMPARE(m_host.shownAt, QColor(255, 0, 0, 128));
        second.open(Qt::blue);
        QVERIFY(!first.isOpen());
        QCOMPARE(firstOpen.size(), 2);
        QVERIFY(second.isOpen());
        QCOMPARE(m_host.shownAt, QColor(Qt::blue));

        m_host.userSets(Qt::green);
        QCOMPARE(firstPicks.size(), 0);
        QCOMPARE(secondPicks.size(), 1);
        QCOMPARE(secondPicks[0][0].value<QColor>(), QColor(Qt::green));

        // The earlier swatch no longer holds it, so it cannot close it.
        first.close();
        QVERIFY(m_host.shown);
        second.close();
        QVERIFY(!m_host.shown);
        // Once the holder has closed it, a pick from the host reaches nobody, so secondPicks stays
        // at one.
        m_host.userSets(Qt::yellow);
        QCOMPARE(secondPicks.size(), 1);
    }

    // Destroying the swatch that holds the panel hides it, while a temporary swatch that never
    // held it can close nothing.
    void closesWhenItsSwatchGoes()
    {
        auto swatch = std::make_unique<ColorPanel>();
        ColorPanel other;
        swatch->open(Qt::red);
        swatch.reset();
        QVERIFY(!m_host.shown);
        // Another swatch's going leaves the panel to the one holding it.
        other.open(Qt::red);
        ColorPanel{}.close();
        QVERIFY(m_host.shown);
    }

    // A close done by the user in the host drops the swatch's open state, which gives two
    // isOpenChanged signals. A later open takes the panel again, so picks still arrive.
    void closedByTheUserIsNoLongerOpen()
    {
        ColorPanel swatch;
        QSignalSpy picks(&swatch, &ColorPanel::colorPicked);
        QSignalSpy openChanges(&swatch, &ColorPanel::isOpenChanged);
        swatch.open(Qt::red);
        m_host.userCloses();
        QVERIFY(!swatch.isOpen());
        QCOMPARE(openChanges.size(), 2);
        swatch.open(Qt::red);
        m_host.userSets(Qt::green);
        QCOMPARE(picks.size(), 1);
    }

    // The panel opens beside the window of its swatch, and off the widget that window is the
    // options popover of: the colour shows on the widget.
    void isPlacedClearOfItsSwatchsWindows_data()
    {
        QTest::addColumn<bool>("inPopover");
        QTest::newRow("in a widget's popover") << true;
        QTest::newRow("in a window of its own") << false;
    }
    // The swatch sits in one of two windows with the same geometry; the host must be told which
    // frames to avoid, popover first and then its widget, or only the plain window.
    void isPlacedClearOfItsSwatchsWindows()
    {
        QFETCH(bool, inPopover);
        QQuickWindow widget;
        widget.setGeometry(556, 534, 165, 185);
        widget.show();
        Brannox::PopoverWindow popover;
        QQuickWindow settings;
        // A PopoverWindow is used as a QQuickWindow here; only its transient parent, the widget,
        // tells the panel that it belongs to a widget.
        QQuickWindow& window = inPopover ? static_cast<QQuickWindow&>(popover) : settings;
        window.setTransientParent(inPopover ? &widget : nullptr);
        window.setGeometry(721, 435, 334, 384);
        window.show();
        QQuickItem swatch(window.contentItem());
        ColorPanel panel(&swatch);
        panel.open(Qt::red);
        const QList<QRect> expected =
            inPopover ? QList<QRect>{popover.frameGeometry(), widget.frameGeometry()}
                      : QList<QRect>{settings.frameGeometry()};
        QCOMPARE(m_host.keptClear, expected);
        panel.close();
    }

    // Where the program puts its frame: beside the popover, away from its widget; before it,
    // above or below it where the screen leaves no room; over the widget only where nothing
    // else is clear of the popover; over the popover only where nothing else fits at all.
    void placementKeepsItsOpenersInSight_data()
    {
        QTest::addColumn<QList<QRect>>("keepClear");
        QTest::addColumn<QRect>("room");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("at a monitor's middle: after the popover")
            << QList<QRect>{{721, 435, 334, 384}, {556, 534, 165, 185}} << QRect(0, 0, 1920, 1080)
            << QPoint(1063, 435);
        QTest::newRow("on the second monitor")
            << QList<QRect>{{2641, 435, 334, 384}, {2476, 534, 165, 185}}
            << QRect(1920, 0, 1920, 1080) << QPoint(2983, 435);
        QTest::newRow("popover before its widget at the right edge: before the popover")
            << QList<QRect>{{1396, 250, 334, 384}, {1740, 350, 165, 185}} << QRect(0, 0, 1920, 1080)
            << QPoint(857, 250);
        QTest::newRow("no room on either side: above")
            << QList<QRect>{{345, 500, 334, 384}, {180, 550, 165, 185}} << QRect(0, 0, 1024, 1080)
            << QPoint(345, 67);
        QTest::newRow("no room on either side nor above: below")
            << QList<QRect>{{345, 100, 334, 384}, {180, 150, 165, 185}} << QRect(0, 0, 1024, 1080)
            << QPoint(345, 492);
        QTest::newRow("near the screen's bottom: beside, pushed up")
            << QList<QRect>{{721, 900, 334, 170}, {556, 890, 165, 185}} << QRect(0, 0, 1920, 1080)
            << QPoint(1063, 655);
        QTest::newRow("only over the widget is clear of the popover")
            << QList<QRect>{{200, 100, 334, 500}, {542, 200, 165, 185}} << QRect(0, 0, 1300, 1000)
            << QPoint(542, 100);
        QTest::newRow("nothing clear: inside the screen, over the popover")
            << QList<QRect>{{400, 100, 334, 700}, {735, 300, 165, 185}} << QRect(0, 0, 1100, 900)
            << QPoint(569, 100);
        QTest::newRow("a screen smaller than the panel: its top left")
            << QList<QRect>{{10, 10, 100, 100}} << QRect(0, 0, 400, 300) << QPoint(0, 0);
        QTest::newRow("nothing to keep clear")
            << QList<QRect>() << QRect(1920, 0, 1920, 1080) << QPoint(1920, 0);
    }
    // With the program's fixed 531 by 425 frame, the expected points show an 8-pixel gap. After
    // the popover: 721 + 334 + 8 = 1063. Before: 1396 − 531 − 8 = 857. Above: 500 − 425 − 8 = 67.
    // Below: 100 + 384 + 8 = 492. Pushed up: 1080 − 425 = 655. Over the popover and kept on
    // screen: 1100 − 531 = 569.
    void placementKeepsItsOpenersInSight()
    {
        QFETCH(QList<QRect>, keepClear);
        QFETCH(QRect, room);
        QFETCH(QPoint, place);
        const QSize size(531, 425);
        QCOMPARE(Tirvelle::colorPanelPlace(keepClear, size, room), place);
    }

    // What the application writes: the colour, then where the panel is to stay clear of.
    void hostTellsTheProgramWhereItsOpenersAre()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"panel"_qs);
        const QString heard = folder.filePath(u"heard"_qs);
        QFile script(path);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script copies everything the host writes into the file, so the test reads the exact
        // protocol lines.
        script.write("#!/bin/sh\nexec cat >'" + heard.toUtf8() + "'\n");
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        script.close();
        {
            // The host is scoped so it is destroyed before the file is read, letting the script
            // finish writing.
            ProcessColorPanelHost host(path);
            host.show(QColor(255, 0, 0, 128),
                      {QRect(721, -35, 334, 384), QRect(556, 534, 165, 185)});
            host.show(Qt::blue, {});
            host.hide();
        }
        QFile file(heard);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // QColor(255, 0, 0, 128) becomes #80ff0000, alpha first; a show with no rectangles writes
        // the colour alone, and hide adds no line to what the script hears.
        QCOMPARE(file.readAll(), QByteArray("open #80ff0000 721 -35 334 384 556 534 165 185\n"
                                            "open #ff0000ff\n"));
    }

    // The real program: the output for what the application (or a test) writes to it.
    void programAnswersWellFormedLinesOnly_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        const QStringList testing{u"--test-commands"_qs};
        // Well-formed open and close lines, with or without rectangles, produce no output of their
        // own.
        QTest::newRow("opening reports nothing")
            << testing
            << QByteArray("open #80ff0000\nclose\nopen #ff00ff00 721 435 334 384 556 534 165 185\n"
                          "open #ff00ff00 721 435 334 384\n")
            << QByteArray();
        // The dialog reports a new colour and then its new opacity.
        QTest::newRow("a set colour, opacity included")
            << testing << QByteArray("open #80ff0000\nset #4010a0ff\n")
            << QByteArray("color #8010a0ff\ncolor #4010a0ff\n");
        // Each rejected set line breaks one rule: six hex digits, a non-hex digit, no '#', two
        // spaces, a trailing space, upper case, no argument, an empty line, or a command not at
        // the start. Only the last, well-formed line is answered.
        QTest::newRow("malformed lines")
            << testing
            << QByteArray("open #ff000000\n"
                          "set #ff0000\n"
                          "set #ff00000g\n"
                          "set ff00ff00\n"
                          "set  #ff00ff00\n"
                          "set #ff00ff00 \n"
                          "SET #ff00ff00\n"
                          "set\n"
                          "\n" +
                          QByteArray(200, 'x') + " set #ff00ff00\n" + "set #ff123456\n")
            << QByteArray("color #ff123456\n");
        // Without --test-commands, "set" is ignored, so nothing is printed.
        QTest::newRow("set only for tests")
            << QStringList() << QByteArray("open #80ff0000\nset #ff00ff00\n") << QByteArray();
    }
    // Standard error is forwarded so the program's messages appear in the test log while standard
    // output is compared exactly.
    void programAnswersWellFormedLinesOnly()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(kPanelProgram, arguments);
        QVERIFY(program.waitForStarted());
        program.write(input);
        // The end of its input ends it, once it has done everything before.
        program.closeWriteChannel();
        QVERIFY(program.waitForFinished(30'000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput(), output);
    }

    // The write channel stays open, so only "quit" can end the program; the set after it must
    // produce nothing.
    void programEndsOnQuit()
    {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(kPanelProgram, {u"--test-commands"_qs});
        program.write("open #80ff0000\nquit\nset #ff00ff00\n");
        QVERIFY(program.waitForFinished(30'000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
    }

    // A process exists only between show and hide: showing again while shown keeps a single
    // program, and showing after a hide starts a fresh one. QTRY waits for the process list to
    // catch up.
    void hostRunsTheProgramOnlyWhileShown()
    {
        ProcessColorPanelHost host(kPanelProgram);
        QCOMPARE(runningPanels(), 0);
        host.show(Qt::red, {});
        QVERIFY(host.isShown());
        QTRY_COMPARE(runningPanels(), 1);
        host.show(Qt::blue, {});
        host.hide();
        QVERIFY(!host.isShown());
        QTRY_COMPARE(runningPanels(), 0);
        host.show(Qt::red, {});
        QTRY_COMPARE(runningPanels(), 1);
    }

    // The application ending right after a panel was closed waits for the program, still
    // ending, rather than killing it with a warning.
    void hostGoingWaitsForAClosedPanel()
    {
        // QProcess warns when it is destroyed with its process still running, so this warning
        // would mean the host killed the program.
        QTest::failOnWarning(QRegularExpression(u"Destroyed while process"_qs));
        {
            ProcessColorPanelHost host(kPanelProgram);
            host.show(Qt::red, {});
            QTRY_COMPARE(runningPanels(), 1);
            host.hide();
        }
        // Checked without waiting: the destructor itself must have seen the program end.
        QCOMPARE(runningPanels(), 0);
    }

    void hostReadsColoursAndClosingFromTheProgram()
    {
        QTemporaryDir folder;
        // Lines before the valid one use the wrong keyword, too few digits or a non-hex digit and
        // must be ignored. The colour after "closed" must not arrive once the host is closed.
        const QString program =
            scriptWriting(folder, "colour #ff000000\\ncolor #12\\ncolor #ff10203g\\n"
                                  "color #8010a0ff\\nclosed\\ncolor #ff000000\\n");
        QVERIFY(!program.isEmpty());
        ProcessColorPanelHost host(program);
        QSignalSpy colors(&host, &ColorPanelHost::colorSet);
        QSignalSpy closings(&host, &ColorPanelHost::closed);
        host.show(Qt::red, {});
        QVERIFY(closings.wait());
        QCOMPARE(colors.size(), 1);
        // #8010a0ff gives alpha 0x80 and red, green and blue 0x10, 0xa0 and 0xff.
        QCOMPARE(colors[0][0].value<QColor>(), QColor(0x10, 0xa0, 0xff, 0x80));
        QVERIFY(!host.isShown());
        // After the closed line the host must also end the script, whose cat would otherwise keep
        // running.
        QTRY_COMPARE(childProcesses(), QStringList());
    }

    void hostWithoutItsProgramStaysClosed_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("missing") << u"/nonexistent/tirvelle-color-panel"_qs;
        QTest::newRow("relative") << u"tirvelle-color-panel"_qs;
    }
    // A missing path and a bare relative name are both refused. The host logs a warning mentioning
    // the colour panel, reports itself not shown and leaves no child process.
    void hostWithoutItsProgramStaysClosed()
    {
        QFETCH(QString, program);
        ProcessColorPanelHost host(program);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"colour panel"_qs));
        host.show(Qt::red, {});
        QTRY_VERIFY(!host.isShown());
        QCOMPARE(childProcesses(), QStringList());
    }

private:
    FakeColorPanelHost m_host;
};

TIRVELLE_TEST_MAIN(TestColorPanel)
#include "tst_ColorPanel.moc"
