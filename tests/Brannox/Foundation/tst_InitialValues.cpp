/*
 * Checks the starting state of the shared foundation objects and of default-built values: the
 * shared widgets context, the logger, the default window and position, a sample widget and a
 * notification card. It also checks the colours that two QML control styles take under a light and
 * a dark window palette. The tests only read state and never change it.
 */
#include "tests/Support/SampleWidget.h"
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/NotificationWidget.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "Brannox/Resources/ColorResource.h"

#include <QQmlComponent>
#include <QQmlEngine>

using namespace Brannox;

// The declared starting values of the foundation's stored properties, in a fresh process.
class InitialValuesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sharedContext()
    {
        WidgetsContext& context = WidgetsContext::shared();
        // The default colour is the accent colour resource resolved without a scheme argument,
        // compared as a QColor.
        QCOMPARE(context.defaultColor(), ColorResource{QStringLiteral("AccentColor")}.color());
        QCOMPARE(context.isSandboxed(), false);
        QVERIFY(!context.latestNotificationResponse());
    }

    void logger() { QVERIFY(Sherlog::entries().isEmpty()); }

    void widgetWindowAndPosition()
    {
        const WidgetWindow& window = WidgetWindow::defaultWindow();
        QCOMPARE(window.sizeType(), WidgetSizeType::medium);
        QVERIFY(!window.color());
        QVERIFY(!window.photoSource());
        QCOMPARE(window.pinToTop(), false);
        QCOMPARE(window.photoOverlay(), false);
        QCOMPARE(window.photoBlur(), false);
        // A default window has no saved positions, and a fresh WidgetPosition has neither a screen
        // ID nor a space ID set.
        QVERIFY(window.positions().isEmpty());
        const WidgetPosition position;
        QVERIFY(!position.screenID);
        QVERIFY(!position.spaceID);
    }

    void baseWidget()
    {
        const Tirvelle::Test::SampleWidget widget(false);
        // A sample widget starts out with the default window's components, not deleted and in
        // preview mode.
        QCOMPARE(widget.window().components(), WidgetWindow::defaultWindow().components());
        QCOMPARE(widget.isDeleted(), false);
        QCOMPARE(widget.isPreview(), true);
    }

    // The switch is on in the accent colour; the bordered button is white until tinted.
    void controlStyles_data()
    {
        QTest::addColumn<QByteArray>("window");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << QByteArray("#ECECEC") << false;
        QTest::newRow("dark") << QByteArray("#323232") << true;
    }
    void controlStyles()
    {
        QFETCH(QByteArray, window);
        QFETCH(bool, dark);
        QQmlEngine engine;
        // This import path lets the engine find the Brannox QML module in the application's
        // resources.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // The dark row expects the dark-scheme accent, so the toggle's on colour follows the
        // window palette it inherits from the root Item.
        component.setData("import QtQuick\nimport Brannox\nItem { palette.window: '" + window +
                              "'\n SystemToggleStyle { objectName: 'toggle' }\n"
                              " ColoredBorderedButton { objectName: 'button' } }",
                          QUrl(QStringLiteral("file:///scene/Scene.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY(root);
        const QObject* toggle = root->findChild<QObject*>(QStringLiteral("toggle"));
        const QObject* button = root->findChild<QObject*>(QStringLiteral("button"));
        QVERIFY(toggle && button);
        const QColor accent = ColorResource{QStringLiteral("AccentColor")}.color(
            dark ? ColorScheme::dark : ColorScheme::light);
        QCOMPARE(toggle->property("onColor").value<QColor>(), accent);
        QCOMPARE(button->property("tintColor").value<QColor>(), QColor(Qt::white));
    }

    void notificationCard()
    {
        // A card with no parent starts with no close handler, in preview mode, and with the
        // default window's components.
        const NotificationWidget card(nullptr);
        QVERIFY(!card.onClose());
        QCOMPARE(card.isPreview(), true);
        QCOMPARE(card.window().components(), WidgetWindow::defaultWindow().components());
    }
};

TIRVELLE_TEST_MAIN(InitialValuesTest)
#include "tst_InitialValues.moc"
