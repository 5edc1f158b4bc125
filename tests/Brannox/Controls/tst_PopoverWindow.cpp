#include "Brannox/Controls/PopoverWindow.h"
#include "tests/Support/FakeCompositingManager.h"
#include "tests/Support/TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>

using Brannox::PopoverWindow;
using Tirvelle::Test::FakeCompositingManager;

// The popover bubble made from QML as its owners make it.
class PopoverWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An owner that creates the window before presenting it (to set its window-manager state)
    // must get the alpha channel with a compositor: the window's depth is fixed at creation.
    void createdBeforePresentingKeepsTheAlphaChannel_data()
    {
        QTest::addColumn<bool>("compositing");
        QTest::newRow("with a compositor") << true;
        QTest::newRow("without one") << false;
    }
    void createdBeforePresentingKeepsTheAlphaChannel()
    {
        QFETCH(bool, compositing);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Brannox\n"
                          "Popover { Rectangle { width: 120; height: 60 } }",
                          QUrl(QStringLiteral("file:///scene/Scene.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<PopoverWindow> popover(qobject_cast<PopoverWindow*>(component.create()));
        QVERIFY(popover);
        FakeCompositingManager manager(compositing);
        popover->setCompositingManager(&manager);
        popover->create();
        QCOMPARE(popover->isTranslucent(), compositing);
        QCOMPARE(popover->requestedFormat().alphaBufferSize() == 8, compositing);
        QCOMPARE(popover->color().alpha() == 0, compositing);
    }
};

TIRVELLE_TEST_MAIN(PopoverWindowTest)
#include "tst_PopoverWindow.moc"
