// Draws the framework's named images: symbols as SVG written here, the countdown's two
// pictures, and the sixteen built-in cat pictures rendered from the cat glyphs of Noto Color Emoji
// on coloured backgrounds (the font's licence notice is copied beside them). The named colours are
// data, in Colors.json.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>

namespace {

// The font's licence text, copied into NotoColorEmoji-LICENSE.txt at the end of main; when it
// cannot be opened the run ends with status 1.
const char* fontLicence = "/usr/share/doc/fonts-noto-color-emoji/copyright";

// Every symbol is a 24 x 24 template: black strokes on transparency, tinted by the views.
QString symbol(const QString& body)
{
    // The root sets no fill and a round black stroke of 1.8, so each body gives only shapes; an
    // attribute on a shape wins, as the dragger's stroke-width 3 does.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" "
                          "viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#000\" "
                          "stroke-width=\"1.8\" stroke-linecap=\"round\" "
                          "stroke-linejoin=\"round\">\n%1\n</svg>\n")
        .arg(body);
}

// A calculator's keys: `columns` x `rows` rounded keys, the right column in the accent shape.
QString keyboard(int columns, int rows)
{
    const double key = 20;
    const double gap = 6;
    // Every key and every space around and between keys is counted: keyboard(4, 5) is 4*20+5*6 =
    // 110 wide and 5*20+6*6 = 136 high, keyboard(7, 5) is 182 by 136.
    const double width = columns * key + (columns + 1) * gap;
    const double height = rows * key + (rows + 1) * gap;
    QString keys;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Only the last column of each row is an operation key and gets the orange fill; all
            // others are grey.
            const bool operation = column == columns - 1;
            // Each key starts one gap in and moves by a key plus a gap per step; a corner radius
            // of half the 20-pixel key turns every key into a circle.
            keys += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\" rx=\"%4\" "
                                   "fill=\"%5\"/>\n")
                        .arg(gap + column * (key + gap))
                        .arg(gap + row * (key + gap))
                        .arg(key)
                        .arg(key / 2)
                        .arg(operation ? QStringLiteral("#FF9F0A") : QStringLiteral("#8E8E93"));
        }
    }
    // The dark rounded rectangle covers the whole image and the keys are painted over it.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %1 %2\">\n<rect width=\"%1\" height=\"%2\" rx=\"10\" "
                          "fill=\"#1C1C1E\"/>\n%3</svg>\n")
        .arg(width)
        .arg(height)
        .arg(keys);
}

// Each pair is a file name without extension and its SVG text; main writes each as NAME.svg in the
// Images folder.
QList<std::pair<QString, QString>> svgImages()
{
    return {
        {"recents", symbol("<circle cx=\"12\" cy=\"12\" r=\"9\"/>\n<path d=\"M12 7v5l3 2\"/>")},
        {"faces", symbol("<circle cx=\"12\" cy=\"12\" r=\"9\"/>\n<path d=\"M8.5 14.5c2 2 5 2 7 "
                         "0\"/>\n<path d=\"M9 9.5v.5M15 9.5v.5\"/>")},
        {"animals", symbol("<circle cx=\"6\" cy=\"10\" r=\"1.8\"/><circle cx=\"10\" cy=\"6\" "
                           "r=\"1.8\"/><circle cx=\"14\" cy=\"6\" r=\"1.8\"/><circle cx=\"18\" "
                           "cy=\"10\" r=\"1.8\"/>\n<path d=\"M12 11c-3 0-6 4.5-6 7 0 2 2 2.5 "
                           "3 2.2 1.2-.4 2-.7 3-.7s1.8.3 3 .7c1 .3 3-.2 3-2.2 0-2.5-3-7-6-7z\"/>")},
        {"food",
         symbol("<path d=\"M12 7c-2-1.5-7-1.5-7 4.5 0 4.5 3 9.5 5.5 9.5 1 0 1-.5 1.5-.5s.5.5 "
                "1.5.5c2.5 0 5.5-5 5.5-9.5 0-6-5-6-7-4.5z\"/>\n<path d=\"M12 7c0-2 "
                "1-3.5 3-4\"/>")},
        {"activities", symbol("<circle cx=\"12\" cy=\"12\" r=\"9\"/>\n<path d=\"M3.5 9.5c4 1.5 "
                              "13 1.5 17 0M3.5 14.5c4-1.5 13-1.5 17 0M12 3c-2.5 5-2.5 13 0 "
                              "18\"/>")},
        {"travel", symbol("<path d=\"M4 16v-4l2-5h12l2 5v4z\"/>\n<path d=\"M4 12h16\"/>\n<circle "
                          "cx=\"7.5\" cy=\"18\" r=\"1.8\"/><circle cx=\"16.5\" cy=\"18\" "
                          "r=\"1.8\"/>")},
        {"objects",
         symbol("<path d=\"M9 17h6M10 20.5h4\"/>\n<path d=\"M12 3a6 6 0 0 0-3.5 10.9c.4.3.5.8.5 "
                "1.3V17h6v-1.8c0-.5.1-1 .5-1.3A6 6 0 0 0 12 3z\"/>")},
        {"symbols", symbol("<path d=\"M12 20s-7.5-4.5-7.5-10A4.2 4.2 0 0 1 12 7.5 4.2 4.2 0 0 1 "
                           "19.5 10c0 5.5-7.5 10-7.5 10z\"/>")},
        {"flags", symbol("<path d=\"M5 21V4\"/>\n<path d=\"M5 4c3-2 6 2 9 0s4-1 5 0v9c-1-1-2-2-5 "
                         "0s-6-2-9 0\"/>")},
        {"star",
         symbol("<path d=\"M12 3l2.7 5.6 6.1.8-4.5 4.3 1.1 6.1L12 16.9l-5.4 2.9 1.1-6.1-4.5-4.3 "
                "6.1-.8z\"/>")},
        {"calculator-keyboard-small", keyboard(4, 5)},
        {"calculator-keyboard-large", keyboard(7, 5)},
        {"dragger", symbol("<path d=\"M9 6h.01M15 6h.01M9 12h.01M15 12h.01M9 18h.01M15 18h.01\" "
                           "stroke-width=\"3\"/>")},
    };
}

