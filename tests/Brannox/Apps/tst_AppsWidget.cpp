/*
 * Tests the apps widget: how it decodes and writes back its stored list of entry paths, the
 * default list it picks from installed programs, the changes it publishes, and its grid sizes. It
 * also tests the DraggingManager that reorders the grid while a cell is dragged. initTestCase
 * writes fake application entries into a temporary folder and points the XDG variables there
 * before any test asks for the defaults. The helpers below build stored lists, record cell frames
 * and give cell centres, so each drag test can steer the pointer by cell position. Every drag test
 * starts from an idle manager, records frames, calls dragChanged one or more times and finishes
 * with dragEnded.
 */
#include "Brannox/Apps/AppsWidget.h"
#include "Brannox/Apps/DraggingManager.h"
#include "tests/Support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVariantList>

using Brannox::AppsWidget;
using Brannox::Components;
using Brannox::DraggingManager;
using Brannox::WidgetSizeType;

// Lets WidgetSizeType be held in a QVariant, which QTest::addColumn needs for the gridBySize data.
Q_DECLARE_METATYPE(WidgetSizeType)

namespace {

// Builds the stored form that decodesTheStoredList expects back: one single-key map per path under
// "path", in input order, duplicates kept.
QVariantList stored(const QStringList& paths)
{
    QVariantList list;
    for (const QString& path : paths)
        list.append(QVariantMap{{u"path"_qs, path}});
    return list;
}

/// A manager idle over a grid of `count` cells of 50 points in `columns` columns, 10 points
/// from the left, in a visible area of 300 by `height`.
void layOut(DraggingManager& manager, int count, int columns = 5, double height = 100,
            double top = 0)
{
    // The left edge of 10 keeps every cell off x = 0, and framesRecordedOnlyWhereVisible shows
    // that a frame there is not recorded.
    manager.setVisibleFrame(QRectF(0, 0, 300, height));
    // For example, i = 7 with 5 columns gives x = 10 + 2×50 = 110 and y = top + 50.
    for (int i = 0; i < count; ++i)
        manager.setFrame(QRectF(10 + (i % columns) * 50, top + (i / columns) * 50, 50, 50), i);
}

QPointF centreOf(int position, int columns = 5)
{
    // The left edge 10 plus half a cell gives 35, and half a cell gives 25, so position 3 is at
    // (185, 25). This assumes layOut was called with top 0.
    return {35.0 + (position % columns) * 50, 25.0 + (position / columns) * 50};
}

} // namespace

// The apps widget's list, its stored form and grid, and the reordering of its grid.
class AppsWidgetTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;

