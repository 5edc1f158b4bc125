/*
 * Drives the emoji widget's QML view through HostedView, which builds an EmojiWidget from a stored
 * map, sets its window's size type, and hosts it in a HostedWidgetView on the one shared
 * QQmlEngine. Tests find items by object name and measure their scene rectangles. They check the
 * layout per size type, copying on double-click into the clipboard and the recent list, retoning
 * when the widget's tone changes, and scrolling by group icon. Cell buttons are found by names of
 * the form group-hex-Button, which firstRow and cellsShown rely on.
 */
#include "Brannox/Emoji/EmojiWidget.h"
#include "tests/Support/HostedWidgetView.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/TestMain.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest/QtTest>

#include <optional>
#include <tuple>

using Brannox::EmojiWidget;
using Brannox::WidgetSizeType;
using Tirvelle::Test::HostedWidgetView;

namespace {

/// One emoji view of its own widget, hosted as a widget window hosts it.
class HostedView
{
public:
    // The size is set on the widget's window before the view exists, so the view is built at that
    // size. m_view is an optional only so that it can be built after that step.
    HostedView(QQmlEngine& engine, WidgetSizeType size, const Brannox::Components& stored = {})
        : m_widget(stored)
    {
        m_widget.editWindow([size](Brannox::WidgetWindow& window) { window.setSizeType(size); });
        m_view.emplace(engine, m_widget);
    }

    EmojiWidget& widget() { return m_widget; }
    HostedWidgetView& view() { return *m_view; }
    // Returns whatever find gives for the grid's object name; the scrolling test reads contentY
    // and originY from it.
    QQuickItem* grid() const { return m_view->find(QStringLiteral("emojiGrid")); }
    /// The names of the cells shown in the first emoji row of a group.
    QStringList firstRow(const QString& groupType) const
    {
        // Cells are tuples of (y, x, name), so sorting orders them by row and then left to right.
        // Only cells at exactly the smallest y are kept, so a row counts whole only if its cells
        // share one y. An empty list simply returns no names.
        QList<std::tuple<double, double, QString>> cells;
        collect(m_view->item(), groupType, cells);
        std::sort(cells.begin(), cells.end());
        QStringList names;
        for (const auto& [y, x, name] : cells) {
            if (y == std::get<0>(cells.first()))
                names.append(name);
        }
        return names;
    }
    /// The scene rectangles of the cells in sight: within the grid's height, wholly or in part.
    QList<QRectF> cellsShown() const
    {
        QList<std::tuple<double, double, QString>> cells;
        collect(m_view->item(), QString(), cells);
        // Only the vertical span is tested, so a cell cut off at a side still counts; layoutBySize
        // checks the sides itself.
        const QRectF shown = m_view->place(QStringLiteral("emojiGrid"));
        QList<QRectF> rects;
        for (const auto& cell : cells) {
            // place is looked up by the same object name under which collect found the cell.
            const QRectF rect = m_view->place(std::get<2>(cell));
            if (rect.bottom() > shown.top() && rect.top() < shown.bottom())
                rects.append(rect);
        }
        return rects;
    }
    void doubleClick(const QString& name)
    {
        // The centre is rounded to whole pixels. It is given to the window directly, since in a
        // QQuickWindow scene coordinates are window coordinates.
        const QPoint centre = m_view->place(name).center().toPoint();
        QTest::mouseDClick(&m_view->window(), Qt::LeftButton, Qt::NoModifier, centre);
    }

private:
    static void collect(QQuickItem* item, const QString& groupType,
                        QList<std::tuple<double, double, QString>>& cells)
    {
        // Hidden items and everything under them are skipped, so cells that are not shown never
        // count.
        if (!item || !item->isVisible())
            return;
        const QString name = item->objectName();
        // No group type: the cells of every group.
        const QString prefix = groupType.isEmpty() ? QString() : groupType + u'-';
        // With a group type, for example "recent", only names starting with "recent-" match. With
        // the empty prefix, startsWith is always true, and every name ending in "-Button" counts.
        if (name.startsWith(prefix) && name.endsWith(QLatin1String("-Button")))
            cells.append({item->mapToScene(QPointF()).y(), item->mapToScene(QPointF()).x(), name});
        // Depth-first over every child, however deeply the cells are nested.
        for (QQuickItem* child : item->childItems())
            collect(child, groupType, cells);
    }

