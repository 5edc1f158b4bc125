/*
 * Checks the equality rules and share targets of the PhotoItem and VideoItem value types, and
 * parsing PlayerRepeatMode from its raw text.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Media/PhotoItem.h"
#include "Brannox/Media/PlayerRepeatMode.h"
#include "Brannox/Media/VideoItem.h"

using namespace Brannox;

class MediaItemsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void photoItemEquality()
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QImage samePixels(4, 4, QImage::Format_RGB32);
        samePixels.fill(Qt::red);
        const QUrl url("file:///pictures/a.png");
        const MediaAsset asset{"id-1", url};

        // Equality depends on the kind and the URL, and it does not follow pixel content: two
        // images filled alike compare unequal, while the same image compares equal.
        QCOMPARE(PhotoItem::file(image, url), PhotoItem::file(image, url));
        QVERIFY(!(PhotoItem::file(image, url) == PhotoItem::asset(image, asset)));
        QVERIFY(!(PhotoItem::file(image, url) == PhotoItem::file(samePixels, url)));
        QVERIFY(!(PhotoItem::file(image, url) == PhotoItem::file(image, QUrl("file:///b.png"))));

        QByteArray bytes("abc");
        QByteArray copy(bytes.constData(), bytes.size());
        QVERIFY(bytes.constData() != copy.constData());
        // Data items compare by byte content: two separate buffers holding "abc" are equal.
        QCOMPARE(PhotoItem::data(image, bytes), PhotoItem::data(image, copy));
        QCOMPARE(PhotoItem::asset(image, asset).kind(), PhotoItem::Kind::asset);
        QCOMPARE(PhotoItem::asset(image, asset).shareItem(), image);
    }

    void videoItems()
    {
        const MediaAsset asset{"id-2", QUrl("file:///pictures/b.jpg")};
        const LivePhoto live{QUrl("file:///pictures/b.jpg"), QUrl("file:///pictures/b.mov")};
        const VideoItem item = VideoItem::livePhoto(live, asset);
        // A live photo shares its library asset but plays the movie URL of the pair.
        QCOMPARE(item.shareItem(), (std::variant<QUrl, MediaAsset>(asset)));
        QCOMPARE(item.playerUrl(), live.movie);
        QCOMPARE(item.livePhoto(), live);

        const QUrl file("file:///videos/c.mp4");
        QCOMPARE(VideoItem::file(file, file).shareItem(), (std::variant<QUrl, MediaAsset>(file)));
        QCOMPARE(VideoItem::file(file, file), VideoItem::file(file, file));
        // A file video and an asset video with the same URL are of different kinds and so unequal.
        QVERIFY(!(VideoItem::file(file, file) == VideoItem::video(file, asset)));
    }

    void repeatModes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<PlayerRepeatMode>>("expected");
        // Parsing needs the exact, case-sensitive text. "kRpO" ends in the letter O; the digit 0
        // or lower case give an empty optional.
        QTest::newRow("none ends in the letter O")
            << "kRpO" << std::optional(PlayerRepeatMode::none);
        QTest::newRow("digit zero") << "kRp0" << std::optional<PlayerRepeatMode>();
        QTest::newRow("lower case") << "krpo" << std::optional<PlayerRepeatMode>();
        QTest::newRow("one") << "kRp1" << std::optional(PlayerRepeatMode::one);
        QTest::newRow("all") << "kAll" << std::optional(PlayerRepeatMode::all);
    }

    void repeatModes()
    {
        QFETCH(QString, text);
        // QTEST compares the parsed value with the row's "expected" column.
        QTEST(fromRaw<PlayerRepeatMode>(text), "expected");
    }
};

TIRVELLE_TEST_MAIN(MediaItemsTest)
#include "tst_MediaItems.moc"
