#include "Brannox/Controls/AppearancePalette.h"
#include "Brannox/Controls/Clamping.h"
#include "Brannox/Controls/SpringCurve.h"
#include "Brannox/Controls/ViewExtensions.h"
#include "Brannox/Resources/ColorResource.h"
#include "tests/Support/FakeAppearance.h"
#include "tests/Support/QmlScene.h"
#include "tests/Support/TestMain.h"

#include <cmath>

using Brannox::ViewExtensions;

// The view extensions' rules: never a native widget, the colour-clash replacement, the
// clamped value and the spring the controls animate with.
class ViewExtensionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Views read the QML property to choose between their application and native-widget
    // renditions: in this program every view takes the application's.
    void isNativeWidgetInThisProgram()
    {
        QVERIFY(!ViewExtensions::isNativeWidget());
        Tirvelle::Test::QmlScene scene(
            "Loader { sourceComponent: ViewExtensions.isNativeWidget === false ? appRendition"
            " : (ViewExtensions.isNativeWidget === true ? nativeRendition : null)\n"
            " Component { id: appRendition; Item { objectName: 'application' } }\n"
            " Component { id: nativeRendition; Item { objectName: 'native' } } }");
        QVERIFY(scene.isReady());
        const auto* item = scene.property("item").value<QQuickItem*>();
        QVERIFY(item);
        QCOMPARE(item->objectName(), QStringLiteral("application"));
    }

    // Colours on the 0-to-1 scale; the alternative wins when red, green and blue each differ by
    // less than 0.1.
    void checkingInterference_data()
    {
        QTest::addColumn<QColor>("receiver");
        QTest::addColumn<QColor>("against");
        QTest::addColumn<bool>("replaced");

        const auto rgb = [](float r, float g, float b, float a = 1) {
            return QColor::fromRgbF(r, g, b, a);
        };
        QTest::newRow("each channel 0.05 apart")
            << rgb(0.5, 0.5, 0.5) << rgb(0.55, 0.45, 0.55) << true;
        QTest::newRow("one channel 0.15 apart")
            << rgb(0.5, 0.5, 0.5) << rgb(0.65, 0.5, 0.5) << false;
        QTest::newRow("red 0 and 0.09") << rgb(0, 0.3, 0.3) << rgb(0.09, 0.3, 0.3) << true;
        QTest::newRow("red 0 and 0.1") << rgb(0, 0.3, 0.3) << rgb(0.1, 0.3, 0.3) << false;
        QTest::newRow("only opacity differs") << rgb(1, 1, 1, 1) << rgb(1, 1, 1, 0.2) << true;
        QTest::newRow("grey against white, in sRGB")
            << QColor::fromRgbF(0.97f, 0.97f, 0.97f) << QColor(Qt::white) << true;
        QTest::newRow("white against gray")
            << QColor(Qt::white) << QColor(0x8E, 0x8E, 0x93) << false;
        QTest::newRow("invalid colour keeps the receiver") << rgb(1, 1, 1) << QColor() << false;
    }

    void checkingInterference()
    {
        QFETCH(QColor, receiver);
        QFETCH(QColor, against);
        QFETCH(bool, replaced);
        const QColor alternative(Qt::magenta);
        QCOMPARE(ViewExtensions::checkingInterference(receiver, against, alternative),
                 replaced ? alternative : receiver);
    }

    // A view's appearance comes from its palette's window colour; a named colour is compared in
    // the variant of that appearance: dark "Text" is alike to white, light "Text" is not.
    void namedColoursFollowTheAppearance()
    {
        QVERIFY(!ViewExtensions::isDark(QColor(0xEC, 0xEC, 0xEC)));
        QVERIFY(ViewExtensions::isDark(QColor(0x32, 0x32, 0x32)));
        const Brannox::ColorResource text{QStringLiteral("Text")};
        const QColor white(Qt::white);
        const QColor alternative(Qt::magenta);
        QCOMPARE(ViewExtensions::checkingInterference(text.color(Brannox::ColorScheme::dark), white,
                                                      alternative),
                 alternative);
        const QColor lightText = text.color(Brannox::ColorScheme::light);
        QCOMPARE(ViewExtensions::checkingInterference(lightText, white, alternative), lightText);
    }

    // With the application palette kept in step with the appearance, views switch with it and
    // agree with the named colours resolved for the current appearance.
    void viewsFollowTheAppearance()
    {
        Tirvelle::Test::FakeAppearance appearance(Brannox::ColorScheme::light);
        Brannox::AppearancePalette palette(Brannox::Appearance::current());
        Tirvelle::Test::QmlScene scene(
            "Item { readonly property bool dark: ViewExtensions.isDark(palette.window)\n"
            " readonly property color text: Resources.color('Text', dark) }");
        QVERIFY(scene.isReady());
        QVERIFY(!scene.property("dark").toBool());
        appearance.set(Brannox::ColorScheme::dark, QColor(Qt::red));
        QTRY_VERIFY(scene.property("dark").toBool());
        QCOMPARE(scene.property("text").value<QColor>(),
                 Brannox::ColorResource{QStringLiteral("Text")}.color());
        QCOMPARE(QGuiApplication::palette().color(QPalette::Highlight), QColor(Qt::red));
        appearance.set(Brannox::ColorScheme::light, QColor(Qt::red));
        QTRY_VERIFY(!scene.property("dark").toBool());
    }

    // Controls take their palette from their window, not from the platform's, whichever
    // appearance their window first shows in: one shown after the last palette change (a start
    // in Dark) never hears of a change. A control made after the show, one inside a plain item
    // and one in a window shown later follow too, each way.
    void controlsFollowTheAppearance_data()
    {
        QTest::addColumn<Brannox::ColorScheme>("start");
        QTest::addColumn<Brannox::ColorScheme>("switched");
        QTest::newRow("started dark, switched light")
            << Brannox::ColorScheme::dark << Brannox::ColorScheme::light;
        QTest::newRow("started light, switched dark")
            << Brannox::ColorScheme::light << Brannox::ColorScheme::dark;
    }

    void controlsFollowTheAppearance()
    {
        QFETCH(Brannox::ColorScheme, start);
        QFETCH(Brannox::ColorScheme, switched);
        Tirvelle::Test::FakeAppearance appearance(start);
        Brannox::AppearancePalette palette(Brannox::Appearance::current());
        const QByteArray scene =
            "Item { readonly property var dark: [toggle.isDark,"
            " ViewExtensions.isDark(nested.palette.window),"
            " later.item ? ViewExtensions.isDark(later.item.palette.window) : null]\n"
            " property alias made: later.active\n"
            " SystemToggleStyle { id: toggle }\n"
            " Item { HoverButtonStyle { id: nested } }\n"
            " Loader { id: later; active: false; sourceComponent: RoundedButtonStyle {} } }";
        const auto shows = [](const Tirvelle::Test::QmlScene& scene, Brannox::ColorScheme scheme) {
            const bool dark = scheme == Brannox::ColorScheme::dark;
            return scene.property("dark").toList() == QVariantList{dark, dark, dark};
        };
        Tirvelle::Test::QmlScene first(scene);
        QVERIFY(first.isReady());
        first.root()->setProperty("made", true);
        QVERIFY2(shows(first, start), "a window shown in the start appearance");
        appearance.set(switched, QColor(Qt::red));
        QTRY_VERIFY2(shows(first, switched), "a window shown before the switch");
        Tirvelle::Test::QmlScene second(scene);
        QVERIFY(second.isReady());
        second.root()->setProperty("made", true);
        QVERIFY2(shows(second, switched), "a window shown after the switch");
    }

    void clamping_data()
    {
        QTest::addColumn<double>("assigned");
        QTest::addColumn<double>("stored");
        QTest::newRow("inside") << 0.25 << 0.25;
        QTest::newRow("below") << -0.5 << 0.0;
        QTest::newRow("above") << 1.7 << 1.0;
        QTest::newRow("upper bound") << 1.0 << 1.0;
    }

    void clamping()
    {
        QFETCH(double, assigned);
        QFETCH(double, stored);
        Brannox::Clamping<double> value(0, 0, 1);
        value = assigned;
        QCOMPARE(value.value(), stored);
        QCOMPARE(Brannox::Clamping<double>(assigned, 0, 1).value(), stored);
    }

    // A critically damped spring of response 0.5 s: x(t) = 1 - (1 + wt) e^-wt, w = 4 pi.
    void springCurve()
    {
        using Brannox::SpringCurve;
        QCOMPARE(SpringCurve::progress(0), 0.0);
        QCOMPARE(SpringCurve::progress(1), 1.0);
        QCOMPARE(SpringCurve::duration(), 735);
        const double w = 4 * M_PI;
        for (const double seconds : {0.05, 0.1, 0.25, 0.5}) {
            const double expected = 1 - (1 + w * seconds) * std::exp(-w * seconds);
            const double progress = SpringCurve::progress(seconds * 1000 / SpringCurve::duration());
            QVERIFY2(std::abs(progress - expected) < 0.002,
                     qPrintable(QStringLiteral("%1 s: %2, expected %3")
                                    .arg(seconds)
                                    .arg(progress)
                                    .arg(expected)));
        }
        QCOMPARE(SpringCurve::easing().valueForProgress(1), 1.0);
    }
};

TIRVELLE_TEST_MAIN(ViewExtensionsTest)
#include "tst_ViewExtensions.moc"
