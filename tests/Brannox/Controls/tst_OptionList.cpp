/*
 * Lays out OptionList, ListSection, ListRow, ListSeparator and SingleCellSection in QML scenes and
 * measures the items in scene coordinates. The tests check row height, the control's trailing
 * inset and an untitled row's leading inset. They also check that separators touch the rows around
 * them, the gap between groups and the wrapping of footers. Items are found by objectName,
 * including the names "title", "line" and "footer" that the components give their own parts. A
 * second test checks that palette.windowText inside a list switches between the light and dark
 * "Text" colour as the surrounding window colour changes, without a binding-loop warning.
 */
#include "Brannox/Resources/ColorResource.h"
#include "tests/Support/QmlScene.h"
#include "tests/Support/TestMain.h"

#include <QRegularExpression>

using Tirvelle::Test::QmlScene;

namespace {

QRectF sceneRect(const QQuickItem* item)
{
    // Maps the item's own box, not its children's, into scene coordinates so that items under
    // different parents can be compared on one axis.
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

// The options building blocks: 40-point rows, the control 16 points in from the trailing edge,
// sections whose rows touch, separators' indent, footers that wrap, groups 12 points apart.
class OptionListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsAndSections()
    {
        QmlScene scene(R"(OptionList {
            width: 300
            ListSection {
                objectName: "section"
                ListRow {
                    objectName: "titled"; title: "Sound"
                    Rectangle { objectName: "control"; width: 30; height: 60 }
                }
                ListSeparator { objectName: "separator"; leftPadding: 16 }
                ListRow {
                    objectName: "untitled"
                    Rectangle { objectName: "alone"; width: 30; height: 10 }
                }
                ListSeparator { objectName: "fullSeparator"; leftPadding: 0 }
            }
            SingleCellSection {
                objectName: "single"
                Rectangle { width: 20; height: 80 }
            }
        })");
        QVERIFY(scene.isReady());
        QQuickItem* titled = scene.find(QStringLiteral("titled"));
        QQuickItem* untitled = scene.find(QStringLiteral("untitled"));
        // Both rows are 40 points high although their content is 60 and 10 points high, so a row's
        // height does not follow its content.
        QCOMPARE(titled->height(), 40.0);
        QCOMPARE(untitled->height(), 40.0);
        QCOMPARE(titled->width(), 300.0);

        const QRectF control = sceneRect(scene.find(QStringLiteral("control")));
        // The control's right edge is at 300 - 16 = 284.
        QCOMPARE(control.right(), 300.0 - 16);
        QVERIFY(scene.find(QStringLiteral("title"))->isVisible());
        const QRectF alone = sceneRect(scene.find(QStringLiteral("alone")));
        // Without a title, the content starts at the 16-point leading inset.
        QCOMPARE(alone.left(), 16.0);

        // Rows and separators follow each other without gaps.
        const QRectF separator = sceneRect(scene.find(QStringLiteral("separator")));
        QCOMPARE(separator.top(), sceneRect(titled).bottom());
        QCOMPARE(sceneRect(untitled).top(), separator.bottom());
        // The indented separator's line starts at its leftPadding of 16. A leftPadding of 0 gives
        // a line across the full 300 points.
        QCOMPARE(sceneRect(scene.find(QStringLiteral("line"))).left(), 16.0);
        const QQuickItem* full = scene.find(QStringLiteral("fullSeparator"));
        QCOMPARE(sceneRect(full->childItems().first()).left(), 0.0);
        QCOMPARE(sceneRect(full->childItems().first()).width(), 300.0);

        // Groups 12 points apart; a one-row section is 40 points high, whatever its content.
        const QRectF section = sceneRect(scene.find(QStringLiteral("section")));
        const QRectF single = sceneRect(scene.find(QStringLiteral("single")));
        QCOMPARE(single.top() - section.bottom(), 12.0);
        // A single-cell section stays 40 points high even with 80-point content, and it begins 12
        // points below the section above it.
        QCOMPARE(single.height(), 40.0);
    }

    // The text colour follows the appearance of the window colour around the list, and picking
    // it does not run its own binding again.
    void textColourFollowsTheAppearance()
    {
        // Any warning matching "Binding loop" fails the test, which catches the colour binding
        // running itself again.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop")));
        // A window colour of 0.93 grey is light, and #323232 later is dark. Each must pick the
        // matching scheme's "Text" colour.
        QmlScene scene(R"(Item {
            palette.window: Qt.rgba(0.93, 0.93, 0.93, 1)
            OptionList {
                objectName: "list"
                width: 300
                Text { objectName: "text"; text: "Row"; color: palette.windowText }
            }
        })");
        QVERIFY(scene.isReady());
        const QQuickItem* text = scene.find(QStringLiteral("text"));
        const QColor light = text->property("color").value<QColor>();
        QCOMPARE(light,
                 Brannox::ColorResource{QStringLiteral("Text")}.color(Brannox::ColorScheme::light));
        // palette is a grouped-property object on the root item. Setting its window colour changes
        // the colour the list sees around it.
        auto* palette = scene.root()->property("palette").value<QObject*>();
        QVERIFY(palette);
        palette->setProperty("window", QColor("#323232"));
        // QTRY waits for the palette change to reach the text's binding.
        QTRY_COMPARE(
            text->property("color").value<QColor>(),
            Brannox::ColorResource{QStringLiteral("Text")}.color(Brannox::ColorScheme::dark));
    }

    void footerWrapsBelowThePanel()
    {
        QmlScene scene(R"(Column {
            width: 200
            ListSection {
                objectName: "withFooter"
                footer: "A footer of several sentences. It explains the option above it. It wraps instead of widening the section."
                ListRow { title: "Row" }
            }
            ListSection { objectName: "withoutFooter"; ListRow { title: "Row" } }
        })");
        QVERIFY(scene.isReady());
        const QQuickItem* withFooter = scene.find(QStringLiteral("withFooter"));
        const QQuickItem* withoutFooter = scene.find(QStringLiteral("withoutFooter"));
        QCOMPARE(withFooter->width(), 200.0);
        // Without a footer, a section is only its single 40-point row.
        QCOMPARE(withoutFooter->height(), 40.0);
        auto* footer = withFooter->findChild<QQuickItem*>(QStringLiteral("footer"));
        // The footer wraps onto several lines at the section's 200-point width instead of widening
        // it. It sits below the 40-point row, making the section taller than the row plus 2 × 10
        // points.
        QVERIFY(footer->property("lineCount").toInt() > 1);
        QCOMPARE(footer->width(), 200.0);
        QVERIFY(footer->y() >= 40);
        QVERIFY(withFooter->height() > 40 + 2 * 10);
    }
};

TIRVELLE_TEST_MAIN(OptionListTest)
#include "tst_OptionList.moc"