private Q_SLOTS:
    // The default list is read once per process: from these folders only.
    void initTestCase()
    {
        // Returns true only when the file opens and every byte is written, so QVERIFY fails the
        // setup otherwise. mkpath creates missing parent folders first.
        const auto write = [](const QString& path, const QByteArray& text) {
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        // The trailing slash lets each entry name be appended directly.
        const QString system = m_root.filePath("system/applications/");
        for (const char* id : {"chromium.desktop", "firefox-esr.desktop", "mpv.desktop",
                               "org.gnome.Nautilus.desktop"})
            QVERIFY(write(system + id, "[Desktop Entry]\nType=Application\nName=x\nExec=true\n"));
        // The Exec names a program that cannot be found, so vlc counts as not installed and stays
        // out of the defaults.
        QVERIFY(write(system + "vlc.desktop", "[Desktop Entry]\nType=Application\nName=x\n"
                                              "Exec=no-such-program-anywhere\n"));
        // The folder handler lists gone.desktop first, which has no entry file, and Nautilus
        // second; the expected defaults contain Nautilus, so the missing handler is passed over.
        QVERIFY(write(system + "mimeinfo.cache",
                      "[MIME Cache]\ninode/directory=gone.desktop;org.gnome.Nautilus.desktop;\n"));
        // The defaults are read once per process, so these variables must be set here, before any
        // data function calls defaultApps. The config folder is never created.
        qputenv("XDG_DATA_DIRS", m_root.filePath("system").toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_root.filePath("config").toUtf8());
    }

    void decodesTheStoredList_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("apps");
        // Data functions run after initTestCase, so these expected defaults already come from the
        // fake folders.
        const QStringList defaults = AppsWidget::defaultApps();
        QTest::newRow("missing") << QVariant() << defaults;
        // A list of texts, a list with any element that is not a map, a plain text, or nothing at
        // all all fall back to the defaults. Only an explicitly empty list gives no apps.
        QTest::newRow("list of texts") << QVariant(QVariantList{u"a.desktop"_qs}) << defaults;
        QTest::newRow("one element no dictionary")
            << QVariant(QVariantList{QVariantMap{{u"path"_qs, u"a.desktop"_qs}}, 1}) << defaults;
        QTest::newRow("text") << QVariant(u"a.desktop"_qs) << defaults;
        QTest::newRow("empty") << QVariant(QVariantList{}) << QStringList{};
        QTest::newRow("in order") << QVariant(stored({"b.desktop", "a.desktop", "b.desktop"}))
                                  << QStringList{"b.desktop", "a.desktop", "b.desktop"};
        // An entry whose "path" is missing or is not text becomes an empty string, so the count
        // and the positions are kept.
        QTest::newRow("without path")
            << QVariant(QVariantList{QVariantMap{}, QVariantMap{{u"path"_qs, 5}}})
            << QStringList{"", ""};
        // Another machine's shortcuts are kept as they are (one old spelling read anew).
        QTest::newRow("bundle paths")
            << QVariant(stored({"/Applications/Safari.app", "/System/Applications/Facetime.app"}))
            << QStringList{"/Applications/Safari.app", "/System/Applications/FaceTime.app"};
    }
    void decodesTheStoredList()
    {
        QFETCH(QVariant, value);
        QFETCH(QStringList, apps);
        Components components;
        // The "missing" row leaves the key out entirely rather than storing an invalid QVariant.
        if (value.isValid())
            components.insert(u"apps"_qs, value);
        const AppsWidget widget(components);
        QCOMPARE(widget.apps(), apps);
        // Written back as read: the same list of one-key dictionaries.
        QCOMPARE(AppsWidget(widget.components()).apps(), apps);
        // Even defaults chosen because the input was malformed are written back in the one-key-map
        // form.
        QCOMPARE(widget.components().value(u"apps"_qs).toList(), stored(apps));
    }

    void defaultsAreThePreviewsList()
    {
        // The preview constructor starts with the default list and the medium size.
        const AppsWidget preview(true);
        QCOMPARE(preview.apps(), AppsWidget::defaultApps());
        QCOMPARE(preview.sizeType(), WidgetSizeType::medium);
        // Ten candidates exist, but the fake folders leave only three of them in the defaults.
        QCOMPARE(AppsWidget::defaultCandidates().size(), 10);
        // The first installed program of each kind, the folder handler as the file manager; the
        // kinds with none installed are left out.
        QCOMPARE(AppsWidget::defaultApps(),
                 (QStringList{"firefox-esr.desktop", "mpv.desktop", "org.gnome.Nautilus.desktop"}));
    }

    void editsArePublished()
    {
        // The list is set before the spy is attached, so this first change is not counted.
        AppsWidget widget(false);
        widget.setApps({u"a.desktop"_qs});
        QSignalSpy changed(&widget, &Brannox::BaseWidget::changed);
        widget.toggleApp(u"b.desktop"_qs);
        QCOMPARE(widget.apps(), (QStringList{"a.desktop", "b.desktop"}));
        widget.setApps({u"a.desktop"_qs, u"b.desktop"_qs, u"a.desktop"_qs});
        widget.toggleApp(u"a.desktop"_qs);
        QCOMPARE(widget.apps(), QStringList{u"b.desktop"_qs});
        // The three changes are: adding b, setting a list with a duplicate, and toggling a off.
        // Toggling a removes both of its copies, leaving only b.
        QCOMPARE(changed.size(), 3);
    }

    void gridBySize_data()
    {
        QTest::addColumn<WidgetSizeType>("size");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("imageSize");
        // Small has 2 columns and medium has 5, both with 59-point images. The larger sizes use
        // 74-point images with 4 or 8 columns.
        QTest::newRow("small") << WidgetSizeType::small << 2 << 59.0;
        QTest::newRow("medium") << WidgetSizeType::medium << 5 << 59.0;
        QTest::newRow("large") << WidgetSizeType::large << 4 << 74.0;
        QTest::newRow("xLarge") << WidgetSizeType::xLarge << 4 << 74.0;
        QTest::newRow("xLandscapeLarge") << WidgetSizeType::xLandscapeLarge << 8 << 74.0;
    }
    void gridBySize()
    {
        QFETCH(WidgetSizeType, size);
        QFETCH(int, columns);
        QFETCH(double, imageSize);
        AppsWidget widget(false);
        // The size is changed through editWindow's callback on the window; the column count and
        // image size then follow it.
        widget.editWindow([size](Brannox::WidgetWindow& window) { window.setSizeType(size); });
        QCOMPARE(widget.columnCount(), columns);
        QCOMPARE(widget.imageSize(), imageSize);
    }

    void rowsAndPadding_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("imageSize");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("padding");
        // In every row the padding is half of what rows × imageSize leaves of the height, capped
        // at 25. For example, 165 − 2×59 = 47 gives 23.5, and 400 − 4×74 = 104 gives 52, capped to
        // 25. With 0 rows, 10 gives 5.
        QTest::newRow("165, 59") << 165.0 << 59.0 << 2 << 23.5;
        QTest::newRow("345, 74") << 345.0 << 74.0 << 4 << 24.5;
        QTest::newRow("400, 74 capped") << 400.0 << 74.0 << 4 << 25.0;
        QTest::newRow("10, none fits") << 10.0 << 59.0 << 0 << 5.0;
        QTest::newRow("small, 155") << 155.0 << 59.0 << 2 << 18.5;
        QTest::newRow("large, 330") << 330.0 << 74.0 << 4 << 17.0;
        QTest::newRow("xLarge, 680") << 680.0 << 74.0 << 8 << 25.0;
    }
    void rowsAndPadding()
    {
        QFETCH(double, height);
        QFETCH(double, imageSize);
        QFETCH(int, rows);
        QFETCH(double, padding);
        // GridLayout is compared as a whole, so the rows and the padding must both match.
        QCOMPARE(AppsWidget::gridLayout(height, imageSize),
                 (AppsWidget::GridLayout{rows, padding}));
    }

    void dragReorders_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<int>>("over");
        QTest::addColumn<QStringList>("order");
        const QStringList list{"1", "2", "3", "4", "5"};
        // The entry is taken out and inserted at the target: 1 leaves index 0 and lands at index
        // 3, giving 2 3 4 1 5.
        QTest::newRow("first onto fourth")
            << 0 << QList<int>{3} << QStringList{"2", "3", "4", "1", "5"};
        QTest::newRow("fifth onto first")
            << 4 << QList<int>{0} << QStringList{"5", "1", "2", "3", "4"};
        QTest::newRow("onto the last")
            << 1 << QList<int>{4} << QStringList{"1", "3", "4", "5", "2"};
        QTest::newRow("through others, then back") << 0 << QList<int>{2, 4, 0} << list;
        // Passing over 1, 2 and then 3 gives the same order as going straight to 3. Each move is
        // applied to the original list, not to the previous result.
        QTest::newRow("computed from the start each time")
            << 0 << QList<int>{1, 2, 3} << QStringList{"2", "3", "4", "1", "5"};
        // Outside every recorded position the last order stays.
        QTest::newRow("then the margin")
            << 0 << QList<int>{3, -1} << QStringList{"2", "3", "4", "1", "5"};
        // The point (5, 5) lies inside the visible area but left of every recorded cell, so no
        // target is ever set.
        QTest::newRow("never over a position") << 2 << QList<int>{-1} << list;
    }
    void dragReorders()
    {
        QFETCH(int, from);
        QFETCH(QList<int>, over);
        QFETCH(QStringList, order);
        const QStringList list{"1", "2", "3", "4", "5"};
        DraggingManager manager;
        layOut(manager, 5);
        const QString entry = list.at(from);
        // The first movement, still over its own cell, starts the drag.
        manager.dragChanged(entry, list, centreOf(from) + QPointF(10, 0));
        // The first dragChanged starts the drag and records the entry's starting index.
        QVERIFY(manager.isDragging());
        QCOMPARE(manager.draggedEntryInitialIndex(), std::optional<int>(from));
        for (const int position : over) {
            // A negative position stands for the margin point (5, 5), outside every cell.
            const QPointF point = position < 0 ? QPointF(5, 5) : centreOf(position);
            manager.dragChanged(entry, list, point);
        }
        // dragEnded returns the final order as a QVariant holding a QStringList and resets the
        // drag state checked below.
        QCOMPARE(manager.dragEnded(), QVariant(order));
        QVERIFY(!manager.isDragging());
        QCOMPARE(manager.draggedEntryInitialIndexOrNone(), -1);
        QCOMPARE(manager.draggedToIndex(), std::nullopt);
    }

    void framesRecordedOnlyWhereVisible()
    {
        DraggingManager manager;
        manager.setVisibleFrame(QRectF(0, 0, 300, 100));
        manager.setFrame(QRectF(0, 0, 50, 50), 0);    // left edge exactly 0
        manager.setFrame(QRectF(60, -10, 50, 50), 1); // partly above the top
        manager.setFrame(QRectF(60, 120, 50, 50), 2); // below the visible area
        manager.setFrame(QRectF(60, 60, 50, 50), 3);
        // Only index 3 is kept: the frame at x = 0, the frame reaching above the top and the frame
        // below the area are all dropped.
        QCOMPARE(manager.framesOfEntries().keys(), QList<int>{3});
        // indexAt returns −1 where no recorded frame contains the point.
        QCOMPARE(manager.indexAt(QPointF(70, 70)), 3);
        QCOMPARE(manager.indexAt(QPointF(20, 20)), -1);

        // A cell that leaves the visible area is forgotten; during a drag nothing changes.
        manager.setFrame(QRectF(60, 160, 50, 50), 3);
        // Moving index 3 below the area removes its earlier record instead of leaving the stale
        // frame.
        QVERIFY(manager.framesOfEntries().isEmpty());
        layOut(manager, 2);
        manager.dragChanged(u"a"_qs, {u"a"_qs, u"b"_qs}, centreOf(0));
        // This frame arrives mid-drag and is ignored, so cell 0 keeps the frame from layOut.
        manager.setFrame(QRectF(200, 0, 50, 50), 0);
        QCOMPARE(manager.framesOfEntries().value(0), QRectF(10, 0, 50, 50));
    }

    // An entry twice: both cells stand for its first position.
    void duplicatesUseTheFirstPosition()
    {
        const QStringList list{"a", "b", "a"};
        DraggingManager manager;
        layOut(manager, 3);
        // The pointer over the third cell makes index 2 the target, while the drag starts from
        // index 0, the first "a". Moving index 0 to 2 gives b a a.
        manager.dragChanged(u"a"_qs, list, centreOf(2));
        QCOMPARE(manager.draggedEntryInitialIndex(), std::optional<int>(0));
        QCOMPARE(manager.dragEnded(), QVariant(QStringList{"b", "a", "a"}));
    }

    // A list lengthened by the options while a drag is under way: a position beyond the list
    // being reordered is never the target (it would be an insertion past its end).
    void aListLengthenedDuringADrag()
    {
        DraggingManager manager;
        layOut(manager, 6);
        const QStringList list{"1", "2", "3", "4", "5"};
        manager.dragChanged(u"1"_qs, list, centreOf(1));
        // The list now has six entries and the pointer is over cell 5, which is beyond the
        // five-entry list; the target stays at 1. The five-entry result shows the order is built
        // from the list given when the drag began.
        manager.dragChanged(u"1"_qs, list + QStringList{u"6"_qs}, centreOf(5));
        QCOMPARE(manager.draggedToIndex(), std::optional<int>(1));
        QCOMPARE(manager.dragEnded(), QVariant(QStringList{"2", "1", "3", "4", "5"}));
    }

    // A list shortened by the options while a drag is under way: no position beyond it is used.
    void aListChangedDuringADrag()
    {
        DraggingManager manager;
        layOut(manager, 5);
        const QStringList list{"1", "2", "3", "4", "5"};
        manager.dragChanged(u"1"_qs, list, centreOf(0));
        // Cell 4 is beyond the shortened two-entry list, so the target stays 0 and the original
        // order comes back unchanged.
        manager.dragChanged(u"1"_qs, {u"1"_qs, u"2"_qs}, centreOf(4));
        QCOMPARE(manager.draggedToIndex(), std::optional<int>(0));
        QCOMPARE(manager.dragEnded(), QVariant(list));
    }
};

// The moc include after this line is needed because the Q_OBJECT test class is declared in this
// .cpp file.
TIRVELLE_TEST_MAIN(AppsWidgetTest)
#include "tst_AppsWidget.moc"
