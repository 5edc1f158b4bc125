#include "Brannox/Apps/AppsWidget.h"
#include "tests/Support/HostedWidgetView.h"
#include "tests/Support/TestMain.h"

#include <QAbstractAnimation>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

#include <functional>
#include <optional>

using Brannox::AppsWidget;
using Brannox::Components;
using Brannox::WidgetSizeType;
using Tirvelle::Test::HostedWidgetView;

Q_DECLARE_METATYPE(WidgetSizeType)

namespace {

/// Animation time that moves only when the test says so.
class SteppedAnimationDriver : public QAnimationDriver
{
public:
    SteppedAnimationDriver() { install(); }
    ~SteppedAnimationDriver() override { uninstall(); }
    qint64 elapsed() const override { return m_elapsed; }
    /// Nothing when no animation runs.
    void step(qint64 milliseconds)
    {
        if (!isRunning())
            return;
        m_elapsed += milliseconds;
        advance();
    }

private:
    qint64 m_elapsed = 0;
};

const QStringList kApps{"a.desktop", "b.desktop", "c.desktop",
                        "d.desktop", "e.desktop", "f.desktop"};

Components withApps(const QStringList& apps)
{
    QVariantList list;
    for (const QString& id : apps)
        list.append(QVariantMap{{u"path"_qs, id}});
    return {{u"apps"_qs, list}};
}

/// The cell that shows an entry (its first occurrence).
QQuickItem* cellOf(const HostedWidgetView& view, const QString& entry)
{
    QQuickItem* grid = view.find(u"appsGrid"_qs);
    if (!grid)
        return nullptr;
    const auto* flickable = grid->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* cell : flickable->childItems()) {
        if (cell->property("entry").toString() == entry)
            return cell;
    }
    return nullptr;
}

/// In the window, unscaled.
QRectF placeOf(const QQuickItem* cell)
{
    return {cell->parentItem()->mapToScene(cell->position()), cell->size()};
}

QPoint centreInWindow(const QQuickItem* cell)
{
    return cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2)).toPoint();
}

} // namespace

// The grid's cells move and resize to their new places linearly over 0.4 s when the order, the
// available size or the size type changes; the dragged entry is drawn 10 % larger; at rest
// nothing runs.
class AppsWidgetViewTest : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;

    // The test's own animation time, from a view shown at rest.
    struct Scene
    {
        SteppedAnimationDriver driver;
        AppsWidget widget{withApps(kApps)};
        std::optional<HostedWidgetView> view;
    };