// One picture: a glyph string drawn centred on an opaque background colour.
struct Cat
{
    QString glyph;
    QColor background;
};

QList<Cat> cats()
{
    // Kept in one variable because it appears twice in the glyph list.
    const QString black = QString::fromUtf8("\xF0\x9F\x90\x88\xE2\x80\x8D\xE2\xAC\x9B");
    // Sixteen glyphs, matched by index with the sixteen backgrounds below; some glyphs repeat, so
    // those pictures differ in background and shape, and a new glyph needs a new colour too.
    const QStringList glyphs = {
        "\U0001F431", "\U0001F408", "\U0001F63A", "\U0001F638", "\U0001F639", "\U0001F63B",
        "\U0001F63C", "\U0001F63D", "\U0001F640", "\U0001F63F", "\U0001F63E", black,
        "\U0001F431", "\U0001F408", "\U0001F63A", black,
    };
    const QStringList backgrounds = {
        "#F8C8A0", "#BFE3F2", "#F6E58D", "#C8E6C9", "#F5B7C8", "#D7C8F2", "#FFD59E", "#B2EBF2",
        "#E6EE9C", "#F8BBD0", "#CFD8DC", "#FFE0B2", "#A5D6A7", "#FFCCBC", "#B39DDB", "#FFF59D",
    };
    QList<Cat> result;
    // The index also fixes the picture's shape through catSize and its file name, i + 1, in main.
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        result.append({glyphs[i], QColor::fromString(backgrounds[i])});
    return result;
}

// The photos widget picks pictures by the widget's shape, so the set has every shape: the
// first five are landscape, the next five portrait, the rest square.
QSize catSize(qsizetype index)
{
    // Indices 0 to 4 give 384x256, 5 to 9 give 256x384 and 10 to 15, six pictures, give 256x256.
    if (index < 5)
        return {384, 256};
    if (index < 10)
        return {256, 384};
    return {256, 256};
}

QImage drawCat(const Cat& cat, const QFont& font, QSize size)
{
    // RGB32 suits an opaque picture: the background fills every pixel before the glyph is drawn
    // centred in the full rectangle.
    QImage image(size, QImage::Format_RGB32);
    image.fill(cat.background);
    QPainter painter(&image);
    // Smooths the glyph should it be drawn as a scaled image.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setFont(font);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, cat.glyph);
    return image;
}

