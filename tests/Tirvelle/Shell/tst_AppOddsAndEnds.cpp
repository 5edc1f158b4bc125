/*
 * Checks the shell's small resource helpers: bundle values read from a key map, the modifier-only
 * checks, the named colour table and the named image set. The colour and image tests hold the
 * whole expected name list, so adding or removing an asset must be mirrored here. The last test
 * loads inline QML through the statically linked plugin and checks that the AppResources singleton
 * returns the same URLs and colours the C++ classes give.
 */
#include "Tirvelle/Shell/AppBundle.h"
#include "Tirvelle/Shell/AppColor.h"
#include "Tirvelle/Shell/AppImage.h"
#include "Tirvelle/Shell/EventModifiers.h"

#include "tests/Support/TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

// Links the static QML plugin in, so that import Tirvelle in the inline QML below resolves.
Q_IMPORT_QML_PLUGIN(TirvellePlugin)

using namespace Tirvelle;

class AppOddsAndEndsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mainBundleComesFromTheBuild()
    {
        const AppBundle& bundle = AppBundle::main();
        // The product's name, as the settings and About show it; not the program's file name.
        QCOMPARE(bundle.appName(), QStringLiteral("Tirvelle"));
        // The expected version is the build's own macro, so the test holds for any version number.
        QCOMPARE(bundle.appVersion(), QStringLiteral(TIRVELLE_VERSION));
        QVERIFY(bundle.copyright().value_or(QString()).startsWith(QStringLiteral("Copyright ©")));
        QVERIFY(bundle.appIcon().has_value());
        // has_value alone would pass for an icon that cannot be drawn, so a 64 x 64 pixmap must
        // also come out non-null.
        QVERIFY(!bundle.appIcon()->pixmap(64, 64).isNull());
    }

    void bundleValuesMustBeText()
    {
        // The name falls back to the executable value, and the double 1.5 counts as no version
        // because values must be text. An icon name with no matching image yields no icon.
        const AppBundle bundle(QVariantMap{
            {QStringLiteral("CFBundleExecutable"), QStringLiteral("tirvelle")},
            {QStringLiteral("CFBundleShortVersionString"), 1.5},
            {QStringLiteral("CFBundleIconFile"), QStringLiteral("NoSuchImage")},
        });
        QCOMPARE(bundle.appName(), QStringLiteral("tirvelle"));
        QCOMPARE(bundle.appVersion(), std::nullopt);
        QCOMPARE(bundle.copyright(), std::nullopt);
        QVERIFY(!bundle.appIcon().has_value());
        // An empty map gives no icon either.
        QVERIFY(!AppBundle({}).appIcon().has_value());
    }

    void modifierTests_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("onlyControl");
        QTest::addColumn<bool>("onlyOption");
        // Keypad and group-switch bits do not stop a modifier from counting as the only one.
        // Shift, Meta or a second main modifier makes both checks false.
        QTest::newRow("none") << Qt::KeyboardModifiers() << false << false;
        QTest::newRow("option") << Qt::KeyboardModifiers(Qt::AltModifier) << false << true;
        QTest::newRow("option with keypad")
            << (Qt::AltModifier | Qt::KeypadModifier) << false << true;
        QTest::newRow("option with command")
            << (Qt::AltModifier | Qt::MetaModifier) << false << false;
        QTest::newRow("option with shift")
            << (Qt::AltModifier | Qt::ShiftModifier) << false << false;
        QTest::newRow("control") << Qt::KeyboardModifiers(Qt::ControlModifier) << true << false;
        QTest::newRow("control with group switch")
            << (Qt::ControlModifier | Qt::GroupSwitchModifier) << true << false;
        QTest::newRow("control with option")
            << (Qt::ControlModifier | Qt::AltModifier) << false << false;
        QTest::newRow("command") << Qt::KeyboardModifiers(Qt::MetaModifier) << false << false;
    }

    void modifierTests()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, onlyControl);
        QFETCH(bool, onlyOption);
        QCOMPARE(isOnlyControlPressed(modifiers), onlyControl);
        QCOMPARE(isOnlyOptionPressed(modifiers), onlyOption);
    }

    void everyNamedColourResolves()
    {
        const QStringList names{"AccentColor", "AppYellow", "AppsList",
                                "Primary60",   "Text",      "TextReversed"};
        // Compared as an ordered list, so allNames must keep this order, which is plain code-point
        // order (AppYellow before AppsList).
        QCOMPARE(AppColor::allNames(), names);
        for (const QString& name : names) {
            QVERIFY2(AppColor{name}.color(Brannox::ColorScheme::light).isValid(), qPrintable(name));
            QVERIFY2(AppColor{name}.color(Brannox::ColorScheme::dark).isValid(), qPrintable(name));
        }
        // Both schemes being valid could still mean one colour for both, so Text must differ
        // between them.
        QVERIFY(AppColor{QStringLiteral("Text")}.color(Brannox::ColorScheme::light) !=
                AppColor{QStringLiteral("Text")}.color(Brannox::ColorScheme::dark));
        QVERIFY(!AppColor{QStringLiteral("AppRed")}.exists());
        // Lookup is case-sensitive: lower-case text is not the Text entry.
        QVERIFY(!AppColor{QStringLiteral("text")}.exists());
    }

    void everyNamedImageRendersSomething()
    {
        QStringList names{"1",
                          "2",
                          "3",
                          "4",
                          "QuelvarFullLogo",
                          "SettingsIcon",
                          "SonomaGridBackground",
                          "SonomaGridForeground",
                          "TeamAvatar",
                          "Welcome01",
                          "Welcome02",
                          "Welcome03",
                          "browser-l",
                          "browser-xl",
                          "chatgpt-l",
                          "chatgpt-xl",
                          "macOS",
                          "music-widget-large",
                          "music-widget-medium",
                          "music-widget-small",
                          "status-icon",
                          "tiktok-l",
                          "tiktok-xl",
                          "welcome-back",
                          "welcome-done",
                          "welcome-next"};
        QStringList found = AppImage::allNames();
        // Both lists are sorted first, so the order allNames returns does not matter here.
        found.sort();
        names.sort();
        QCOMPARE(found, names);
        for (const QString& name : names) {
            const QImage image = AppImage{name}.image();
            QVERIFY2(!image.isNull() && image.width() >= 16, qPrintable(name));
            // Something opaque at the centre or around it: not an empty picture.
            int opaque = 0;
            // Samples a grid with step size/8 + 1 on each axis; for a 64-pixel side the step is 9
            // and the samples fall at 0, 9, ..., 63, eight per axis.
            for (int y = 0; y < image.height(); y += image.height() / 8 + 1) {
                for (int x = 0; x < image.width(); x += image.width() / 8 + 1)
                    opaque += qAlpha(image.pixel(x, y)) > 0;
            }
            QVERIFY2(opaque > 0, qPrintable(name));
            QVERIFY(AppImage{name}.url().toString().startsWith(QStringLiteral("qrc:/")));
        }
        // Two AppImage values built from the same name compare equal.
        QCOMPARE(AppImage{QStringLiteral("1")}, AppImage{QStringLiteral("1")});
        QVERIFY(!AppImage{QStringLiteral("Welcome1")}.exists());
        // A name with a path part does not resolve, even though AppIcon itself does; AppIcon
        // exists without being in allNames.
        QVERIFY(!AppImage{QStringLiteral("../AppIcon")}.exists());
        QVERIFY(AppImage{QStringLiteral("AppIcon")}.exists());
    }

    void qmlReachesTheResourcesByName()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // AppResources.color takes a dark flag: false must give the light colour and true the dark
        // one. An unknown image name gives an empty URL.
        component.setData(R"(
            import QtQuick
            import Tirvelle
            QtObject {
                property url picture: AppResources.image("Welcome01")
                property url missing: AppResources.image("Welcome1")
                property color text: AppResources.color("Text", false)
                property color darkText: AppResources.color("Text", true)
            })",
                          QUrl());
        // errorString is printed on failure so that an import or syntax problem in the QML shows
        // in the log.
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The created object is deleted before the engine, which was declared earlier and so is
        // destroyed later.
        std::unique_ptr<QObject> object(component.create());
        QCOMPARE(object->property("picture").toUrl(), AppImage{QStringLiteral("Welcome01")}.url());
        QVERIFY(object->property("missing").toUrl().isEmpty());
        QCOMPARE(object->property("text").value<QColor>(),
                 AppColor{QStringLiteral("Text")}.color(Brannox::ColorScheme::light));
        QCOMPARE(object->property("darkText").value<QColor>(),
                 AppColor{QStringLiteral("Text")}.color(Brannox::ColorScheme::dark));
    }
};

TIRVELLE_TEST_MAIN(AppOddsAndEndsTest)
#include "tst_AppOddsAndEnds.moc"
