/*
 * Drives the cover overlay with real pointer moves in a shown window and checks the dots button it
 * shows on hover: its placement, its staggered fade-in, its hover colour and scale, which clicks
 * reach the action, and how the top padding shifts it. init builds a fresh widget, window, engine
 * and scene for each test and parks the pointer outside the cover, so every test starts unhovered;
 * cleanup tears them down again. The scene's hover handler logs its argument next to viewHovered,
 * and its action handler counts clicks; the tests read both back through the root's properties.
 */
#include "Tirvelle/Shell/GridMetrics.h"

#include "Brannox/Time/StopwatchWidget.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace {

// The overlay over a 330 x 175 window area (a medium widget and its strip), inside a larger
// window so that the pointer can leave it.
constexpr QByteArrayView scene = R"(
import QtQuick
import Brannox
import Tirvelle

Item {
    property alias cover: cover
    property var log: []
    property int actions: 0
    width: 400
    height: 260
    CoverContextView {
        id: cover
        objectName: "cover"
        x: 40
        y: 40
        width: 330
        height: 175
        onHover: (hovered) => log.push(hovered + ":" + viewHovered)
        onAction: actions += 1
    }
}
)";

} // namespace

class TestCoverContextView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_widget = std::make_unique<Brannox::StopwatchWidget>(false);
        m_window = std::make_unique<QQuickWindow>();
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(m_engine.get());
        component.setData(scene.toByteArray(), QUrl(QStringLiteral("file:///scene/Cover.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        m_root.reset(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY(m_root);
        // The widget is set on the cover after creation; the hover colour test compares the dots
        // against this widget's colour.
        cover()->setProperty("widget", QVariant::fromValue<QObject*>(m_widget.get()));
        m_window->resize(400, 260);
        m_root->setParentItem(m_window->contentItem());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // (5, 5) lies outside the cover, which starts at (40, 40), so no test begins hovered.
        QTest::mouseMove(m_window.get(), QPoint(5, 5));
    }
    void cleanup()
    {
        // The root goes first, while the window showing it and the engine that created it still
        // exist; the widget the cover refers to goes last.
        m_root.reset();
        m_window.reset();
        m_engine.reset();
        m_widget.reset();
    }

    void dotsFollowThePointer()
    {
        QVERIFY(!button());
        QTest::mouseMove(m_window.get(), QPoint(200, 120));
        // QTRY, because the button appears only after the hover is delivered.
        QTRY_VERIFY(button());
        // Told before the view's own state changes.
        QCOMPARE(m_root->property("log").toStringList(), QStringList{QStringLiteral("true:false")});
        QVERIFY(cover()->property("showDots").toBool());
        const QRectF frame = sceneRect(button());
        // Right-aligned on the cover's top edge: x = 40 + 330 - 38 = 332, y = 40, size 38 x 20.
        QCOMPARE(frame, QRectF(40 + 330 - 38, 40, 38, 20));
        // The dots fade in one after the other.
        auto* first = Tirvelle::Test::findItem(button(), QStringLiteral("dot0"));
        auto* third = Tirvelle::Test::findItem(button(), QStringLiteral("dot2"));
        // Waits for a moment when the first dot is past half opacity while the third is still
        // below it, which holds only if the fades are staggered.
        QTRY_VERIFY(first->opacity() > 0.5 && third->opacity() < 0.5);
        QTRY_COMPARE(third->opacity(), 1.0);

        QTest::mouseMove(m_window.get(), QPoint(5, 5));
        QTRY_VERIFY(!button());
        // Leaving adds one entry, and again the handler sees the view's state from before the
        // change.
        QCOMPARE(m_root->property("log").toStringList(),
                 (QStringList{QStringLiteral("true:false"), QStringLiteral("false:true")}));
        QVERIFY(!cover()->property("showDots").toBool());
    }

    void hoveredDotsTakeTheWidgetColour()
    {
        QTest::mouseMove(m_window.get(), QPoint(200, 120));
        QTRY_VERIFY(button());
        auto* label = Tirvelle::Test::findItem(button(), QStringLiteral("dotsLabel"));
        auto* dot = Tirvelle::Test::findItem(button(), QStringLiteral("dot1"));
        QCOMPARE(dot->property("color").value<QColor>(), QColor(Qt::white));
        // Moving onto the button itself, not just onto the cover, is what scales the label and
        // tints the dots.
        QTest::mouseMove(m_window.get(), sceneRect(button()).center().toPoint());
        QTRY_COMPARE(label->scale(), 1.1);
        QTRY_COMPARE(dot->property("color").value<QColor>(), m_widget->color());
        // The pointer is back inside the cover but off the button: the button stays, and the label
        // and dots return to normal.
        QTest::mouseMove(m_window.get(), QPoint(200, 120));
        QTRY_COMPARE(label->scale(), 1.0);
        QTRY_COMPARE(dot->property("color").value<QColor>(), QColor(Qt::white));
    }

    // Anywhere in the padded label, dots or not, asks for the options; a click below the strip
    // is the widget's.
    void clicksInTheLabelAreaRunTheAction_data()
    {
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<int>("actions");
        // Offsets from the button's top-left corner; the button is 38 x 20, so (37, 19) is its
        // last pixel and (19, 30) lies 10 below it.
        QTest::newRow("left padding") << QPoint(1, 1) << 1;
        QTest::newRow("between dots") << QPoint(19, 10) << 1;
        QTest::newRow("right padding") << QPoint(37, 19) << 1;
        QTest::newRow("below the strip") << QPoint(19, 30) << 0;
    }
    void clicksInTheLabelAreaRunTheAction()
    {
        QFETCH(QPoint, offset);
        QFETCH(int, actions);
        QTest::mouseMove(m_window.get(), QPoint(200, 120));
        QTRY_VERIFY(button());
        const QPoint point = sceneRect(button()).topLeft().toPoint() + offset;
        // The pointer moves to the point before clicking, so the cover stays hovered and the
        // button still exists when the click lands.
        QTest::mouseMove(m_window.get(), point);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, point);
        QCOMPARE(m_root->property("actions").toInt(), actions);
    }

    void sonomaGridStyleLowersTheButton()
    {
        cover()->setProperty("dotsTopPadding", Tirvelle::GridMetrics::sonoma().dotsTopPadding);
        QTest::mouseMove(m_window.get(), QPoint(200, 120));
        QTRY_VERIFY(button());
        // With the Sonoma padding the button sits 2.5 below the cover's top edge at 40.
        QCOMPARE(sceneRect(button()).top(), 42.5);
        cover()->setProperty("dotsTopPadding", Tirvelle::GridMetrics::tirvelle().dotsTopPadding);
        // No wait here: the position follows the padding property at once.
        QCOMPARE(sceneRect(button()).top(), 40.0);
    }

private:
    QQuickItem* cover() const
    {
        return Tirvelle::Test::findItem(m_root.get(), QStringLiteral("cover"));
    }
    QQuickItem* button() const
    {
        // Tests treat a null result as the button not being shown.
        return Tirvelle::Test::findItem(m_root.get(), QStringLiteral("dotsButton"));
    }
    static QRectF sceneRect(const QQuickItem* item)
    {
        // The position is mapped to scene coordinates; the size is the item's own width and
        // height, not scaled.
        return QRectF(item->mapToScene(QPointF()), QSizeF(item->width(), item->height()));
    }

    std::unique_ptr<Brannox::StopwatchWidget> m_widget;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_root;
};

TIRVELLE_TEST_MAIN(TestCoverContextView)
#include "tst_CoverContextView.moc"
