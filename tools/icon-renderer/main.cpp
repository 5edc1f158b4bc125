// Renders an SVG into square PNGs for the hicolor icon theme:
//   icon-renderer SOURCE.svg OUTPUT_DIR SIZE...   writes OUTPUT_DIR/SIZE.png for each size.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Forces the offscreen platform plugin so the QGuiApplication that QPainter needs can start
    // without a display, as on a build machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: icon-renderer SOURCE.svg OUTPUT_DIR SIZE...\n");
        return 2;
    }
    QSvgRenderer renderer(arguments.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "icon-renderer: cannot read %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    for (const QString& text : arguments.mid(3)) {
        const int size = text.toInt();
        // The premultiplied ARGB image starts fully transparent, so whatever the SVG leaves
        // unpainted stays transparent in the PNG.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Without a bounds rectangle the renderer scales the SVG's view box to the whole image, so
        // every size gets the full drawing.
        renderer.render(&painter);
        painter.end();
        const QString path = arguments.at(2) + QLatin1Char('/') + text + QStringLiteral(".png");
        // toInt() yields 0 for text that is not a number, so "abc" or "-16" ends the run with
        // status 1 and nothing is saved for that size.
        if (size <= 0 || !image.save(path)) {
            std::fprintf(stderr, "icon-renderer: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
