// One turn of the photos widget on a large JPEG, in a process of its own (the peak only grows):
// `bench_picture_decode whole|shown|floor FILE WIDTH HEIGHT` prints the peak resident memory
// before the decode (the floor: Qt and the JPEG decoder loaded) and after it, in KiB.
// "whole" decodes the whole picture and scales it to cover the view; "shown" decodes at that
// size; "floor" decodes nothing.
#include "Brannox/Media/PictureFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

#include <cstdio>

namespace {

long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s whole|shown|floor FILE WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    const QSize shown(atoi(argv[3]), atoi(argv[4]));
    // The decoder's plug-in loaded and its header read, as in a running widget.
    QImageReader header(path);
    const QSize size = header.size();
    const long floor = peakKiB();
    QImage image;
    if (mode == QLatin1String("whole")) {
        const QImage whole = Brannox::PictureFile::readImage(path);
        image = whole.scaled(whole.size().scaled(shown, Qt::KeepAspectRatioByExpanding),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else if (mode == QLatin1String("shown")) {
        image = Brannox::PictureFile::readCovering(path, shown);
    }
    std::printf("%s %dx%d -> %dx%d before %ld peak %ld\n", qPrintable(mode), size.width(),
                size.height(), image.width(), image.height(), floor, peakKiB());
    return 0;
}
