/*
 * Builds the style components from inline QML in a QmlScene and checks them two ways: by reading
 * properties such as labelColor, knobColor and scale, and by grabbing the window and testing
 * pixels at points worked out from the items' positions. Mouse presses, moves and clicks go
 * through QTest to the scene's window, and palettes set on the root item stand for the light or
 * dark appearance. One test points the process's standard output at a temporary file to catch what
 * a failing button action prints.
 */
#include "Brannox/Controls/ViewExtensions.h"
#include "Brannox/Resources/ColorResource.h"
#include "tests/Support/QmlScene.h"
#include "tests/Support/TestMain.h"

#include <QQmlProperty>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

using Tirvelle::Test::QmlScene;

// The button and toggle styles: label colours that stay readable, the press and hover scales,
// the disabled veil, the switch's knob, and the hover button's failing action.
class ControlStylesTest : public QObject
{
    Q_OBJECT

    static QColor colorOf(const QQuickItem* item, const char* property)
    {
        // Reads a colour property by name; a missing property gives an invalid QColor, which fails
        // any comparison with a real colour.
        return item->property(property).value<QColor>();
    }

private Q_SLOTS:
    void roundedButtonLabel_data()
    {
        QTest::addColumn<QByteArray>("fill");
        QTest::addColumn<QColor>("label");
        // A translucent grey fill takes a white label; white and the near-white #F4F4F4 take a
        // black one.
        QTest::newRow("gray at 0.8: white label")
            << QByteArray("Qt.rgba(0.56,0.56,0.58,0.8)") << QColor(Qt::white);
        QTest::newRow("white fill: black label") << QByteArray("'white'") << QColor(Qt::black);
        QTest::newRow("near white: black label") << QByteArray("'#F4F4F4'") << QColor(Qt::black);
    }

    void roundedButtonLabel()
    {
        QFETCH(QByteArray, fill);
        QFETCH(QColor, label);
        QmlScene scene("RoundedButtonStyle { width: 60; height: 60; stroked: true; text: 'Lap';"
                       " backgroundColor: " +
                       fill + " }");
        QVERIFY(scene.isReady());
        QCOMPARE(colorOf(scene.root(), "labelColor"), label);
    }

