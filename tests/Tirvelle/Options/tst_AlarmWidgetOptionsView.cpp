/*
 * Tests the alarm's options page in a real window. Each case builds an AlarmWidget at 07:30 or
 * 23:59, makes the page through OptionsPageHarness and types keys into the hour or minute field.
 * It then checks the picker's rejected property, the time stored on the alarm and, for a refusal,
 * the field's red colour. The time zone is pinned to UTC once for the class, and a fake
 * notification center stays installed until cleanupTestCase removes it.
 */
#include "Brannox/Foundation/WidgetsContext.h"
#include "Brannox/Time/AlarmWidget.h"
#include "tests/Support/FakeNotificationCenter.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/OptionsPageHarness.h"
#include "tests/Support/TestMain.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <ctime>

using Brannox::AlarmWidget;
using Tirvelle::Test::findItem;

// The alarm's time fields as the popover makes the page: what is typed is stored as typed or
// refused in red; it never wraps into another time.
class TestAlarmWidgetOptionsView : public QObject
{
    Q_OBJECT

private:
    Tirvelle::Test::OptionsPageHarness m_harness;
    Tirvelle::Test::FakeNotificationCenter m_center;

private Q_SLOTS:
    void initTestCase()
    {
        // Pinned so that alarm.time().toLocalTime() gives back the hours and minutes that were
        // typed; tzset makes the C library read TZ again.
        qputenv("TZ", "UTC");
        tzset();
        Brannox::WidgetsContext::shared().setNotificationCenter(&m_center);
    }
    // Clears the pointer to m_center so the shared context does not keep it once the test object
    // is gone.
    void cleanupTestCase() { Brannox::WidgetsContext::shared().setNotificationCenter(nullptr); }

    void typedTimes_data()
    {
        QTest::addColumn<QStringList>("typing"); // "field:text", Return after a short text
        QTest::addColumn<QString>("rejected");
        QTest::addColumn<QTime>("stored");
        QTest::newRow("hour 23") << QStringList{"hour:23"} << "" << QTime(23, 30);
        // 24 is refused instead of wrapping to 00:30, so the 07:30 that typedTimes set stays
        // stored.
        QTest::newRow("hour 24") << QStringList{"hour:24"} << "hour" << QTime(7, 30);
        QTest::newRow("hour 25") << QStringList{"hour:25"} << "hour" << QTime(7, 30);
        QTest::newRow("hour 99") << QStringList{"hour:99"} << "hour" << QTime(7, 30);
        QTest::newRow("minute 05") << QStringList{"minute:05"} << "" << QTime(7, 5);
        QTest::newRow("minute 60") << QStringList{"minute:60"} << "minute" << QTime(7, 30);
        QTest::newRow("minute 99") << QStringList{"minute:99"} << "minute" << QTime(7, 30);
        // A single digit is committed by Return, giving 09:30.
        QTest::newRow("one digit") << QStringList{"hour:9"} << "" << QTime(9, 30);
        // After Ctrl+A the second entry replaces the first, and the valid 21 clears the earlier
        // refusal.
        QTest::newRow("refused, then corrected")
            << QStringList{"hour:25", "hour:21"} << "" << QTime(21, 30);
    }
    void typedTimes()
    {
        QFETCH(QStringList, typing);
        AlarmWidget alarm(false);
        alarm.setTimeOfDay(7, 30);
        QQuickWindow window;
        const auto page = m_harness.makePage(alarm);
        QVERIFY(page);
        page->setParentItem(window.contentItem());
        window.resize(340, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QQuickItem* picker = findItem(page.get(), QStringLiteral("timePicker"));
        QVERIFY(picker);

        for (const QString& each : std::as_const(typing)) {
            QQuickItem* field = findItem(page.get(), each.section(u':', 0, 0) + "Field");
            QVERIFY(field);
            field->forceActiveFocus();
            const QString text = each.section(u':', 1);
            // Ctrl+A selects the field's text so that the typed digits replace it instead of being
            // appended.
            QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
            for (const QChar digit : text)
                QTest::keyClick(&window, digit.toLatin1());
            // Two digits are stored without Return, as in the "hour 23" row; a shorter entry is
            // committed explicitly.
            if (text.size() < 2)
                QTest::keyClick(&window, Qt::Key_Return);
        }
        QTEST(picker->property("rejected").toString(), "rejected");
        QTEST(alarm.time().toLocalTime().time(), "stored");
        const QString rejected = picker->property("rejected").toString();
        // Only a refused field is checked for the red text colour.
        if (!rejected.isEmpty()) {
            QQuickItem* field = findItem(page.get(), rejected + "Field");
            QCOMPARE(field->property("color").value<QColor>(), QColor(QStringLiteral("#FF3B30")));
        }
    }

    // Up and Down go round the clock face.
    void stepsGoRound()
    {
        AlarmWidget alarm(false);
        alarm.setTimeOfDay(23, 59);
        QQuickWindow window;
        const auto page = m_harness.makePage(alarm);
        QVERIFY(page);
        page->setParentItem(window.contentItem());
        window.resize(340, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        findItem(page.get(), QStringLiteral("minuteField"))->forceActiveFocus();
        // Up on minute 59 goes round to 00 without carrying into the hour, so 23:59 becomes 23:00.
        QTest::keyClick(&window, Qt::Key_Up);
        QCOMPARE(alarm.time().toLocalTime().time(), QTime(23, 0));
        findItem(page.get(), QStringLiteral("hourField"))->forceActiveFocus();
        // Up on hour 23 goes round to 0, giving 00:00.
        QTest::keyClick(&window, Qt::Key_Up);
        QCOMPARE(alarm.time().toLocalTime().time(), QTime(0, 0));
    }
};

TIRVELLE_TEST_MAIN(TestAlarmWidgetOptionsView)
#include "tst_AlarmWidgetOptionsView.moc"
