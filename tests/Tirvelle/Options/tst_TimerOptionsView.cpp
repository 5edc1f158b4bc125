/*
 * Tests the timer's options page. The options table must give a valid view with both colour and
 * background rows. Choosing a sound must store it and then play it through a recording player, and
 * the label field and two switches must write to the widget. Pages are built with the harness's
 * makePage and parented into a local window, and sound entries are found through findAnywhere
 * because they live in a popover window.
 */
#include "Brannox/Time/TimerWidget.h"
#include "Tirvelle/Options/CustomOptionsWidget.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/OptionsPageHarness.h"
#include "tests/Support/RecordingSoundPlayer.h"
#include "tests/Support/TestMain.h"

#include <QQuickItem>
#include <QQuickWindow>

using Brannox::TimerWidget;
using Tirvelle::Test::findItem;

// The timer's page as the popover makes it: from the options table, with the page contract.
class TestTimerOptionsView : public QObject
{
    Q_OBJECT

private:
    Tirvelle::Test::OptionsPageHarness m_harness;
    // Records the name of each sound played; it is the shared player only inside choosingASound's
    // scope.
    Tirvelle::Test::RecordingSoundPlayer m_sounds;

    // The sound list lives in its popover's own window.
    static QQuickItem* findAnywhere(QQuickItem* page, const QString& name)
    {
        if (QQuickItem* found = findItem(page, name))
            return found;
        for (auto* window : page->findChildren<QQuickWindow*>()) {
            if (QQuickItem* found = findItem(window->contentItem(), name))
                return found;
        }
        return nullptr;
    }

private Q_SLOTS:
    void theTimerHasItsPageWithColourAndBackgroundRows()
    {
        const TimerWidget timer(false);
        const auto page = Tirvelle::CustomOptionsWidget::optionsPage(timer);
        QVERIFY(page);
        QVERIFY(page->view.isValid());
        QCOMPARE(page->useColor, true);
        QCOMPARE(page->useBackground, true);
    }

    // Choosing a sound stores it and plays it once, after it is stored; "None" plays nothing.
    void choosingASound()
    {
        // Installs the recorder as the shared player until this test returns.
        Tirvelle::Test::SharedSoundPlayerScope installed(m_sounds);
        TimerWidget timer(false);
        QQuickWindow window;
        const auto page = m_harness.makePage(timer);
        QVERIFY(page);
        // The window is never shown here, so every choice is made by invoking clicked instead of
        // by mouse.
        page->setParentItem(window.contentItem());

        QQuickItem* glass = findAnywhere(page.get(), QStringLiteral("sound-Glass"));
        QVERIFY(glass);
        QQuickItem* none = findAnywhere(page.get(), QStringLiteral("sound-None"));
        QVERIFY(none);
        QVERIFY(none->property("chosen").toBool());
        QVERIFY(!glass->property("chosen").toBool());
        QMetaObject::invokeMethod(glass, "clicked");
        // The name is stored as the click is handled, while the sound plays later: the list is
        // still empty at this point and holds one entry only after the retry.
        QCOMPARE(timer.soundName(), QStringLiteral("Glass"));
        QVERIFY(m_sounds.names.isEmpty());
        QTRY_COMPARE(m_sounds.names, QStringList{QStringLiteral("Glass")});
        QVERIFY(glass->property("chosen").toBool());
        QVERIFY(!none->property("chosen").toBool());
        QCOMPARE(findItem(page.get(), QStringLiteral("soundButton"))->property("text").toString(),
                 QStringLiteral("Glass"));

        QMetaObject::invokeMethod(none, "clicked");
        QCOMPARE(timer.soundName(), std::nullopt);
        // After a 50 ms wait the count is still one, which shows that choosing "None" played
        // nothing.
        QTest::qWait(50);
        QCOMPARE(m_sounds.names.size(), 1);
        QCOMPARE(findItem(page.get(), QStringLiteral("soundButton"))->property("text").toString(),
                 QStringLiteral("None"));
    }

    void theLabelAndTheSwitchesWriteTheModel()
    {
        TimerWidget timer(false);
        QQuickWindow window;
        const auto page = m_harness.makePage(timer);
        QVERIFY(page);
        page->setParentItem(window.contentItem());
        // The window is shown and exposed because the key and mouse events below need a live
        // window.
        window.resize(320, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QQuickItem* label = findItem(page.get(), QStringLiteral("labelField"));
        label->forceActiveFocus();
        // Ctrl+A then Backspace clears the whole label, and each key writes through at once.
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Backspace);
        QCOMPARE(timer.label(), QString());
        for (const char key : {'T', 'e', 'a'})
            QTest::keyClick(&window, key);
        QCOMPARE(timer.label(), QStringLiteral("Tea"));

        // Both switches start on; each is clicked at its centre, which leaves both flags off.
        for (const char* name : {"notificationSwitch", "confettiSwitch"}) {
            QQuickItem* toggle = findItem(page.get(), QLatin1String(name));
            QVERIFY(toggle->property("checked").toBool());
            QTest::mouseClick(
                &window, Qt::LeftButton, Qt::NoModifier,
                toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint());
        }
        QCOMPARE(timer.showsNotification(), false);
        QCOMPARE(timer.showsConfetti(), false);
    }
};

TIRVELLE_TEST_MAIN(TestTimerOptionsView)
#include "tst_TimerOptionsView.moc"