    // Drawn in the software scene graph: the ring reaches the frame's edge, the disc stops 2
    // points inside it; without a ring the disc reaches the edge. Pressed, it shrinks to 0.9.
    void roundedButtonShapesAndPress()
    {
        // Two 80 by 80 buttons on black with their tops at y 10: the stroked one centred at (50,
        // 50), the plain one at (150, 50).
        QmlScene scene("Rectangle { width: 200; height: 100; color: 'black'\n"
                       " RoundedButtonStyle { objectName: 'ring'; x: 10; y: 10; width: 80;"
                       "  height: 80; stroked: true; backgroundColor: 'white' }\n"
                       " RoundedButtonStyle { objectName: 'disc'; x: 110; y: 10; width: 80;"
                       "  height: 80; backgroundColor: 'white' } }");
        QVERIFY(scene.isReady());
        const QImage picture = scene.window().grabWindow();
        // At the top of each circle: the ring's line at y 11, the gap at y 12, the disc from 12.
        QVERIFY(qGray(picture.pixel(50, 11)) > 60);
        // The gap at y 12 is darker than the disc at y 13, so the disc is inset from the ring.
        QVERIFY(qGray(picture.pixel(50, 12)) < qGray(picture.pixel(50, 13)));
        // Without a ring the white disc already covers y 11.
        QVERIFY(qGray(picture.pixel(150, 11)) > 200);
        QVERIFY(qGray(picture.pixel(50, 50)) > 200);

        QQuickItem* ring = scene.find(QStringLiteral("ring"));
        // (50, 50) is the ring button's centre; the scale is checked at once, with no waiting.
        QTest::mousePress(&scene.window(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(ring->scale(), 0.9);
        QTest::mouseRelease(&scene.window(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(ring->scale(), 1.0);
    }

    // The veil follows the button's state after it is made, both ways.
    void disabledRoundedButtonIsVeiled_data()
    {
        QTest::addColumn<bool>("enabledFirst");
        QTest::addColumn<bool>("enabledThen");
        QTest::newRow("disabled from the start") << false << false;
        QTest::newRow("disabled later") << true << false;
        QTest::newRow("enabled later") << false << true;
    }
    void disabledRoundedButtonIsVeiled()
    {
        QFETCH(bool, enabledFirst);
        QFETCH(bool, enabledThen);
        // The root's windowText is set to black; the veiled case below expects the white disc
        // under black at half strength.
        QmlScene scene("Rectangle { width: 100; height: 100; color: 'black'\n"
                       " palette.windowText: 'black'\n"
                       " RoundedButtonStyle { objectName: 'button'; x: 10; y: 10; width: 80;"
                       "  height: 80; backgroundColor: 'white'; enabled: " +
                       QByteArray(enabledFirst ? "true" : "false") + " } }");
        QVERIFY(scene.isReady());
        // The enabled state changes after the scene is made, so the veil has to follow the change
        // and not just the starting value.
        scene.find(QStringLiteral("button"))->setEnabled(enabledThen);
        // (50, 30) lies inside the white disc, 20 points below its top.
        const int centre = qGray(scene.window().grabWindow().pixel(50, 30));
        if (enabledThen) {
            // Enabled, the disc shows as unveiled white, above 200.
            QVERIFY2(centre > 200, qPrintable(QString::number(centre)));
        } else {
            // White under black at 0.5.
            QVERIFY2(centre > 100 && centre < 155, qPrintable(QString::number(centre)));
        }
    }

    void hoverStyleScales()
    {
        QmlScene scene("HoverButtonStyle { x: 50; y: 50; text: 'Hover' }");
        QVERIFY(scene.isReady());
        QQuickItem* button = scene.root();
        // The label's scale, not the button's, carries the hover and press effects.
        QQuickItem* label = button->property("contentItem").value<QQuickItem*>();
        const QPoint centre = QmlScene::centreOf(button);
        QCOMPARE(label->scale(), 1.0);
        QTest::mouseMove(&scene.window(), centre);
        // Hover is waited for with QTRY, while the press and release scales below are checked at
        // once.
        QTRY_COMPARE(label->scale(), 1.1);
        QTest::mousePress(&scene.window(), Qt::LeftButton, {}, centre);
        QCOMPARE(label->scale(), 0.95);
        QTest::mouseRelease(&scene.window(), Qt::LeftButton, {}, centre);
        QCOMPARE(label->scale(), 1.1);
    }

    // An action that throws is written to standard output; the button keeps working.
    void hoverButtonPrintsAFailingAction()
    {
        QmlScene scene("HoverButton { x: 10; y: 10; text: 'Share'; property int runs: 0\n"
                       " handler: function() { runs += 1; throw new Error('no sharing here') } }");
        QVERIFY(scene.isReady());
        QTemporaryFile capture;
        QVERIFY(capture.open());
        // Flushed first so output buffered before the redirect does not land in the capture.
        std::fflush(stdout);
        // Keeps a copy of the real standard output, then points descriptor 1 at the temporary
        // file.
        const int saved = dup(STDOUT_FILENO);
        dup2(capture.handle(), STDOUT_FILENO);
        const QPoint centre = QmlScene::centreOf(scene.root());
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, centre);
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, centre);
        // Flushed again so the button's lines reach the file before standard output is restored.
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        capture.seek(0);
        // Two clicks give two identical lines, one per thrown error.
        QCOMPARE(capture.readAll(), QByteArray("Error: no sharing here\nError: no sharing here\n"));
        // runs reaching 2 shows the second click still called the handler after the first one
        // threw.
        QCOMPARE(scene.property("runs").toInt(), 2);
    }

    void toggleKnob_data()
    {
        QTest::addColumn<QByteArray>("onColor");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QColor>("knob");
        QTest::addColumn<QColor>("track");
        // The grey used for the knob on a white track and for the track when off.
        const QColor gray(0x8E, 0x8E, 0x93);
        // On a white track the knob turns grey so it stays visible; the green track keeps a white
        // knob.
        QTest::newRow("white, on: gray knob")
            << QByteArray("white") << true << gray << QColor(Qt::white);
        QTest::newRow("white, off: white knob on gray")
            << QByteArray("white") << false << QColor(Qt::white) << gray;
        QTest::newRow("green, on: white knob")
            << QByteArray("#34C759") << true << QColor(Qt::white) << QColor(0x34, 0xC7, 0x59);
    }

    void toggleKnob()
    {
        QFETCH(QByteArray, onColor);
        QFETCH(bool, checked);
        QFETCH(QColor, knob);
        QFETCH(QColor, track);
        // The toggle is 40 by 24 at (30, 18), so its centre is (50, 30).
        QmlScene scene("Rectangle { width: 100; height: 60; color: 'black'\n"
                       " SystemToggleStyle { objectName: 'toggle'; x: 30; y: 18; onColor: '" +
                       onColor + "'; checked: " + (checked ? "true" : "false") + " } }");
        QVERIFY(scene.isReady());
        QQuickItem* toggle = scene.find(QStringLiteral("toggle"));
        QCOMPARE(colorOf(toggle, "knobColor"), knob);
        const QImage picture = scene.window().grabWindow();
        // The knob's centre 8 points right or left of the track's centre (50, 30).
        const int knobX = checked ? 58 : 42;
        QCOMPARE(QColor(picture.pixel(knobX, 30)), knob);
        // The track is sampled on the side away from the knob: x 35 when on, 65 when off.
        QCOMPARE(QColor(picture.pixel(checked ? 35 : 65, 30)), track);
    }

    void toggleClickFlips()
    {
        QmlScene scene("SystemToggleStyle { x: 10; y: 10 }");
        QVERIFY(scene.isReady());
        QVERIFY(!scene.property("checked").toBool());
        // The default size is 40 by 24.
        QCOMPARE(scene.root()->size(), QSizeF(40, 24));
        // (30, 22) is the centre of a 40 by 24 toggle placed at (10, 10).
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, QPoint(30, 22));
        QVERIFY(scene.property("checked").toBool());
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, QPoint(30, 22));
        QVERIFY(!scene.property("checked").toBool());
    }