    // m_widget is declared before m_view, so it is built first and destroyed last, outliving the
    // view that shows it.
    EmojiWidget m_widget;
    std::optional<HostedWidgetView> m_view;
};

} // namespace

class EmojiWidgetViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One engine serves every view the tests make; the import path lets it find QML modules placed
    // in resources under qrc:/qt/qml.
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    void layoutBySize_data()
    {
        QTest::addColumn<WidgetSizeType>("size");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("groupBar");
        QTest::addColumn<double>("padding");
        QTest::addColumn<double>("headerPixels");
        // Small has 4 columns, no group bar, 10-point padding and 10-pixel headers. Medium, large
        // and xLarge share 8 columns, the bar, 12 and 11. The landscape size widens to 14 columns.
        QTest::newRow("small") << WidgetSizeType::small << 4 << false << 10.0 << 10.0;
        QTest::newRow("medium") << WidgetSizeType::medium << 8 << true << 12.0 << 11.0;
        QTest::newRow("large") << WidgetSizeType::large << 8 << true << 12.0 << 11.0;
        QTest::newRow("xLarge") << WidgetSizeType::xLarge << 8 << true << 12.0 << 11.0;
        QTest::newRow("xLandscapeLarge")
            << WidgetSizeType::xLandscapeLarge << 14 << true << 12.0 << 11.0;
    }
    void layoutBySize()
    {
        QFETCH(WidgetSizeType, size);
        QFETCH(int, columns);
        QFETCH(bool, groupBar);
        QFETCH(double, padding);
        QFETCH(double, headerPixels);
        // Any QML binding-loop or TypeError warning while the view loads fails the row.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop|TypeError")));
        HostedView hosted(m_engine, size);
        QVERIFY(hosted.view().isReady());
        QCOMPARE(hosted.view().shows(QStringLiteral("groupBar")), groupBar);
        // The number of cells in the first smileysAndPeople row is taken as the column count.
        QCOMPARE(hosted.firstRow(QStringLiteral("smileysAndPeople")).size(), columns);
        // The search field's left edge lies exactly at the padding.
        QCOMPARE(hosted.view().place(QStringLiteral("searchField")).x(), padding);
        // Empty recents and favourites still head the grid, in upper case.
        const QStringList headers = hosted.view().texts(QStringLiteral("groupHeader"));
        // Only the first three headers are compared, so the groups after smileysAndPeople can
        // change without affecting this check.
        QCOMPARE(headers.mid(0, 3), (QStringList{"RECENT", "FAVORITES", "SMILEYS & PEOPLE"}));
        QCOMPARE(hosted.view()
                     .find(QStringLiteral("groupHeader"))
                     ->property("font")
                     .value<QFont>()
                     .pixelSize(),
                 int(headerPixels));
        // Cells keep their 37-point minimum.
        const QRectF cell = hosted.view().place(hosted.firstRow("smileysAndPeople").first());
        QVERIFY(cell.width() >= 37);
        // No column is cut: every cell in sight lies across inside the grid's clip and the
        // widget's face, and the grid is centred on the face (on the small size the four
        // 37-point columns are wider than the space inside the padding).
        const QRectF grid = hosted.view().place(QStringLiteral("emojiGrid"));
        const QRectF face(0, 0, hosted.view().item()->width(), hosted.view().item()->height());
        // The grid's centre must match the face's centre exactly, both on the small size, where it
        // overflows the padding, and on the others.
        QCOMPARE(grid.center().x(), face.center().x());
        QVERIFY(grid.width() >= face.width() - 2 * padding);
        // Rows of cells in sight (the medium grid shows only the headers at first).
        hosted.view().item()->setProperty("selectedGroup", QStringLiteral("smileysAndPeople"));
        QTRY_VERIFY(hosted.cellsShown().size() >= columns);
        // Every visible cell must lie inside both the grid and the face horizontally; the message
        // reports the first cell that does not.
        for (const QRectF& shown : hosted.cellsShown()) {
            QVERIFY2(shown.left() >= grid.left() && shown.right() <= grid.right() &&
                         shown.left() >= face.left() && shown.right() <= face.right(),
                     qPrintable(QStringLiteral("cell at %1,%2 %3x%4 outside %5 wide grid at %6")
                                    .arg(shown.x())
                                    .arg(shown.y())
                                    .arg(shown.width())
                                    .arg(shown.height())
                                    .arg(grid.width())
                                    .arg(grid.x())));
        }
    }

    void doubleClickCopiesInTheWidgetsTone()
    {
        // With tone 4 stored, the search below finds thumbs up under the 1F3FE name, so the grid
        // already shows cells in the widget's tone.
        HostedView hosted(m_engine, WidgetSizeType::large, {{"skinTone", 4}});
        QVERIFY(hosted.view().isReady());
        // The clipboard is seeded with other text so that the comparison below can only pass once
        // the double-click has written to it.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // The first face: a grinning face, which takes no tone.
        hosted.doubleClick(QStringLiteral("smileysAndPeople-1F600-Button"));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("😀"));
        // The recent list is updated at once, by the time the clipboard shows the copy. The grid's
        // recent row may lag, hence the QTRY below.
        QCOMPARE(hosted.widget().recentSymbols(), QStringList{QStringLiteral("😀")});
        QTRY_COMPARE(hosted.firstRow(QStringLiteral("recent")),
                     QStringList{QStringLiteral("recent-1F600-Button")});

        // A toned copy, found by searching.
        hosted.view()
            .find(QStringLiteral("searchField"))
            ->setProperty("query", QStringLiteral("thumbs up"));
        // The toned cell exists only once the query has filtered the grid, so the test waits for
        // it before clicking.
        QTRY_VERIFY(hosted.view().find(QStringLiteral("smileysAndPeople-1F44D-1F3FE-Button")));
        hosted.doubleClick(QStringLiteral("smileysAndPeople-1F44D-1F3FE-Button"));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("👍🏾"));
        // The newest copy goes first, and the toned text, not the plain one, is what is kept.
        QCOMPARE(hosted.widget().recentSymbols(),
                 (QStringList{QStringLiteral("👍🏾"), QStringLiteral("😀")}));
    }

    void toneChangeRetonesTheGrid()
    {
        // The stored recent symbol is the plain thumbs up, named without a modifier at the
        // widget's default tone.
        HostedView hosted(m_engine, WidgetSizeType::medium,
                          {{"recentSymbols", QVariantList{QStringLiteral("👍")}}});
        QVERIFY(hosted.view().isReady());
        QCOMPARE(hosted.firstRow(QStringLiteral("recent")),
                 QStringList{QStringLiteral("recent-1F44D-Button")});
        // The tone is set on the widget, not the view, and must reach the QML. The recent cell
        // comes back named with the 1F3FF modifier that dark adds.
        hosted.widget().setSkinTone(Brannox::SkinTone::dark);
        QTRY_COMPARE(hosted.firstRow(QStringLiteral("recent")),
                     QStringList{QStringLiteral("recent-1F44D-1F3FF-Button")});
    }

    void groupIconScrollsToItsSection()
    {
        HostedView hosted(m_engine, WidgetSizeType::large);
        QVERIFY(hosted.view().isReady());
        QQuickItem* grid = hosted.grid();
        // The grid starts scrolled to its top, with contentY at originY.
        QCOMPARE(grid->property("contentY").toDouble(), grid->property("originY").toDouble());
        QVERIFY(hosted.view().click(QStringLiteral("groupIcon-foodAndDrink")));
        // 1000 only shows that the grid has moved well down, past the groups above foodAndDrink;
        // no exact offset is pinned.
        QTRY_VERIFY(grid->property("contentY").toDouble() > 1000);
        // The tinted icon is the chosen one.
        QCOMPARE(hosted.view().find(QStringLiteral("groupIcon-foodAndDrink"))->property("marked"),
                 QVariant(true));
        QCOMPARE(hosted.view().find(QStringLiteral("groupIcon-recent"))->property("marked"),
                 QVariant(false));
    }

private:
    // A member of the test object, so it outlives every HostedView that a slot creates.
    QQmlEngine m_engine;
};

TIRVELLE_TEST_MAIN(EmojiWidgetViewTest)
#include "tst_EmojiWidgetView.moc"