// The countdown's gallery backgrounds, shown under the widget's texts and rings: a sky at dusk
// with fireworks for New Year, a quiet dawn over hills for the count-up's meditation days. The
// texts lie on the upper half under a light veil (light appearance) or a dark one (dark): a sky
// of middle brightness there keeps dark and light text readable alike.
QImage drawCountdownPicture(bool up)
{
    // Both pictures are 400 pixels square, under a sky gradient running from top to bottom.
    const int side = 400;
    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, side);
    if (up) {
        sky.setColorAt(0, QColor("#94706E"));
        sky.setColorAt(0.5, QColor("#98766E"));
        sky.setColorAt(1, QColor("#E2C6AC"));
        painter.fillRect(image.rect(), sky);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor("#FFB37A"));
        // The sun's centre is at (248, 248) with radius 46; it is painted before the hills, so the
        // first hill, from y 264, covers its lower part.
        painter.drawEllipse(QPointF(side * 0.62, side * 0.62), 46, 46);
        const QList<std::pair<QColor, double>> hills = {
            {QColor("#C9B8A6"), 0.66}, {QColor("#A8B79A"), 0.76}, {QColor("#8FA386"), 0.86}};
        // Hills are painted back to front: each starts lower, at 66, 76 and 86 percent, and hides
        // the lower part of the one before.
        for (const auto& [color, top] : hills) {
            QPainterPath hill;
            hill.moveTo(0, side);
            hill.lineTo(0, side * top);
            // The curve runs from the left edge at the hill's top to the right edge 4 percent
            // higher, pulled up at 30 percent and down at 60; the first hill goes from y 264 to y
            // 248.
            hill.cubicTo(side * 0.3, side * (top - 0.09), side * 0.6, side * (top + 0.07), side,
                         side * (top - 0.04));
            hill.lineTo(side, side);
            hill.closeSubpath();
            painter.setBrush(color);
            painter.drawPath(hill);
        }
        return image;
    }
    sky.setColorAt(0, QColor("#6E78C0"));
    sky.setColorAt(0.5, QColor("#6A72B8"));
    sky.setColorAt(0.8, QColor("#34397E"));
    sky.setColorAt(1, QColor("#2E2866"));
    painter.fillRect(image.rect(), sky);
    struct Burst
    {
        QPointF centre;
        double radius;
        QColor color;
    };
    const QList<Burst> bursts = {{{side * 0.28, side * 0.66}, 62, QColor("#FFC94D")},
                                 {{side * 0.72, side * 0.56}, 74, QColor("#FF6FA8")},
                                 {{side * 0.52, side * 0.80}, 44, QColor("#6FE3FF")}};
    for (const Burst& burst : bursts) {
        // Eighteen rays 20 degrees apart run from 35 percent of the burst's radius to the full
        // radius, with a lighter dot at 112 percent; the 62-pixel burst's rays span 21.7 to 62
        // pixels and its dots sit 69.44 out.
        const int rays = 18;
        for (int ray = 0; ray < rays; ++ray) {
            const double angle = 2 * M_PI * ray / rays;
            const QPointF direction(std::cos(angle), std::sin(angle));
            painter.setPen(QPen(burst.color, 3, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(burst.centre + direction * burst.radius * 0.35,
                             burst.centre + direction * burst.radius);
            // The dot has no outline; the ray's pen is set again at the start of the next pass.
            painter.setPen(Qt::NoPen);
            painter.setBrush(burst.color.lighter(130));
            painter.drawEllipse(burst.centre + direction * burst.radius * 1.12, 2.5, 2.5);
        }
    }
    return image;
}

// Truncate makes a shorter file fully replace a longer one; a write of fewer bytes than given
// counts as failure and is reported.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        QTextStream(stderr) << "resource-generator: cannot write " << path << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    // Exactly one argument, the resources folder, is taken.
    if (app.arguments().size() != 2) {
        QTextStream(stderr) << "usage: resource-generator RESOURCES_FOLDER\n";
        return 2;
    }
    const QDir images(app.arguments().at(1) + QStringLiteral("/Images"));
    // mkpath creates Images and any missing parent folders; its result is not checked, so a
    // failure first shows at the first write.
    QDir().mkpath(images.path());

    for (const auto& [name, svg] : svgImages()) {
        if (!write(images.filePath(name + ".svg"), svg.toUtf8()))
            return 1;
    }

    // false draws countdown.png, true countup.png.
    for (const bool up : {false, true}) {
        const QString name = up ? QStringLiteral("countup") : QStringLiteral("countdown");
        if (!drawCountdownPicture(up).save(images.filePath(name + ".png")))
            return 1;
    }

    // Checked first, because QFont matches a font by name and would draw with another family if
    // this one were absent.
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji"))) {
        QTextStream(stderr) << "resource-generator: the font Noto Color Emoji is missing\n";
        return 1;
    }
    QFont font(QStringLiteral("Noto Color Emoji"));
    // A 168-pixel glyph fits inside the 256-pixel short side of every picture shape.
    font.setPixelSize(168);
    const QList<Cat> list = cats();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Writes 1.png to 16.png, the names the licence notice quotes.
        if (!drawCat(list[i], font, catSize(i))
                 .save(images.filePath(QString::number(i + 1) + ".png")))
            return 1;
    }

    QFile licence(QString::fromLatin1(fontLicence));
    if (!licence.open(QIODevice::ReadOnly))
        return 1;
    // The notice text comes first and the licence file's bytes follow unchanged.
    const QByteArray notice = "The pictures 1.png to 16.png are rendered from glyphs of the font "
                              "Noto Color Emoji,\nlicensed as follows (Debian's copyright file "
                              "of fonts-noto-color-emoji).\n\n" +
                              licence.readAll();
    return write(images.filePath("NotoColorEmoji-LICENSE.txt"), notice) ? 0 : 1;
}