private Q_SLOTS:
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    void cellsMoveLinearlyToTheirNewPlaces_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("entry");
        // Drags move the first cell onto the fourth position: 2, 3, 4, 1, 5.
        QTest::newRow("a drag, the dragged cell") << "drag"
                                                  << "a.desktop";
        QTest::newRow("a drag, a cell making room") << "drag"
                                                    << "d.desktop";
        QTest::newRow("a shortcut removed") << "remove"
                                            << "c.desktop";
        QTest::newRow("a larger size") << "size"
                                       << "f.desktop";
        QTest::newRow("a taller view") << "height"
                                       << "b.desktop";
    }
    void cellsMoveLinearlyToTheirNewPlaces()
    {
        QFETCH(QString, change);
        QFETCH(QString, entry);
        Scene scene;
        scene.view.emplace(m_engine, scene.widget);
        HostedWidgetView& view = *scene.view;
        QVERIFY(view.isReady());
        // The first layout is not animated.
        QVERIFY(!scene.driver.isRunning());
        QQuickItem* cell = cellOf(view, entry);
        QVERIFY(cell);
        const QRectF start = placeOf(cell);

        QQuickWindow& window = view.window();
        const QPoint fourth = centreInWindow(cellOf(view, kApps[3]));
        if (change == u"drag") {
            QTest::mousePress(&window, Qt::LeftButton, {}, centreInWindow(cellOf(view, kApps[0])));
            QTest::mouseMove(&window, fourth);
        } else if (change == u"remove") {
            scene.widget.toggleApp(kApps[0]);
        } else if (change == u"size") {
            scene.widget.editWindow(
                [](Brannox::WidgetWindow& w) { w.setSizeType(WidgetSizeType::large); });
            window.resize(HostedWidgetView::footprint(scene.widget));
            view.item()->setSize(window.size());
        } else {
            view.item()->setHeight(view.item()->height() + 100);
        }
        QTRY_VERIFY(scene.driver.isRunning());
        // Not there at once: on the way, by equal steps in equal times, for 0.4 s.
        QList<QRectF> places{placeOf(cell)};
        for (int step = 0; step < 5; ++step) {
            scene.driver.step(100);
            places.append(placeOf(cell));
        }
        if (change == u"drag")
            QTest::mouseRelease(&window, Qt::LeftButton, {}, fourth);
        const QRectF end = places.last();
        QVERIFY2(end != start, "the cell should have a new place");
        QCOMPARE(places.first(), start);
        for (int step = 1; step <= 4; ++step) {
            const double t = step / 4.0;
            const QRectF expected(start.x() + (end.x() - start.x()) * t,
                                  start.y() + (end.y() - start.y()) * t,
                                  start.width() + (end.width() - start.width()) * t,
                                  start.height() + (end.height() - start.height()) * t);
            QVERIFY2(qAbs(places[step].x() - expected.x()) < 0.5 &&
                         qAbs(places[step].y() - expected.y()) < 0.5 &&
                         qAbs(places[step].width() - expected.width()) < 0.5,
                     qPrintable(QStringLiteral("at %1 ms").arg(step * 100)));
        }
        // At rest nothing runs and nothing is drawn.
        QTRY_VERIFY(!scene.driver.isRunning());
        QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
        // The last step's frame, then none.
        frames.wait(300);
        frames.clear();
        QVERIFY(!frames.wait(300));
    }

    // The dragged entry's cell is drawn 10 % larger, around its centre, for the whole drag, the
    // others at their size; the change is animated only when it comes with a new order.
    void theDraggedCellIsDrawnLarger_data()
    {
        QTest::addColumn<int>("to");               // the position the first movement reaches
        QTest::addColumn<QList<double>>("scales"); // at 0, 200 and 400 ms
        QTest::newRow("within its own place") << 1 << QList<double>{1.1, 1.1, 1.1};
        QTest::newRow("onto another place at once") << 3 << QList<double>{1.0, 1.05, 1.1};
    }
    void theDraggedCellIsDrawnLarger()
    {
        QFETCH(int, to);
        QFETCH(QList<double>, scales);
        Scene scene;
        scene.view.emplace(m_engine, scene.widget);
        HostedWidgetView& view = *scene.view;
        QVERIFY(view.isReady());
        QQuickWindow& window = view.window();
        QQuickItem* dragged = cellOf(view, kApps[1]);
        QQuickItem* other = cellOf(view, kApps[0]);
        QVERIFY(dragged && other && cellOf(view, kApps[to]));
        const QPointF centre = placeOf(dragged).center();
        // Past the 10 points that make a press a drag, still over the target's place.
        const QPoint target = centreInWindow(cellOf(view, kApps[to])) + QPoint(12, 0);

        QTest::mousePress(&window, Qt::LeftButton, {}, centreInWindow(dragged));
        QTest::mouseMove(&window, target);
        if (scales.first() != scales.last())
            QTRY_VERIFY(scene.driver.isRunning());
        for (const double scale : scales) {
            QVERIFY2(qAbs(dragged->scale() - scale) < 0.005,
                     qPrintable(QString::number(dragged->scale())));
            QCOMPARE(other->scale(), 1.0);
            scene.driver.step(200);
        }
        // Around its centre: where the cell stands, its middle stays.
        if (to == 1)
            QCOMPARE(placeOf(dragged).center(), centre);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, target);
        QCOMPARE(dragged->scale(), 1.0);
        QTRY_VERIFY(!scene.driver.isRunning());
    }
    // A shortcut added by the options appears where it belongs, fading in over the same time.
    void anAddedCellFadesIn()
    {
        Scene scene;
        scene.view.emplace(m_engine, scene.widget);
        HostedWidgetView& view = *scene.view;
        QVERIFY(view.isReady());
        scene.widget.toggleApp(u"g.desktop"_qs);
        QQuickItem* added = cellOf(view, u"g.desktop"_qs);
        QVERIFY(added);
        QCOMPARE(added->objectName(), u"cell6Button"_qs);
        QTRY_VERIFY(scene.driver.isRunning());
        for (const double opacity : {0.0, 0.5, 1.0}) {
            QVERIFY2(qAbs(added->opacity() - opacity) < 0.01,
                     qPrintable(QString::number(added->opacity())));
            scene.driver.step(200);
        }
        QTRY_VERIFY(!scene.driver.isRunning());
    }
};

TIRVELLE_TEST_MAIN(AppsWidgetViewTest)
#include "tst_AppsWidgetView.moc"
