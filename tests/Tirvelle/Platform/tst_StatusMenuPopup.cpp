/*
 * Drives a StatusMenuPopup with real key presses and pointer events on a shown window, checking
 * which row actions ran, whether the popup is still visible and how often closed fired. Every test
 * builds the same eight-row menu whose actions append their titles to a list the test owns, so the
 * list shows both which rows ran and in what order. popUp must be called and the window exposed
 * before any input is sent.
 */
#include "Tirvelle/Platform/StatusMenuPopup.h"
#include "tests/Support/TestMain.h"

#include <QSignalSpy>

using namespace Tirvelle;

namespace {

/// The tray menu's shape: two rows, a separator, three rows, a separator, one row.
StatusMenu sampleMenu(QStringList& ran)
{
    // Rows by index: 0 Add Widgets, 1 Hide Widgets, 2 separator, 3 Settings, 4 Contact Us, 5 FAQ,
    // 6 separator, 7 Quit; the key rows below count moves against this.
    StatusMenu menu;
    for (const char* title :
         {"Add Widgets", "Hide Widgets", "-", "Settings", "Contact Us", "FAQ", "-", "Quit"}) {
        if (QLatin1String(title) == QLatin1String("-")) {
            menu.rows.append(StatusMenuRow::separator());
            continue;
        }
        const QString text = QString::fromLatin1(title);
        // Each action holds its own title by value and the list by reference, so the list must
        // outlive the popup, as each test's local list does.
        menu.rows.append({.title = text, .action = [&ran, text] { ran << text; }});
    }
    menu.rows[1].shortcut = QKeySequence(Qt::AltModifier | Qt::MetaModifier | Qt::Key_T);
    menu.rows.last().shortcut = QKeySequence(Qt::ControlModifier | Qt::Key_Q);
    return menu;
}

} // namespace

class StatusMenuPopupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keys_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("ran");
        QTest::addColumn<bool>("open");
        using K = QList<int>;
        // Each row gives the keys pressed in turn, the titles run in order, and whether the popup
        // stays open afterwards.
        QTest::newRow("first down takes the first row")
            << K{Qt::Key_Down, Qt::Key_Return} << QStringList{"Add Widgets"} << false;
        QTest::newRow("second row") << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}
                                    << QStringList{"Hide Widgets"} << false;
        // Three downs go Add Widgets, Hide Widgets, then Settings, skipping the separator at index
        // 2.
        QTest::newRow("over the separator")
            << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter} << QStringList{"Settings"}
            << false;
        QTest::newRow("first up takes the last row")
            << K{Qt::Key_Up, Qt::Key_Return} << QStringList{"Quit"} << false;
        // Down highlights Add Widgets, Up wraps to Quit, and a second Up skips the separator to
        // FAQ.
        QTest::newRow("up from the first wraps")
            << K{Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Return} << QStringList{"FAQ"}
            << false;
        QTest::newRow("down from the last wraps")
            << K{Qt::Key_Up, Qt::Key_Down, Qt::Key_Return} << QStringList{"Add Widgets"} << false;
        QTest::newRow("return with nothing highlighted")
            << K{Qt::Key_Return} << QStringList{} << true;
        QTest::newRow("escape") << K{Qt::Key_Down, Qt::Key_Escape} << QStringList{} << false;
        // The keys shown beside the rows run them while the menu is open.
        QTest::newRow("control-Q")
            << K{(Qt::CTRL | Qt::Key_Q).toCombined()} << QStringList{"Quit"} << false;
        QTest::newRow("control-Q over another highlighted row")
            << K{Qt::Key_Down, (Qt::CTRL | Qt::Key_Q).toCombined()} << QStringList{"Quit"} << false;
        QTest::newRow("the hide row's key") << K{(Qt::ALT | Qt::META | Qt::Key_T).toCombined()}
                                            << QStringList{"Hide Widgets"} << false;
        // Shortcuts must match exactly: Q without Control, or Control-Q with Shift added, runs
        // nothing and the menu stays open.
        QTest::newRow("Q alone") << K{Qt::Key_Q} << QStringList{} << true;
        QTest::newRow("control-shift-Q")
            << K{(Qt::CTRL | Qt::SHIFT | Qt::Key_Q).toCombined()} << QStringList{} << true;
    }

    void keys()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, ran);
        QFETCH(bool, open);
        QStringList actions;
        StatusMenuPopup popup(sampleMenu(actions), Brannox::ColorScheme::light);
        QSignalSpy closed(&popup, &StatusMenuPopup::closed);
        popup.popUp(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        for (const int key : keys) {
            // Each row packs key and modifiers into one int; they are split again for keyClick.
            const auto combination = QKeyCombination::fromCombined(key);
            QTest::keyClick(&popup, combination.key(), combination.keyboardModifiers());
        }
        QCOMPARE(actions, ran);
        QCOMPARE(popup.isVisible(), open);
        // Closing must emit closed exactly once; a menu still open must not have emitted it.
        QCOMPARE(closed.size(), open ? 0 : 1);
    }

    void keysForAnotherOfOurWindows_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("ran");
        QTest::newRow("escape") << QList<int>{Qt::Key_Escape} << QStringList{};
        QTest::newRow("down and return")
            << QList<int>{Qt::Key_Down, Qt::Key_Return} << QStringList{"Add Widgets"};
    }

    void keysForAnotherOfOurWindows()
    {
        // A window of ours that showed by itself (the welcome window of a first start) took the
        // focus while the menu was open: the keys the server hands it are the menu's.
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, ran);
        QStringList actions;
        StatusMenuPopup popup(sampleMenu(actions), Brannox::ColorScheme::light);
        popup.popUp(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        QWindow welcome;
        welcome.setGeometry(300, 300, 100, 100);
        welcome.show();
        QVERIFY(QTest::qWaitForWindowExposed(&welcome));
        for (const int key : keys)
            QTest::keyClick(&welcome, Qt::Key(key));
        QCOMPARE(actions, ran);
        // Both rows end with the popup hidden, whether escape closed it or return ran a row.
        QVERIFY(!popup.isVisible());
    }

    void pointer()
    {
        QStringList actions;
        StatusMenuPopup popup(sampleMenu(actions), Brannox::ColorScheme::dark);
        popup.popUp(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        // The test assumes six equal rows plus 8 pixels of padding and two 9 pixel separators; a
        // height of 200 gives (200 - 26) / 6 = 29.
        const int rowHeight = (popup.height() - 8 - 2 * 9) / 6;
        // The middle of row 1 lies below 4 pixels of top padding and one full row: 4 + 29 + 14 =
        // 47 in that example.
        const QPoint secondRow(40, 4 + rowHeight + rowHeight / 2);

        // The release of the press that opened the menu, over a row, runs nothing.
        QTest::mouseRelease(&popup, Qt::RightButton, {}, secondRow);
        QVERIFY(actions.isEmpty());
        QVERIFY(popup.isVisible());

        QTest::mouseMove(&popup, secondRow);
        // Hovering alone highlights the row without running it.
        QCOMPARE(popup.highlighted(), 1);
        QTest::mouseClick(&popup, Qt::LeftButton, {}, secondRow);
        QCOMPARE(actions, QStringList{"Hide Widgets"});
        QVERIFY(!popup.isVisible());

        popup.popUp(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        // Opening again starts with no highlight.
        QCOMPARE(popup.highlighted(), -1);
        // A press outside the popup, to its left, closes the menu without running any row.
        QTest::mousePress(&popup, Qt::LeftButton, {}, QPoint(-20, 10));
        QVERIFY(!popup.isVisible());
        QCOMPARE(actions, QStringList{"Hide Widgets"});
    }

    void staysOnTheScreen()
    {
        QStringList actions;
        StatusMenuPopup popup(sampleMenu(actions), Brannox::ColorScheme::light);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // At a tray in the bottom right corner it opens up and to the left.
        const QPoint corner = area.bottomRight() - QPoint(2, 2);
        popup.popUp(corner);
        QVERIFY(area.contains(popup.geometry()));
        // The popup's bottom edge sits one pixel above the point it was opened at.
        QCOMPARE(popup.geometry().bottom(), corner.y() - 1);
    }
};

TIRVELLE_TEST_MAIN(StatusMenuPopupTest)
#include "tst_StatusMenuPopup.moc"
