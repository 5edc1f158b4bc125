/*
 * Checks the app's colour and image resources by name. Every listed colour must have a valid light
 * and dark value, and every listed image must render at a requested size. Lookups must fail for
 * names that differ in case or reach outside the resource folder. A FakeAppearance stands in for
 * the system appearance, so tests can switch between light and dark and see both
 * ColorResource::color() and the QML Resources singleton follow. The first sixteen images are also
 * the cat pictures, checked for order, size and a drawn glyph, and the font licence must ship
 * beside them.
 */
#include "tests/Support/FakeAppearance.h"
#include "tests/Support/TestMain.h"

#include "Brannox/Resources/ColorResource.h"
#include "Brannox/Resources/ImageResource.h"

#include <QQmlComponent>
#include <QQmlEngine>

using namespace Brannox;

namespace {

// The exact set ColorResource::allNames() must report. The size check below pins it at 21 entries,
// so a duplicated or dropped name here is noticed; the set comparison alone would not notice it.
const QStringList colorNames = {"AppYellow",
                                "AppRed",
                                "AppPink",
                                "AppCyan",
                                "AppGreen",
                                "AppWhite",
                                "AccentColor",
                                "CalculatorPrimaryButtonBackground",
                                "CalculatorSecondary",
                                "CalculatorSecondaryButtonBackground",
                                "GaugeBackground",
                                "StatsPercents",
                                "StatsSecondaryText",
                                "StatsText",
                                "LightBackground",
                                "DarkBackground",
                                "OptionsSection",
                                "Primary60",
                                "TextReversed",
                                "Text",
                                "WeatherCondition"};

// Image names as ImageResource::allNames() reports them. The first sixteen, "1" to "16", are also
// the order that ImageResource::cats() must return.
const QStringList imageNames = {"1",
                                "2",
                                "3",
                                "4",
                                "5",
                                "6",
                                "7",
                                "8",
                                "9",
                                "10",
                                "11",
                                "12",
                                "13",
                                "14",
                                "15",
                                "16",
                                "activities",
                                "animals",
                                "faces",
                                "flags",
                                "food",
                                "objects",
                                "recents",
                                "star",
                                "symbols",
                                "travel",
                                "calculator-keyboard-large",
                                "calculator-keyboard-small",
                                "countdown",
                                "countup",
                                "dragger"};

QSet<QString> asSet(const QStringList& list)
{
    // Comparing as sets ignores order and collapses duplicates, so callers compare membership
    // only.
    return QSet<QString>(list.begin(), list.end());
}

} // namespace

class ResourcesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyNamedColourResolves()
    {
        QCOMPARE(colorNames.size(), 21);
        QCOMPARE(asSet(ColorResource::allNames()), asSet(colorNames));
        for (const QString& name : colorNames) {
            // Each name must exist and give a valid colour in both schemes. The name is the
            // failure message, so a broken entry is identified.
            const ColorResource resource{name};
            QVERIFY2(resource.exists(), qPrintable(name));
            QVERIFY2(resource.color(ColorScheme::light).isValid(), qPrintable(name));
            QVERIFY2(resource.color(ColorScheme::dark).isValid(), qPrintable(name));
        }
    }

    void coloursFollowTheAppearance()
    {
        Tirvelle::Test::FakeAppearance appearance(ColorScheme::light);
        const ColorResource text{"Text"};
        // With the fake set to light, the no-argument color() gives the light value.
        QCOMPARE(text.color(), text.color(ColorScheme::light));
        appearance.set(ColorScheme::dark, Qt::red);
        QCOMPARE(text.color(), text.color(ColorScheme::dark));
        // Without this check, the two comparisons above could pass even if color() ignored the
        // appearance, because equal light and dark values would match either way.
        QVERIFY(text.color(ColorScheme::dark) != text.color(ColorScheme::light));
    }

    void namesMatchExactly()
    {
        // Lookups are exact: case must match, a path with ".." is not resolved, and the licence
        // file beside the images is not an image resource.
        QVERIFY(ColorResource{"AppRed"}.exists());
        QVERIFY(!ColorResource{"appRed"}.exists());
        QVERIFY(!ColorResource{"appRed"}.color(ColorScheme::light).isValid());
        QVERIFY(!ImageResource{"Dragger"}.exists());
        QVERIFY(!ImageResource{"../Colors"}.exists());
        QVERIFY(!ImageResource{"NotoColorEmoji-LICENSE"}.exists());
        // Image URLs point into the Qt resource tree under the module's qrc path.
        QVERIFY(ImageResource{"dragger"}.url().toString().startsWith("qrc:/qt/qml/Brannox/"));
    }

    void everyNamedImageLoads()
    {
        QCOMPARE(imageNames.size(), 31);
        QCOMPARE(asSet(ImageResource::allNames()), asSet(imageNames));
        for (const QString& name : imageNames) {
            // Every image, whatever its natural size, renders at exactly the 48 by 48 asked for.
            const QImage image = ImageResource{name}.image(QSize(48, 48));
            QVERIFY2(!image.isNull(), qPrintable(name));
            QCOMPARE(image.size(), QSize(48, 48));
        }
    }

    void catPicturesInOrder()
    {
        QStringList names;
        for (const ImageResource& cat : ImageResource::cats()) {
            names << cat.name;
            const QImage picture = cat.image();
            // Landscape, portrait or square, 256 on the short side.
            QCOMPARE(std::min(picture.width(), picture.height()), 256);
            // Together with the short-side check, this allows at most a 3:2 ratio, 256 by 384
            // either way round.
            QVERIFY(std::max(picture.width(), picture.height()) <= 384);
            // A glyph drawn on a plain background: the centre differs from the corner.
            QVERIFY(picture.pixel(picture.width() / 2, picture.height() / 2) !=
                    picture.pixel(2, 2));
        }
        // cats() yields "1" to "16" in numeric order, not in string order.
        QCOMPARE(names, imageNames.mid(0, 16));
    }

    void fontLicenceShipsWithThePictures()
    {
        QFile notice(":/qt/qml/Brannox/Resources/Images/NotoColorEmoji-LICENSE.txt");
        QVERIFY(notice.open(QIODevice::ReadOnly));
        QVERIFY(notice.readAll().contains("SIL OPEN FONT LICENSE"));
    }

    void qmlSingleton()
    {
        Tirvelle::Test::FakeAppearance appearance(ColorScheme::light);
        QQmlEngine engine;
        engine.addImportPath("qrc:/qt/qml");
        QQmlComponent component(&engine);
        // The inline component imports the Brannox module from the qrc import path. The file URL
        // only names the probe document and need not exist.
        component.setData("import QtQuick\nimport Brannox\n"
                          "Item { property color text: Resources.color('Text', Resources.dark);"
                          " property url dragger: Resources.image('dragger') }",
                          QUrl("file:///probe/Probe.qml"));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The unique_ptr owns the created item and deletes it when the test ends.
        std::unique_ptr<QObject> item(component.create());
        // The binding tracks the fake appearance: light here, then dark after set() below, without
        // re-creating the item.
        QCOMPARE(item->property("text").value<QColor>(),
                 ColorResource{"Text"}.color(ColorScheme::light));
        QCOMPARE(item->property("dragger").toUrl(), ImageResource{"dragger"}.url());
        appearance.set(ColorScheme::dark, Qt::red);
        QCOMPARE(item->property("text").value<QColor>(),
                 ColorResource{"Text"}.color(ColorScheme::dark));
    }
};

TIRVELLE_TEST_MAIN(ResourcesTest)
#include "tst_Resources.moc"