    // "TextReversed" on the tint unless the tint is too close to it; then "Text". Both follow
    // the appearance of the button's palette.
    // The background follows the view's appearance as soon as its palette changes, without the
    // view being made again.
    void autoDarkModeFollowsTheAppearance()
    {
        // The root's palette.window #ECECEC stands for the light appearance.
        QmlScene scene("Item { width: 50; height: 50; palette.window: '#ECECEC'\n"
                       " AutoDarkMode { objectName: 'background' } }");
        QVERIFY(scene.isReady());
        QQuickItem* background = scene.find(QStringLiteral("background"));
        const Brannox::ColorResource light{QStringLiteral("LightBackground")};
        const Brannox::ColorResource dark{QStringLiteral("DarkBackground")};
        QCOMPARE(colorOf(background, "color"), light.color(Brannox::ColorScheme::light));
        // The drawn pixel, not only the property, shows the light background.
        QCOMPARE(QColor(scene.window().grabWindow().pixel(25, 25)),
                 light.color(Brannox::ColorScheme::light));
        // Writing the grouped palette.window through QQmlProperty turns the scene's window colour
        // dark in place.
        QQmlProperty(scene.root(), QStringLiteral("palette.window"))
            .write(QColor(0x32, 0x32, 0x32));
        // The background now takes the dark resource's dark colour, with no new scene made.
        QCOMPARE(colorOf(background, "color"), dark.color(Brannox::ColorScheme::dark));
        // The background fills the 50 by 50 root.
        QCOMPARE(background->size(), QSizeF(50, 50));
    }

    void coloredBorderedButtonLabel_data()
    {
        QTest::addColumn<QByteArray>("window");
        QTest::addColumn<QByteArray>("tint");
        QTest::addColumn<QString>("label");
        QTest::newRow("light, accent tint")
            << QByteArray("#ECECEC") << QByteArray("#3478F6") << "TextReversed";
        // Only the white tint takes Text; the accent, grey and black tints all take TextReversed,
        // in both appearances.
        QTest::newRow("light, white tint")
            << QByteArray("#ECECEC") << QByteArray("white") << "Text";
        // The fill does not change with the appearance, nor does the label read on it.
        QTest::newRow("dark, accent tint")
            << QByteArray("#323232") << QByteArray("#4A90FF") << "TextReversed";
        QTest::newRow("dark, grey tint")
            << QByteArray("#323232") << QByteArray("gray") << "TextReversed";
        QTest::newRow("dark, black tint")
            << QByteArray("#323232") << QByteArray("black") << "TextReversed";
        QTest::newRow("dark, white tint") << QByteArray("#323232") << QByteArray("white") << "Text";
    }

    void coloredBorderedButtonLabel()
    {
        QFETCH(QByteArray, window);
        QFETCH(QByteArray, tint);
        QFETCH(QString, label);
        QmlScene scene("Item { palette.window: '" + window +
                       "'\n ColoredBorderedButton { objectName: 'button'; text: 'Enable';"
                       " tintColor: '" +
                       tint + "' } }");
        QVERIFY(scene.isReady());
        QQuickItem* button = scene.find(QStringLiteral("button"));
        // The expected colour is resolved in the light scheme in every row, dark windows included.
        const QColor expected = Brannox::ColorResource{label}.color(Brannox::ColorScheme::light);
        QCOMPARE(colorOf(button, "labelColor"), expected);
        // The text set on the button is kept as given.
        QCOMPARE(button->property("text").toString(), QStringLiteral("Enable"));
    }
};

TIRVELLE_TEST_MAIN(ControlStylesTest)
#include "tst_ControlStyles.moc"
