/*
 * Shows the emoji widget's options page through the shared harness and checks the skin tone picker
 * in both directions. A click on a dot writes the widget's tone, and a tone set on the widget
 * moves the visible mark. Dots are named tone0 to tone5 and their mark is a child named "mark", so
 * markedDots reads the picker's state by looking only at visible marks.
 */
#include "Brannox/Emoji/EmojiWidget.h"
#include "tests/Support/OptionsPageHarness.h"
#include "tests/Support/TestMain.h"

#include <QQuickItem>

using Brannox::EmojiWidget;
using Brannox::SkinTone;

// The emoji page's "Skin tone" row: a click on a dot writes the widget's tone, and the mark
// follows the widget, wherever the tone was changed.
class TestEmojiWidgetOptionsView : public QObject
{
    Q_OBJECT

private:
    Tirvelle::Test::OptionsPageHarness m_harness;

    // Returns the indices of dots whose mark is visible; a dot that cannot be found adds nothing,
    // so a missing dot shows up as a wrong list.
    static QList<int> markedDots(const Tirvelle::Test::ShownOptionsPage& shown)
    {
        QList<int> marked;
        for (int tone = 0; tone < 6; ++tone) {
            QQuickItem* dot = shown.find(QStringLiteral("tone%1").arg(tone));
            const auto children = dot ? dot->childItems() : QList<QQuickItem*>();
            for (QQuickItem* child : children) {
                if (child->objectName() == QLatin1String("mark") && child->isVisible())
                    marked.append(tone);
            }
        }
        return marked;
    }

private Q_SLOTS:
    void clickedDotsSetTheTone_data()
    {
        QTest::addColumn<int>("dot");
        QTest::addColumn<SkinTone>("tone");
        // Dot index follows tone order: yellow 0, light 1, medium 3, mediumDark 4 and dark 5.
        QTest::newRow("last") << 5 << SkinTone::dark;
        QTest::newRow("medium") << 3 << SkinTone::medium;
        QTest::newRow("first") << 0 << SkinTone::yellow;
    }
    void clickedDotsSetTheTone()
    {
        QFETCH(int, dot);
        QFETCH(SkinTone, tone);
        EmojiWidget widget(false);
        widget.setSkinTone(SkinTone::light);
        const auto shown = m_harness.show(widget);
        QVERIFY(shown);
        // The widget was set to light, so only dot 1 is marked before any click.
        QCOMPARE(markedDots(*shown), QList<int>{1});
        QQuickItem* picker = shown->find(QStringLiteral("tonePicker"));
        QVERIFY(picker);
        // Six 18-pixel dots with five 8-pixel gaps: 108 + 40 = 148 wide and one dot high.
        QCOMPARE(picker->width(), 6 * 18 + 5 * 8);
        QCOMPARE(picker->height(), 18);
        QVERIFY(shown->click(QStringLiteral("tone%1").arg(dot)));
        QCOMPARE(widget.skinTone(), tone);
        // The mark updates after the model changes, so the test waits for it instead of checking
        // at once.
        QTRY_COMPARE(markedDots(*shown), QList<int>{dot});
        // Changed elsewhere: the mark follows.
        widget.setSkinTone(SkinTone::mediumDark);
        QTRY_COMPARE(markedDots(*shown), QList<int>{4});
    }
};

TIRVELLE_TEST_MAIN(TestEmojiWidgetOptionsView)
#include "tst_EmojiWidgetOptionsView.moc"
