#include "tests/Support/ItemTree.h"
#include "tests/Support/TestMain.h"
#include "tests/Tirvelle/Shell/WidgetWindowFixture.h"

#include "Tirvelle/Shell/WidgetQuickWindow.h"
#include "Tirvelle/Shell/WidgetWindowLayout.h"

#include <QQmlEngine>
#include <QQuickItem>

using namespace Tirvelle;
using namespace Tirvelle::Test;

// The card under a widget's view: opaque where transparent pixels would come out black (no
// compositor), else the menu material, which lets the desktop through.
class TestWidgetWindowCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SampleWidget::registerKind(); }

    void cardFollowsTheCompositor_data()
    {
        QTest::addColumn<bool>("compositor");
        QTest::newRow("no compositor: opaque") << false;
        QTest::newRow("compositor: material") << true;
    }
    void cardFollowsTheCompositor()
    {
        QFETCH(bool, compositor);
        WidgetWindowFixture fixture(compositor);
        const auto controller = fixture.makeController();
        // The view covers the card; without it the card shows.
        QQuickItem* host = findItem(controller->window()->contentItem(), u"widgetHost"_qs);
        QVERIFY(host && !host->childItems().isEmpty());
        host->childItems().first()->setVisible(false);
        controller->showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(controller->window()));

        const QImage picture = controller->window()->grabWindow();
        const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        if (!compositor) {
            QCOMPARE(centre, WidgetWindowLayout::opaqueCardColor());
            return;
        }
        // The menu tone, light or dark, at 0.82: premultiplied, whether the grab keeps the alpha
        // or lays it on black.
        const auto shown = [&centre](int channel) { return channel * centre.alphaF(); };
        const auto tone = [&shown, &centre](int value) {
            return qAbs(shown(centre.red()) - 0.82 * value) <= 2 &&
                   qAbs(shown(centre.blue()) - 0.82 * value) <= 2;
        };
        QVERIFY2(tone(0xF0) || tone(0x28), qPrintable(centre.name(QColor::HexArgb)));
    }
};

TIRVELLE_TEST_MAIN(TestWidgetWindowCard)
#include "tst_WidgetWindowCard.moc"
