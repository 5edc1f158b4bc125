/*
 * Tests the photo background renderer's Gaussian blur against ImageMagick, its 20 % black overlay,
 * and its crop-to-fill into a frame. It also tests the image provider that serves kept pictures by
 * URL. Helper functions build seeded noise and two-colour half images, and measure the largest
 * per-channel gap between two images. The provider test runs keep, url, requestImage and release
 * in that order, since a released key must no longer render.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/PhotoBackgroundImageProvider.h"
#include "Brannox/Foundation/PhotoBackgroundRenderer.h"

#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace Brannox;

namespace {

// Seeded, so every run blurs the same picture; each channel is drawn uniformly from 0 to 255.
QImage noise(QSize size, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
    return image;
}

// Reads b at a's coordinates, so b must be at least as large; identical images give 0.
int largestChannelDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// Left half one colour, right half another; top and bottom the same.
QImage halves(QSize size, QColor left, QColor right)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), left);
    // With an odd width the right half gets the extra column: width 5 gives 2 columns of left and
    // 3 of right.
    painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()),
                     right);
    return image;
}

} // namespace

class PhotoBackgroundRendererTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ImageMagick's Gaussian blur (edge pixels repeated, as ours) is the reference.
    void blurMatchesImageMagick_data()
    {
        QTest::addColumn<qreal>("sigma");
        QTest::newRow("2 pixels") << 2.0;
        QTest::newRow("4 pixels, a 2x screen") << 4.0;
        QTest::newRow("fraction") << 1.5;
    }
    void blurMatchesImageMagick()
    {
        QFETCH(qreal, sigma);
        // Searches only /usr/bin, and the test fails rather than skips when the tool is absent.
        const QString convert =
            QStandardPaths::findExecutable(QStringLiteral("convert"), {QStringLiteral("/usr/bin")});
        QVERIFY2(!convert.isEmpty(), "ImageMagick is missing; run scripts/setup");
        QTemporaryDir dir;
        const QImage picture = noise(QSize(48, 32), 7);
        QVERIFY(picture.save(dir.filePath("in.png")));
        // Sigma 1.5 is passed as 0x1.5, a zero radius that leaves ImageMagick to choose the kernel
        // size; edge virtual pixels repeat the border pixels.
        const int status = QProcess::execute(
            convert, {dir.filePath("in.png"), "-virtual-pixel", "edge", "-gaussian-blur",
                      QStringLiteral("0x%1").arg(sigma), dir.filePath("out.png")});
        QCOMPARE(status, 0);
        const QImage reference(dir.filePath("out.png"));
        QVERIFY(!reference.isNull());

        const QImage blurred = PhotoBackgroundRenderer::gaussianBlur(picture, sigma);
        QCOMPARE(blurred.size(), picture.size());
        // Allows up to 3 levels of difference per channel; the failure message shows the actual
        // gap.
        QVERIFY2(largestChannelDifference(blurred, reference) <= 3,
                 qPrintable(QString::number(largestChannelDifference(blurred, reference))));
        QVERIFY(largestChannelDifference(picture, reference) > 40); // it really blurs
    }

    // Black at 20 % leaves 80 % of every channel.
    void overlayDimsByAFifth()
    {
        QImage picture(QSize(10, 10), QImage::Format_RGB32);
        picture.fill(qRgb(200, 100, 50));
        // With the overlay flag true, 200, 100 and 50 become 160, 80 and 40, each within 1 for
        // rounding; with it false the pixel is unchanged.
        const QImage dimmed = PhotoBackgroundRenderer::render(picture, QSize(10, 10), 0, true);
        const QRgb pixel = dimmed.pixel(5, 5);
        QVERIFY(std::abs(qRed(pixel) - 160) <= 1);
        QVERIFY(std::abs(qGreen(pixel) - 80) <= 1);
        QVERIFY(std::abs(qBlue(pixel) - 40) <= 1);
        QCOMPARE(PhotoBackgroundRenderer::render(picture, QSize(10, 10), 0, false).pixel(5, 5),
                 qRgb(200, 100, 50));
    }

    // The picture fills the frame keeping its shape; the middle stays, the overflow goes.
    void fillsTheFrameFromTheMiddle_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("frame");
        // Filling keeps the shape: 400x100 into 100x100 keeps scale 1 and crops 150 columns from
        // each side, while 100x100 into 330x155 scales to 330x330 and crops about 87 rows top and
        // bottom.
        QTest::newRow("wide picture, square frame") << QSize(400, 100) << QSize(100, 100);
        QTest::newRow("square picture, wide frame") << QSize(100, 100) << QSize(330, 155);
        QTest::newRow("small picture, large frame") << QSize(20, 10) << QSize(330, 330);
    }
    void fillsTheFrameFromTheMiddle()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, frame);
        const QImage source = halves(picture, Qt::red, Qt::blue);
        const QImage result = PhotoBackgroundRenderer::render(source, frame, 0, false);
        QCOMPARE(result.size(), frame);
        // The halves meet in the middle of the frame, as in the picture (give or take the
        // smoothing of an enlarged picture).
        const int aside = frame.width() / 6;
        QCOMPARE(QColor(result.pixel(frame.width() / 2 - aside, frame.height() / 2)),
                 QColor(Qt::red));
        QCOMPARE(QColor(result.pixel(frame.width() / 2 + aside, frame.height() / 2)),
                 QColor(Qt::blue));
        // The opposite corners must still be the two colours, so the overflow was cut from both
        // sides.
        QCOMPARE(QColor(result.pixel(0, 0)), QColor(Qt::red));
        QCOMPARE(QColor(result.pixel(frame.width() - 1, frame.height() - 1)), QColor(Qt::blue));
    }

    void nothingToRender()
    {
        // A null picture or a zero-sized frame gives a null image.
        QVERIFY(PhotoBackgroundRenderer::render(QImage(), QSize(10, 10), 2, true).isNull());
        QVERIFY(
            PhotoBackgroundRenderer::render(noise(QSize(4, 4), 1), QSize(0, 10), 2, true).isNull());
    }

    void providerRendersKeptPictures()
    {
        PhotoBackgroundImageProvider provider;
        const quint64 key =
            PhotoBackgroundImageProvider::keep(halves(QSize(40, 20), Qt::red, Qt::blue));
        // The URL has the image scheme and a fixed host, and its path without the leading slash is
        // the id that requestImage parses.
        const QUrl url = PhotoBackgroundImageProvider::url(key, 2, true);
        QCOMPARE(url.scheme(), QStringLiteral("image"));
        QCOMPARE(url.host(), QStringLiteral("brannox-photo-background"));

        QSize size;
        // The requested size sets the output size and is written back through size.
        const QImage rendered = provider.requestImage(url.path().mid(1), &size, QSize(30, 30));
        QCOMPARE(size, QSize(30, 30));
        QCOMPARE(rendered.size(), QSize(30, 30));
        // Column 0 is in the red half; 255 dimmed by a fifth is 204, so anything below 205 shows
        // the overlay was applied.
        QVERIFY(qRed(rendered.pixel(0, 15)) < 255 * 0.8 + 1); // dimmed

        // Ids with a missing part, a non-numeric key or a negative number are refused with a null
        // image.
        QVERIFY(
            provider.requestImage(QStringLiteral("%1/2").arg(key), &size, QSize(30, 30)).isNull());
        QVERIFY(provider.requestImage(QStringLiteral("x/2/1"), &size, QSize(30, 30)).isNull());
        QVERIFY(provider.requestImage(QStringLiteral("%1/-1/1").arg(key), &size, QSize(30, 30))
                    .isNull());

        // After release the kept picture is gone, and the same id renders nothing.
        PhotoBackgroundImageProvider::release(key);
        QVERIFY(provider.requestImage(url.path().mid(1), &size, QSize(30, 30)).isNull());
    }
};

TIRVELLE_TEST_MAIN(PhotoBackgroundRendererTest)
#include "tst_PhotoBackgroundRenderer.moc"
