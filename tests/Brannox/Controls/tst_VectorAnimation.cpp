/*
 * Tests VectorAnimation, which reads animation documents from JSON and paints them with QPainter,
 * by comparing its frames pixel by pixel on a grey image. There are three references: still SVG
 * pictures stored beside the weather animations, the Qt Lottie player's LottieAnimation drawn in a
 * QQuickWindow, and SVG written on the spot by the icon script run through Python. keyForms
 * measures where one bar lands to check each form of keyframe. badDocuments checks that malformed
 * text is refused with an error, and that readable but odd documents leave every pixel at the
 * background at any frame. documentOf, rendered, pictureOf and differenceOf are shared by all of
 * these comparisons.
 */
#include "Brannox/Controls/VectorAnimation.h"
#include "Brannox/Weather/WeatherIcon.h"
#include "tests/Support/Python.h"
#include "tests/Support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdlib>
#include <memory>

using Brannox::VectorAnimation;

namespace {

// Resource folder of the weather animations; firstFrameIsTheStill finds their stills in its
// stills/ subfolder.
const QString animations = QStringLiteral(":/qt/qml/Brannox/Weather/Animations/");
// An opaque background that badDocuments also compares every pixel against exactly.
const QColor background(0x60, 0x70, 0x80);

// Two overlapping discs and a stroked square under one translucent fill and stroke: drawn as
// one path or shape by shape, the overlap differs.
const QByteArray overlapping =
    R"({"fr":30,"ip":0,"op":60,"w":100,"h":100,"layers":[{"ty":4,"ip":0,"op":60,"st":0,"ks":{)"
    R"("o":{"a":0,"k":100},"r":{"a":0,"k":0},"p":{"a":0,"k":[0,0,0]},"a":{"a":0,"k":[0,0,0]},)"
    R"("s":{"a":0,"k":[100,100,100]}},"shapes":[{"ty":"gr","it":[)"
    R"({"ty":"el","p":{"a":0,"k":[40,40]},"s":{"a":0,"k":[50,50]}},)"
    R"({"ty":"el","p":{"a":0,"k":[60,60]},"s":{"a":0,"k":[50,50]}},)"
    R"({"ty":"fl","c":{"a":0,"k":[1,1,0,0.5]},"o":{"a":0,"k":100},"r":1},)"
    R"({"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},)"
    R"("r":{"a":0,"k":0},"o":{"a":0,"k":100}}]},{"ty":"gr","it":[)"
    R"({"ty":"rc","p":{"a":0,"k":[50,50]},"s":{"a":0,"k":[70,70]},"r":{"a":0,"k":6}},)"
    R"({"ty":"rc","p":{"a":0,"k":[50,50]},"s":{"a":0,"k":[40,90]},"r":{"a":0,"k":2}},)"
    R"({"ty":"st","c":{"a":0,"k":[0,0,0,0.4]},"o":{"a":0,"k":100},"w":{"a":0,"k":8},"lc":1,"lj":1},)"
    R"({"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},)"
    R"("r":{"a":0,"k":0},"o":{"a":0,"k":100}}]}]}]})";

// Picks the JSON for a row: the inline overlapping document, the shadowed form built by
// WeatherIcon::shadowed, or a resource file. That file comes from the Time folder for bell and
// alarm and from the weather folder otherwise. A file that cannot be opened yields an empty array,
// which fromJson refuses with an error, so the row fails at its QVERIFY2.
QByteArray documentOf(const QString& name, bool shadowed)
{
    if (name == QLatin1String("overlapping"))
        return overlapping;
    // The shadowed form is always built from the name, so no shadowed file is read from resources.
    if (shadowed)
        return Brannox::WeatherIcon::shadowed(name);
    const bool timeAnimation = name == QLatin1String("bell") || name == QLatin1String("alarm");
    QFile file((timeAnimation ? QStringLiteral(":/qt/qml/Brannox/Time/Animations/") : animations) +
               name + QStringLiteral(".json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One row of a frame table, with name as a plain C string so the tables can be written as brace
// lists.
struct FrameRow
{
    const char* name;
    bool shadowed;
    int frame;
};

// The columns and rows of a table of (animation, shadowed, frame).
void addFrameRows(std::initializer_list<FrameRow> rows)
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shadowed");
    QTest::addColumn<int>("frame");
    for (const FrameRow& row : rows) {
        // Row names join the three values, e.g. {"bell", false, 50} becomes "bell 50" and
        // {"cloud.moon.fill", true, 30} becomes "cloud.moon.fill shadowed 30".
        QTest::addRow("%s%s %d", row.name, row.shadowed ? " shadowed" : "", row.frame)
            << QString::fromLatin1(row.name) << row.shadowed << row.frame;
    }
}

// On grey, so that a missing light or dark shape shows.
QImage rendered(const VectorAnimation& animation, double frame, int pixels)
{
    // RGB32 has no alpha, so translucent shapes are blended over the grey and compared as final
    // colours.
    QImage image(pixels, pixels, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the animation's own units onto the square image, e.g. 100 units on 64 pixels scale by
    // 0.64. The frame may be fractional.
    painter.scale(pixels / animation.size().width(), pixels / animation.size().height());
    animation.render(painter, frame);
    return image;
}

QImage pictureOf(QSvgRenderer& svg, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // QSvgRenderer scales the document to this rectangle, so both pictures cover the same square
    // of pixels.
    svg.render(&painter, QRectF(0, 0, pixels, pixels));
    return image;
}

struct Difference
{
    double mean = 0; // of the largest channel difference, per pixel
    int far = 0;     // pixels whose channels differ by more than a quarter
    // The text shown when a check fails, e.g. "mean 0.37, far 2".
    QString text() const { return QStringLiteral("mean %1, far %2").arg(mean, 0, 'f', 2).arg(far); }
};

// For each pixel, takes the largest of its red, green and blue differences, then sums them for the
// mean and counts those above 64. Images of different sizes count every pixel of the larger one as
// far and leave mean at 0, e.g. 64 x 64 against 100 x 100 gives far 10000, which fails any far <=
// 4 check.
Difference differenceOf(const QImage& a, const QImage& b)
{
    Difference result;
    if (a.size() != b.size()) {
        result.far = std::max(a.width() * a.height(), b.width() * b.height());
        return result;
    }
    qint64 total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            total += d;
            // 64 is a quarter of a channel's 0 to 255 range; a pixel exactly 64 apart is not
            // counted.
            result.far += d > 64 ? 1 : 0;
        }
    }
    // E.g. on 100 x 100 pixels, a total of 5000 gives a mean of 0.5, under the limit of 1 used by
    // the tests.
    result.mean = double(total) / (a.width() * a.height());
    return result;
}

} // namespace

class VectorAnimationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first frames against the still pictures the drawing script wrote from the same
    // shapes, drawn by the SVG renderer: edges are smoothed alike, so a shape out of place, in
    // the wrong colour or in the wrong order shows as a far pixel.
    void firstFrameIsTheStill_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shadowed");
        QTest::addColumn<int>("pixels");
        // Rows come from whatever JSON files lie in the weather folder, so a new animation is
        // covered without editing this table. chopped(5) drops ".json", and each name gets plain
        // and shadowed rows at 64 and 128 pixels.
        const QStringList files =
            QDir(animations).entryList({QStringLiteral("*.json")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString& file : files) {
            const QString name = file.chopped(5);
            for (const int pixels : {64, 128}) {
                QTest::addRow("%s %d", qPrintable(name), pixels) << name << false << pixels;
                QTest::addRow("%s shadowed %d", qPrintable(name), pixels) << name << true << pixels;
            }
        }
    }

    void firstFrameIsTheStill()
    {
        QFETCH(QString, name);
        QFETCH(bool, shadowed);
        QFETCH(int, pixels);
        QString error;
        const auto animation = VectorAnimation::fromJson(documentOf(name, shadowed), &error);
        QVERIFY2(animation, qPrintable(error));
        // Every weather animation must have 100 x 100 units, 30 frames a second and frames 0 to
        // 60.
        QCOMPARE(animation->size(), QSizeF(100, 100));
        QCOMPARE(animation->frameRate(), 30.0);
        QCOMPARE(animation->startFrame(), 0.0);
        QCOMPARE(animation->endFrame(), 60.0);

        // The still is stills/<name>.svg, or stills/<name>.shadowed.svg for the shadowed form.
        QSvgRenderer svg(animations + QStringLiteral("stills/") + name +
                         (shadowed ? QStringLiteral(".shadowed.svg") : QStringLiteral(".svg")));
        QVERIFY(svg.isValid());
        const Difference difference =
            differenceOf(rendered(*animation, 0, pixels), pictureOf(svg, pixels));
        // A mean under 1 of 255 and at most 4 far pixels leave room only for edge smoothing to
        // differ.
        QVERIFY2(difference.mean < 1 && difference.far <= 4, qPrintable(difference.text()));
    }

    // Frames against the player the icons used so far, drawn offscreen by the software scene
    // graph at the animation's own 100 units. That player ends each key one frame early and
    // moves positions along the whole path of their keys, so the frames compared are those
    // where every moving value sits on a key or half way along a path that returns.
    void framesMatchThePlayer_data()
    {
        addFrameRows({
            {"moon.stars.fill", false, 30}, // stars faded, moon rocked
            {"cloud.bolt.fill", false, 30}, //
            {"cloud.moon.fill", true, 30},  // translucent outlines
            {"cloud.fog.fill", true, 30},   // lines and cloud drifted
            {"wind", false, 30},            // curved paths
            {"smoke.fill", false, 30},      //
            {"bell", false, 0},             //
            {"bell", false, 50},            // after the last key
            {"alarm", false, 27},           // both layers on a key
            {"alarm", false, 35},           //
            {"overlapping", false, 0},      // one paint over several shapes
        });
    }

    void framesMatchThePlayer()
    {
        QFETCH(QString, name);
        QFETCH(bool, shadowed);
        QFETCH(int, frame);
        const QByteArray json = documentOf(name, shadowed);
        QString error;
        const auto animation = VectorAnimation::fromJson(json, &error);
        QVERIFY2(animation, qPrintable(error));
        // Drawn at 100 pixels, one per unit, to match the 100 x 100 window of the player below.
        const QImage ours = rendered(*animation, frame, 100);

        QQmlComponent component(&m_engine);
        // A fresh player item is made for each row with autoPlay off, so it shows only the frame
        // chosen by gotoAndStop.
        component.setData(
            "import QtQuick\nimport Qt.labs.lottieqt\nLottieAnimation { autoPlay: false }",
            QUrl(QStringLiteral("file:///scene/Player.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QQuickItem> player(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY(player);
        QQuickWindow window;
        window.setColor(background);
        window.resize(100, 100);
        player->setParentItem(window.contentItem());
        // The player gets the same bytes as VectorAnimation, as a base64 data URL, so inline and
        // shadowed documents with no file can be played too.
        player->setProperty("source", QUrl(QStringLiteral("data:application/json;base64,") +
                                           QString::fromLatin1(json.toBase64())));
        window.show();
        // The window must be exposed before grabWindow returns anything drawn.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(player->property("status").toInt(), 2); // Ready
        // gotoAndStop is called by name through the meta-object because the item is held only as a
        // QQuickItem.
        QMetaObject::invokeMethod(player.get(), "gotoAndStop", Q_ARG(int, frame));

        // The player draws the frame on a later turn, sooner or later with the machine's load.
        Difference last;
        // Grabs the window again and again, for up to 5 seconds, until it matches. last keeps the
        // final difference for the failure message, and each grab is converted to RGB32 like ours.
        const bool matched = QTest::qWaitFor(
            [&] {
                last =
                    differenceOf(window.grabWindow().convertToFormat(QImage::Format_RGB32), ours);
                return last.mean < 1 && last.far <= 4;
            },
            5000);
        QVERIFY2(matched, qPrintable(last.text()));
        // This destroys the player while its window still exists; at scope exit the window,
        // declared later, would be destroyed first.
        player.reset();
    }

    // Frames between keys against the drawing script's own reading of its keys, as SVG.
    void framesMatchTheScript_data()
    {
        addFrameRows({
            {"sun.max.fill", false, 17},         // rays turning
            {"moon.stars.fill", false, 20},      // stars fading, moon rocking
            {"cloud.rain.fill", false, 10},      // drops falling and fading
            {"cloud.rain.fill", false, 45},      //
            {"cloud.drizzle.fill", false, 19},   // a drop at the bottom, before its jump
            {"cloud.drizzle.fill", false, 20},   // and after
            {"cloud.bolt.fill", false, 11},      // the flash coming back
            {"cloud.bolt.rain.fill", true, 11},  // translucent outlines over translucent drops
            {"cloud.sleet.fill", true, 25},      //
            {"thermometer.sun.fill", false, 40}, // the level scaled about its foot
            {"wind", false, 40},                 // curved paths drifting
            {"hurricane", false, 37},            // curves turning about the centre
            {"snowflake", true, 59},             // the last frame
            {"cloud.moon.rain.fill", true, 33},  //
            {"wind.snow", false, 52},            //
        });
    }

    void framesMatchTheScript()
    {
        QFETCH(QString, name);
        QFETCH(bool, shadowed);
        QFETCH(int, frame);
        QString error;
        const auto animation = VectorAnimation::fromJson(documentOf(name, shadowed), &error);
        QVERIFY2(animation, qPrintable(error));

        // Runs the icon script with four arguments: its path under TIRVELLE_SOURCE_DIR, the icon
        // name, 1 or 0 for shadowed, and the frame. The Python snippet looks up the icon's layers
        // in ICONS and writes still_picture's SVG to stdout, whose text is then read as SVG.
        const QString svg = Tirvelle::Test::runPython(
            QStringLiteral("import runpy, sys\n"
                           "icons = runpy.run_path(sys.argv[1])\n"
                           "layers = icons['ICONS'][sys.argv[2]]()\n"
                           "sys.stdout.write(icons['still_picture'](layers, sys.argv[3] == '1', "
                           "int(sys.argv[4])))\n"),
            {qEnvironmentVariable("TIRVELLE_SOURCE_DIR") +
                 QStringLiteral("/scripts/make-weather-icons"),
             name, shadowed ? QStringLiteral("1") : QStringLiteral("0"), QString::number(frame)});
        QSvgRenderer renderer(svg.toUtf8());
        QVERIFY2(renderer.isValid(), qPrintable(svg));
        const Difference difference =
            differenceOf(rendered(*animation, frame, 100), pictureOf(renderer, 100));
        QVERIFY2(difference.mean < 1 && difference.far <= 4, qPrintable(difference.text()));
    }

    // The forms of keys our files do not use, on a 10-unit bar whose left edge is the layer's
    // x: where it is drawn at a frame, measured from its smoothed edges.
    void keyForms_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<double>("frame");
        QTest::addColumn<double>("x");

        // Old form: a key carries both its start s and its end e, and the last key has only a
        // time. x runs from 0 to 60 over frames 20 to 80, so frame 35 is a quarter in at 15 and
        // frame 50.5 gives 30.5. Before frame 20 it holds 0, and after frame 80 it holds 60.
        const QByteArray old = R"({"t":20,"s":[0,0],"e":[60,0]},{"t":80})";
        QTest::newRow("old, before the first key") << old << 0.0 << 0.0;
        QTest::newRow("old, on the first key") << old << 20.0 << 0.0;
        QTest::newRow("old, between") << old << 35.0 << 15.0;
        QTest::newRow("old, between frames") << old << 50.5 << 30.5;
        QTest::newRow("old, on the last key") << old << 80.0 << 60.0;
        QTest::newRow("old, after the last key") << old << 99.0 << 60.0;

        // Newer form: each key has only its own value, and a piece runs to the next key's value. 0
        // to 80 over frames 0 to 40 gives 20 at frame 10, and 80 to 40 over frames 40 to 80 gives
        // 60 at frame 60. The value 40 holds after the last key.
        const QByteArray newer = R"({"t":0,"s":[0,0]},{"t":40,"s":[80,0]},{"t":80,"s":[40,0]})";
        QTest::newRow("new, first piece") << newer << 10.0 << 20.0;
        QTest::newRow("new, second piece") << newer << 60.0 << 60.0;
        QTest::newRow("new, after the last key") << newer << 90.0 << 40.0;

        // h of 1 holds the value until the next key: it is still 10 at frame 49 and jumps to 70
        // exactly at frame 50 with no blend.
        const QByteArray hold = R"({"t":0,"s":[10,0],"h":1},{"t":50,"s":[70,0]})";
        QTest::newRow("hold, before its end") << hold << 49.0 << 10.0;
        QTest::newRow("hold, at the next key") << hold << 50.0 << 70.0;

        // Eased from 0 to 80 with handles (0.5, 0) and (0.5, 1): the curve's y at x = 0.25 is
        // 0.10589 (python3: bisection of the cubic's x, then its y).
        const QByteArray eased = R"({"t":0,"s":[0,0],"e":[80,0],"o":{"x":[0.5],"y":[0]},)"
                                 R"("i":{"x":[0.5],"y":[1]}},{"t":40})";
        // Frame 10 is a quarter of the 40-frame piece, and 0.10589 of the way from 0 to 80 is
        // 8.471. At half way, the handles' symmetry gives exactly 40.
        QTest::newRow("eased, a quarter in") << eased << 10.0 << 8.471;
        QTest::newRow("eased, half way") << eased << 20.0 << 40.0;
        // The same easing written with plain numbers instead of one-element lists must give the
        // same x.
        QTest::newRow("eased, scalar handles")
            << QByteArray(
                   R"({"t":0,"s":[0,0],"e":[80,0],"o":{"x":0.5,"y":0},"i":{"x":0.5,"y":1}},{"t":40})")
            << 10.0 << 8.471;
        // Keys listed in reverse are taken in time order, 0 to 40 over frames 0 to 40, giving 20
        // at frame 20.
        QTest::newRow("keys out of order")
            << QByteArray(R"({"t":40,"s":[40,0]},{"t":0,"s":[0,0]})") << 20.0 << 20.0;
        // A single key holds its value at every frame, even before its own time.
        QTest::newRow("one key") << QByteArray(R"({"t":30,"s":[25,0]})") << 0.0 << 25.0;
    }

    void keyForms()
    {
        QFETCH(QByteArray, keys);
        QFETCH(double, frame);
        QFETCH(double, x);
        // The layer's position is the keyed value. Its one shape is a white rectangle 10 units
        // wide and 100 tall centred at x 5, so its left edge sits at the position's x.
        const QByteArray json =
            R"({"fr":30,"ip":0,"op":100,"w":100,"h":100,"layers":[{"ty":4,"ip":0,"op":100,"ks":{"p":{"a":1,"k":[)" +
            keys +
            R"(]}},"shapes":[{"ty":"gr","it":[{"ty":"rc","p":{"a":0,"k":[5,50]},"s":{"a":0,"k":[10,100]},)"
            R"("r":{"a":0,"k":0}},{"ty":"fl","c":{"a":0,"k":[1,1,1,1]}},{"ty":"tr"}]}]}]})";
        QString error;
        const auto animation = VectorAnimation::fromJson(json, &error);
        QVERIFY2(animation, qPrintable(error));
        QImage image(100, 1, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The single pixel row, moved up by 50 units, samples the middle of the bar's height at
        // one pixel per unit.
        painter.translate(0, -50);
        animation->render(painter, frame);
        painter.end();
        // Red is each pixel's coverage by the white bar on black. The coverage-weighted mean of
        // pixel centres is the bar's centre, and subtracting 5 gives its left edge. E.g. full
        // coverage of columns 15 to 24 puts the centre at 20, so x is 15.
        double covered = 0, weighted = 0;
        for (int column = 0; column < image.width(); ++column) {
            const double coverage = qRed(image.pixel(column, 0)) / 255.0;
            covered += coverage;
            weighted += coverage * (column + 0.5);
        }
        // About 10 pixels of total coverage shows the whole bar was drawn unscaled; its left edge
        // must then land within 0.05 of the expected x.
        QVERIFY(covered > 9.9 && covered < 10.1);
        QVERIFY2(std::abs(weighted / covered - 5 - x) < 0.05,
                 qPrintable(QString::number(weighted / covered - 5)));
    }

    // Text that is no animation is refused with a reason; an animation with parts this
    // player does not read, or with values of the wrong kinds, draws what it can and no more.
    void badDocuments_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("refused");

        const QByteArray head = R"({"fr":30,"ip":0,"op":60,"w":100,"h":100,"layers":)";
        const auto withShapes = [&](const QByteArray& shapes) {
            return head + R"([{"ty":4,"ip":0,"op":60,"ks":{},"shapes":)" + shapes + "}]}";
        };
        // Rows marked true must return no animation and a non-empty error. They cover text that is
        // not JSON or not an object, missing or non-list layers, and a frame rate that is zero,
        // text or too large. They also cover a missing or negative size, an empty frame range and
        // lists too long.
        QTest::newRow("not JSON") << QByteArray("{\"fr\":30,") << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("a list") << QByteArray("[1,2]") << true;
        QTest::newRow("no layers")
            << QByteArray(R"({"fr":30,"ip":0,"op":60,"w":100,"h":100})") << true;
        QTest::newRow("layers not a list") << QByteArray(head + R"({}})") << true;
        QTest::newRow("frame rate 0")
            << QByteArray(R"({"fr":0,"ip":0,"op":60,"w":100,"h":100,"layers":[]})") << true;
        QTest::newRow("frame rate text")
            << QByteArray(R"({"fr":"30","ip":0,"op":60,"w":100,"h":100,"layers":[]})") << true;
        QTest::newRow("no width") << QByteArray(R"({"fr":30,"ip":0,"op":60,"h":100,"layers":[]})")
                                  << true;
        QTest::newRow("negative height")
            << QByteArray(R"({"fr":30,"ip":0,"op":60,"w":100,"h":-1,"layers":[]})") << true;
        // ip equal to op leaves no frames to play.
        QTest::newRow("no frames")
            << QByteArray(R"({"fr":30,"ip":10,"op":10,"w":100,"h":100,"layers":[]})") << true;
        QTest::newRow("huge numbers")
            << QByteArray(R"({"fr":1e999,"ip":0,"op":60,"w":100,"h":100,"layers":[]})") << true;

        // A path of 300001 vertices, [0,0] followed by [1,1] repeated; the row is refused for its
        // length.
        QByteArray vertices = "[0,0]";
        for (int k = 0; k < 300000; ++k)
            vertices += ",[1,1]";
        QTest::newRow("huge vertex list")
            << withShapes(R"([{"ty":"gr","it":[{"ty":"sh","ks":{"a":0,"k":{"c":true,"v":[)" +
                          vertices +
                          R"(]}}},{"ty":"fl","c":{"a":0,"k":[1,0,0,1]},"o":{"a":0,"k":100}}]}])")
            << true;
        // 300000 opacity keys, the first with s and e and the rest holding only a time.
        QByteArray keys = R"({"t":0,"s":[0],"e":[1]})";
        for (int k = 1; k < 300000; ++k)
            keys += R"(,{"t":)" + QByteArray::number(k) + "}";
        QTest::newRow("huge keyframe list")
            << QByteArray(head + R"([{"ty":4,"ks":{"o":{"a":1,"k":[)" + keys + "]}}}]}") << true;

        // Rows marked false must load and then draw nothing at any frame. They include no layers,
        // unknown layer and shape types, paint with no shape, wrongly typed values, keys without
        // values, a zero-opacity stroke of negative width, and deeply nested groups.
        QTest::newRow("no layers at all") << QByteArray(head + "[]}") << false;
        QTest::newRow("unknown layer")
            << QByteArray(head + R"([{"ty":1,"sw":100,"sh":100}]})") << false;
        QTest::newRow("layer not an object") << QByteArray(head + R"([3,"x",null,[]]})") << false;
        QTest::newRow("unknown shapes")
            << withShapes(R"([{"ty":"gr","it":[{"ty":"sr","p":{"a":0,"k":[50,50]}},)"
                          R"({"ty":"gf","o":{"a":0,"k":100}},{"ty":"tr"}]}])")
            << false;
        QTest::newRow("paint without shapes")
            << withShapes(
                   R"([{"ty":"gr","it":[{"ty":"fl","c":{"a":0,"k":[1,0,0,1]},"o":{"a":0,"k":100}}]}])")
            << false;
        // The trailing "tr" is a bare string where a transform object would stand.
        QTest::newRow("values of the wrong kinds")
            << withShapes(R"([{"ty":"gr","it":[{"ty":"el","p":"centre","s":{"a":0,"k":{"x":1}}},)"
                          R"({"ty":"rc","p":{"a":1,"k":"x"},"s":{"a":1,"k":[{"t":"0"}]}},)"
                          R"({"ty":"sh","ks":{"a":0,"k":{"c":"yes","v":7,"i":[],"o":null}}},)"
                          R"({"ty":"fl","c":{"a":0,"k":[1,0,0,1]},"o":{"a":0,"k":100}},"tr"]}])")
            << false;
        QTest::newRow("keys without values")
            << withShapes(
                   R"([{"ty":"gr","it":[{"ty":"el","p":{"a":1,"k":[{"t":0},{"t":5},{}]},)"
                   R"("s":{"a":1,"k":[]}},{"ty":"fl","c":{"a":1,"k":[{"t":3,"s":[1,0,0,1]}]}}]}])")
            << false;
        QTest::newRow("paths of different lengths")
            << withShapes(
                   R"([{"ty":"gr","it":[{"ty":"sh","ks":{"a":1,"k":[{"t":0,"s":[{"c":true,)"
                   R"("v":[[0,0],[9,9]],"i":[[0,0]],"o":[]}],"e":[{"v":[[0,0]]}]},{"t":10}]}},)"
                   R"({"ty":"st","c":{"a":0,"k":[1,0,0,1]},"o":{"a":0,"k":0},"w":{"a":0,"k":-4}}]}])")
            << false;
        // One ellipse wrapped in 200 groups; it has no fill or stroke, so even when fully read it
        // leaves the image blank.
        QByteArray deep = R"({"ty":"el","p":{"a":0,"k":[50,50]},"s":{"a":0,"k":[10,10]}})";
        for (int k = 0; k < 200; ++k)
            deep = R"({"ty":"gr","it":[)" + deep + "]}";
        QTest::newRow("groups nested deep") << withShapes("[" + deep + "]") << false;
    }

    void badDocuments()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, refused);
        QString error;
        const auto animation = VectorAnimation::fromJson(json, &error);
        if (refused) {
            QVERIFY(!animation);
            QVERIFY(!error.isEmpty());
            return;
        }
        QVERIFY2(animation, qPrintable(error));
        // Frames far before the range, inside it, at its end and far past it, plus NaN and
        // infinity, must all leave every pixel exactly at the background.
        for (const double frame : {-1e9, 0.0, 3.5, 59.0, 60.0, 1e12, qQNaN(), qInf()}) {
            const QImage image = rendered(*animation, frame, 32);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    QCOMPARE(image.pixelColor(x, y), background);
            }
        }
    }

private:
    // One engine shared by every framesMatchThePlayer row, each of which makes its player
    // component from it.
    QQmlEngine m_engine;
};

TIRVELLE_TEST_MAIN(VectorAnimationTest)
#include "tst_VectorAnimation.moc"
