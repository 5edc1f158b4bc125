/*
 * Tests the folder-backed photo library. LibraryManager lists albums and assets under a root
 * folder, and LibraryAlbumSource fetches pictures and videos from those assets. init points the
 * root at a fresh subfolder of one temporary directory, so no two tests share files;
 * cleanupTestCase clears the root at the end. The helpers turn results into text: album
 * identifiers, asset lists that mark live-photo movies and videos, and the identifier of a fetched
 * picture or "none". The pick tests call the static selection directly, with a seeded generator
 * and a size callback in place of files.
 */
#include "MediaTree.h"
#include "tests/Support/TestMain.h"

#include "Brannox/Media/LibraryAlbumSource.h"
#include "Brannox/Media/LibraryManager.h"
#include "Brannox/Media/MediaTemporaryFolder.h"

#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace Brannox;
using namespace Tirvelle::Test;

namespace {

// Keeps the listing order, so a comparison checks the sorting as well as the membership.
QStringList identifiers(const QList<LibraryAlbum>& albums)
{
    QStringList result;
    for (const LibraryAlbum& album : albums)
        result.append(album.identifier);
    return result;
}

// Writes one token per asset: "Trip/IMG_1.jpg+IMG_1.mov" for a live photo with its movie's file
// name, "Trip/IMG_2.mov(video)" for a video, and the bare identifier for a still picture.
QString describe(const QList<LibraryAsset>& assets)
{
    QStringList parts;
    for (const LibraryAsset& asset : assets) {
        QString text = asset.asset.localIdentifier;
        if (asset.isLivePhoto())
            text += QStringLiteral("+") + QFileInfo(asset.movie.toLocalFile()).fileName();
        if (asset.type == LibraryAsset::Type::video)
            text += QStringLiteral("(video)");
        parts.append(text);
    }
    return parts.join(QLatin1Char(' '));
}

// Blocks until the fetch finishes, so it must not run on a thread the fetch itself needs.
QString fetched(const LibraryAlbumSource& source, bool random, MediaOrientation orientation)
{
    auto future = source.fetchImage(random, orientation);
    future.waitForFinished();
    const PhotoFetch fetch = future.result();
    // Both levels are checked: an empty fetch and an empty item inside it each give "none".
    if (!fetch || !*fetch)
        return QStringLiteral("none");
    // The origin of a library picture holds a MediaAsset, and its local identifier is the path
    // relative to the root.
    return std::get<MediaAsset>((*fetch)->origin()).localIdentifier;
}

} // namespace

class PhotoLibraryTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // A new UUID-named path for each test, set in init, which does not create the folder.
    QString m_root;

private Q_SLOTS:
    // The folder does not exist yet, so accessFollowsTheFolder starts in the not-determined state.
    void init()
    {
        m_root = m_dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
        LibraryManager::setRoot(m_root);
    }
    // Empties the root once all tests are done, so later code does not keep using the temporary
    // folder.
    void cleanupTestCase() { LibraryManager::setRoot({}); }

    // Access is read from the root folder: missing means not determined, and after the request the
    // folder exists, since setting its permissions succeeds.
    void accessFollowsTheFolder()
    {
        QVERIFY(LibraryManager::isNotDetermined());
        QVERIFY(!LibraryManager::isAuthorized());
        QVERIFY(LibraryManager::albums().isEmpty());
        LibraryManager::requestAuthorizationIfNeeded();
        QVERIFY(LibraryManager::isAuthorized());
        QVERIFY(!LibraryManager::isNotDetermined());
        // A folder that cannot be read is access denied.
        QVERIFY(QFile::setPermissions(m_root, QFile::WriteOwner));
        // A process that can read every folder, such as one running as root, would still be
        // authorized, so the check cannot run.
        if (QFileInfo(m_root).isReadable())
            QSKIP("Running with permissions that read every folder");
        QVERIFY(!LibraryManager::isAuthorized());
        QVERIFY(!LibraryManager::isNotDetermined());
        LibraryManager::requestAuthorizationIfNeeded();
        QVERIFY(!LibraryManager::isAuthorized());
        // Gives the owner full access again so the folder can be used and removed afterwards.
        QVERIFY(
            QFile::setPermissions(m_root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void albumsListFavoritesFirstThenByName()
    {
        // ".trash" is hidden and must not be listed; the others test the sort order.
        for (const char* album : {"Zoo", "beach", "Favorites", "Album 10", "Album 9", ".trash"})
            QVERIFY(QDir().mkpath(m_root + "/" + album));
        // A loose picture in the root is not an album.
        QVERIFY(writePicture(m_root + "/loose.png"));
        // The symbolic link to Zoo must not appear as a second album named Linked.
        QVERIFY(QFile::link(m_root + "/Zoo", m_root + "/Linked"));
        // Favorites comes first, then names in natural, case-insensitive order: "Album 9" sorts
        // before "Album 10" by number, and "beach" before "Zoo" whatever the case.
        QCOMPARE(identifiers(LibraryManager::albums()),
                 (QStringList{"Favorites", "Album 9", "Album 10", "beach", "Zoo"}));
    }

    void favoritesComesFirstAloneAndEmpty()
    {
        QVERIFY(QDir().mkpath(m_root + "/Favorites"));
        // Favorites is listed even when it is empty and the only album.
        QCOMPARE(identifiers(LibraryManager::albums()), QStringList{"Favorites"});
    }

    // A picture and a movie with the same base name in the same folder become one live photo; a
    // movie alone is a video. Subfolders are searched, while text files and hidden folders are
    // skipped.
    void assetsPairLivePhotosAndFallBackToTheWholeLibrary()
    {
        QVERIFY(writePicture(m_root + "/Trip/IMG_1.jpg"));
        QVERIFY(writeBytes(m_root + "/Trip/IMG_1.mov", "movie"));
        QVERIFY(writeBytes(m_root + "/Trip/IMG_2.mov", "movie"));
        QVERIFY(writePicture(m_root + "/Trip/inner/IMG_3.png"));
        // Same name, other folder: no pair.
        QVERIFY(writeBytes(m_root + "/Trip/inner/IMG_1.mp4", "movie"));
        QVERIFY(writePicture(m_root + "/root.png"));
        QVERIFY(writeBytes(m_root + "/notes.txt", "text"));
        QVERIFY(writePicture(m_root + "/.cache/hidden.png"));

        QCOMPARE(describe(LibraryManager::assets(QStringLiteral("Trip"))),
                 "Trip/IMG_1.jpg+IMG_1.mov Trip/IMG_2.mov(video) Trip/inner/IMG_1.mp4(video) "
                 "Trip/inner/IMG_3.png");
        const QString whole = "Trip/IMG_1.jpg+IMG_1.mov Trip/IMG_2.mov(video) "
                              "Trip/inner/IMG_1.mp4(video) Trip/inner/IMG_3.png root.png";
        // An album of nullopt, an unknown name, or a path that climbs out of the root all give the
        // whole library, never a folder outside it.
        QCOMPARE(describe(LibraryManager::assets(std::nullopt)), whole);
        QCOMPARE(describe(LibraryManager::assets(QStringLiteral("Deleted album"))), whole);
        QCOMPARE(describe(LibraryManager::assets(QStringLiteral("../outside"))), whole);
    }

    // An album whose pictures but one do not read shows that one at once, in turn and at
    // random, however many come before it.
    void unreadablePicturesAreAllPassedOver_data()
    {
        QTest::addColumn<bool>("random");
        QTest::newRow("in turn") << false;
        QTest::newRow("random") << true;
    }
    // Twelve unreadable files sort before zz.png, and every one of four seeds must still land on
    // zz.png in a single fetch.
    void unreadablePicturesAreAllPassedOver()
    {
        QFETCH(bool, random);
        // The number is padded to two digits, from broken01 to broken12, so the files sort in
        // numeric order.
        for (int i = 1; i <= 12; ++i)
            QVERIFY(writeBytes(
                m_root + QStringLiteral("/Album/broken%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                "no picture"));
        QVERIFY(writePicture(m_root + "/Album/zz.png"));
        for (quint32 seed = 0; seed < 4; ++seed) {
            const LibraryAlbumSource source(QStringLiteral("Album"), seed);
            QCOMPARE(fetched(source, random, MediaOrientation::any), "Album/zz.png");
        }
    }

    // In turn, each pick is one after last, wrapping around the count, and is written back to
    // last: from 0 with three items the picks are 1, 2, 0, 1.
    void inTurnPicksAfterTheLastTried()
    {
        QRandomGenerator generator(1);
        qint64 last = 0;
        QList<qsizetype> picks;
        for (int i = 0; i < 4; ++i)
            picks.append(*LibraryAlbumSource::pick(3, false, MediaOrientation::any, last, generator,
                                                   [](qsizetype) { return QSize(); }));
        QCOMPARE(picks, (QList<qsizetype>{1, 2, 0, 1}));
    }

    // A random pick that equals the previous index is drawn a second time, and the second draw is
    // kept even if it repeats.
    void aRandomDrawOfTheLastIndexIsDrawnOnceMore()
    {
        // With one item every draw repeats the last index: the second draw is kept.
        QRandomGenerator generator(7);
        QRandomGenerator expected(7);
        qint64 last = 0;
        // With one item both draws are 0, equal to last, so exactly two draws are made.
        QCOMPARE(LibraryAlbumSource::pick(1, true, MediaOrientation::any, last, generator,
                                          [](qsizetype) { return QSize(); }),
                 0);
        expected.bounded(quint64(1));
        expected.bounded(quint64(1));
        // Comparing the next raw values proves the generator advanced by those two draws and no
        // more.
        QCOMPARE(generator.generate(), expected.generate());

        // Otherwise the draws follow the seeded generator.
        QRandomGenerator seeded(42);
        QRandomGenerator reference(42);
        qint64 previous = 0;
        // The reference repeats the rule: a draw in [0, 5) that equals the previous pick is
        // replaced by one more draw, and pick updates previous to the result.
        for (int i = 0; i < 20; ++i) {
            qsizetype want = qsizetype(reference.bounded(quint64(5)));
            if (want == previous)
                want = qsizetype(reference.bounded(quint64(5)));
            const auto got = LibraryAlbumSource::pick(5, true, MediaOrientation::any, previous,
                                                      seeded, [](qsizetype) { return QSize(); });
            QCOMPARE(*got, want);
            QCOMPARE(previous, qint64(want));
        }
    }

    void orientationSkipsToTheNextThatSuits_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("expected"); // -1: none
        QTest::addColumn<qint64>("lastAfter");
        // Sizes: 0 landscape, 1 square, 2 portrait, 3 landscape; the turn starts at 1.
        QTest::newRow("portrait") << int(MediaOrientation::portrait) << 2 << qint64(2);
        QTest::newRow("landscape") << int(MediaOrientation::landscape) << 3 << qint64(3);
        QTest::newRow("any takes the square") << int(MediaOrientation::any) << 1 << qint64(1);
    }

    // The order is the same as in inTurnPicksAfterTheLastTried; only the size test decides whether
    // an index is taken.
    void orientationSkipsToTheNextThatSuits()
    {
        QFETCH(int, orientation);
        const QList<QSize> sizes{{4, 3}, {5, 5}, {3, 4}, {8, 2}};
        QRandomGenerator generator(1);
        qint64 last = 0;
        const auto got =
            LibraryAlbumSource::pick(sizes.size(), false, MediaOrientation(orientation), last,
                                     generator, [&](qsizetype i) { return sizes.at(i); });
        // A std::nullopt result becomes -1, matching the "none" marker of the expected column.
        QTEST(int(got.value_or(-1)), "expected");
        QTEST(last, "lastAfter");
    }

    // When no size suits, each index is asked exactly once, and last is left at the last index
    // tried: 1, 2, then 0.
    void noAssetOfTheOrientationGivesNoneAfterAFullRound()
    {
        const QList<QSize> sizes{{4, 3}, {5, 5}, {8, 2}};
        QRandomGenerator generator(1);
        qint64 last = 0;
        int asked = 0;
        QCOMPARE(LibraryAlbumSource::pick(sizes.size(), false, MediaOrientation::portrait, last,
                                          generator,
                                          [&](qsizetype i) {
                                              ++asked;
                                              return sizes.at(i);
                                          }),
                 std::nullopt);
        QCOMPARE(asked, 3);
        QCOMPARE(last, qint64(0)); // started at 1, went round to 0
    }

    // Four files, with d.mp4 a video and not a picture candidate; in turn starts after the first,
    // so b.png comes before c.png.
    void picturesAreFetchedInTurnAndScaledDown()
    {
        QVERIFY(writePicture(m_root + "/a.png", QSize(2400, 1200)));
        QVERIFY(writePicture(m_root + "/b.png", QSize(30, 40)));
        QVERIFY(writePicture(m_root + "/c.png", QSize(50, 50)));
        QVERIFY(writeBytes(m_root + "/d.mp4", "movie"));
        const LibraryAlbumSource source(std::nullopt);
        QCOMPARE(fetched(source, false, MediaOrientation::any), "b.png");
        QCOMPARE(fetched(source, false, MediaOrientation::any), "c.png");
        // The third fetch comes round to a.png.
        auto future = source.fetchImage(false, MediaOrientation::any);
        future.waitForFinished();
        // 2400x1200 is scaled down to 800x400, keeping the 2:1 shape.
        QCOMPARE((*future.result())->image().size(), QSize(800, 400));
        // After a.png at index 0, portrait takes b.png (30x40) next.
        QCOMPARE(fetched(source, false, MediaOrientation::portrait), "b.png");
        // After b.png, the square c.png is passed over and landscape wraps round to a.png.
        QCOMPARE(fetched(source, false, MediaOrientation::landscape), "a.png");
    }

    // Reading any of them would wait for ever or take gigabytes.
    void hostileFilesAreNeverRead()
    {
        QVERIFY(writeHostileFiles(m_root));
        QVERIFY(writePicture(m_root + "/good.png", QSize(30, 40)));
        // All of these files sit in the root, so the whole library includes them.
        const LibraryAlbumSource source(std::nullopt);
        // Each orientation looks at the sizes of the files it passes.
        QCOMPARE(fetched(source, true, MediaOrientation::portrait), "good.png");
        QCOMPARE(fetched(source, false, MediaOrientation::portrait), "good.png");
        // good.png is the only picture that can be read, and it is portrait, so landscape finds
        // nothing.
        QCOMPARE(fetched(source, false, MediaOrientation::landscape), "none");
        // For each named file, reading gives a null image, the pixel size is invalid, and export
        // as a picture gives std::monostate.
        for (const char* name : {"fifo.png", "zero.jpg", "sparse.jpg"}) {
            const QUrl url = QUrl::fromLocalFile(m_root + "/" + name);
            QVERIFY(LibraryManager::readPicture(url.toLocalFile()).isNull());
            LibraryAsset asset{{QString::fromLatin1(name), url}, LibraryAsset::Type::picture, {}};
            QVERIFY(!asset.pixelSize().isValid());
            QVERIFY(std::holds_alternative<std::monostate>(LibraryManager::exportItem(asset)));
            // Videos have no size cap, but a FIFO or a device is never copied.
            asset.type = LibraryAsset::Type::video;
            if (QFileInfo(url.toLocalFile()).size() == 0)
                QVERIFY(std::holds_alternative<std::monostate>(LibraryManager::exportItem(asset)));
        }
    }

    // Pictures no decoder here reads are not listed; TIFF and WebP are read.
    void onlyDecodablePicturesAreListed()
    {
        // TIFF and WebP are written by the test and must be listed; c.heic holds only a few header
        // bytes.
        QVERIFY(writePicture(m_root + "/a.tiff", QSize(30, 40)));
        QVERIFY(writePicture(m_root + "/b.webp", QSize(30, 40)));
        QVERIFY(writeBytes(m_root + "/c.heic", "ftypheic"));
        // The HEIC entry is expected only when an image plugin here declares the image/heif type.
        const bool heic = QImageReader::supportedMimeTypes().contains("image/heif");
        QCOMPARE(describe(LibraryManager::assets(std::nullopt)),
                 heic ? "a.tiff b.webp c.heic" : "a.tiff b.webp");
        const LibraryAlbumSource source(std::nullopt);
        // In turn starts after the first.
        QCOMPARE(fetched(source, false, MediaOrientation::any), "b.webp");
        QCOMPARE(fetched(source, false, MediaOrientation::any), "a.tiff");
    }

    // The request creates access to an empty root, so the Favorites album has neither a picture
    // nor a video to give.
    void anEmptyLibraryGivesNothing()
    {
        LibraryManager::requestAuthorizationIfNeeded();
        const LibraryAlbumSource source(QStringLiteral("Favorites"));
        QCOMPARE(fetched(source, true, MediaOrientation::any), "none");
        auto video = source.fetchVideo(true, true, MediaOrientation::any);
        video.waitForFinished();
        QVERIFY(!video.result());
    }

    // live.jpg and live.mov form a live photo; still.png is only a picture.
    void videosAndLivePhotos()
    {
        QVERIFY(writePicture(m_root + "/live.jpg"));
        QVERIFY(writeBytes(m_root + "/live.mov", "movie"));
        QVERIFY(writePicture(m_root + "/still.png"));
        const LibraryAlbumSource source(std::nullopt);
        // With the second argument false, no video is found although the live photo's movie
        // exists; with it true, that movie is returned as a livePhoto item.
        auto without = source.fetchVideo(false, false, MediaOrientation::any);
        without.waitForFinished();
        QVERIFY(!without.result());
        auto with = source.fetchVideo(false, true, MediaOrientation::any);
        with.waitForFinished();
        QVERIFY(with.result());
        QCOMPARE(with.result()->kind(), VideoItem::Kind::livePhoto);
        QCOMPARE(with.result()->playerUrl(), QUrl::fromLocalFile(m_root + "/live.mov"));

        // Without access, no video even for the whole library.
        LibraryManager::setRoot(m_root + "/missing");
        auto denied = source.fetchVideo(false, true, MediaOrientation::any);
        denied.waitForFinished();
        QVERIFY(!denied.result());
    }

    // A video's shape from its track header, as ffprobe reads it; the widget's shape picks
    // among them, and with none of its shape any video plays.
    void videosAreChosenByTheirShape()
    {
        // Uses ffmpeg's test pattern to make a one-second H.264 clip of the given size, waiting up
        // to 60 s; it fails unless ffmpeg is on the path and exits with 0.
        const auto make = [](const QString& path, const char* size, const QStringList& more) {
            QProcess ffmpeg;
            ffmpeg.start("ffmpeg",
                         QStringList{"-v", "error", "-y", "-f", "lavfi", "-i",
                                     QString("testsrc=duration=1:size=%1:rate=5").arg(size), "-c:v",
                                     "libx264", "-pix_fmt", "yuv420p"} +
                             more + QStringList{path});
            return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
        };
        // ffprobe reports the coded width and height of the first video stream, together with any
        // rotation side data.
        const auto probed = [](const QString& path) {
            QProcess ffprobe;
            ffprobe.start("ffprobe",
                          {"-v", "error", "-select_streams", "v:0", "-show_entries",
                           "stream=width,height:stream_side_data=rotation", "-of", "json", path});
            ffprobe.waitForFinished(30000);
            const QJsonObject stream = QJsonDocument::fromJson(ffprobe.readAllStandardOutput())
                                           .object()["streams"]
                                           .toArray()
                                           .first()
                                           .toObject();
            QSize size(stream["width"].toInt(), stream["height"].toInt());
            const int rotation =
                stream["side_data_list"].toArray().first().toObject()["rotation"].toInt();
            // A rotation of 90 or -90 leaves a remainder, so the size is swapped; 0 and 180 keep
            // it.
            if (rotation % 180 != 0)
                size.transpose();
            return size;
        };
        QVERIFY(QDir().mkpath(m_root + "/Wide"));
        QVERIFY(QDir().mkpath(m_root + "/Mixed"));
        QVERIFY(make(m_root + "/Wide/a.mp4", "96x48", {}));
        QVERIFY(make(m_root + "/Mixed/a.mp4", "96x48", {}));
        QVERIFY(make(m_root + "/Mixed/b.mp4", "48x96", {}));
        QVERIFY(make(m_root + "/Mixed/c.mov", "48x96", {}));
        // Bytes that are no movie must give an invalid size, not zero or a guess.
        QVERIFY(writeBytes(m_root + "/Mixed/d.mp4", "no movie at all"));
        // The library's own header reading must agree with ffprobe for an .mp4 and for a .mov.
        for (const char* name : {"Wide/a.mp4", "Mixed/b.mp4", "Mixed/c.mov"}) {
            const QString path = m_root + "/" + name;
            QCOMPARE(LibraryAsset::videoPixelSize(path), probed(path));
        }
        QVERIFY(!LibraryAsset::videoPixelSize(m_root + "/Mixed/d.mp4").isValid());

        // Asks in turn, with live photos allowed, and returns the player file name or "none".
        const auto fetchedVideo = [](const LibraryAlbumSource& source, MediaOrientation shape) {
            auto future = source.fetchVideo(false, true, shape);
            future.waitForFinished();
            return future.result() ? future.result()->playerUrl().fileName() : QString("none");
        };
        // Mixed holds one wide clip, two tall clips and an unreadable file.
        const LibraryAlbumSource mixed(QStringLiteral("Mixed"));
        QStringList tall;
        for (int i = 0; i < 4; ++i)
            tall.append(fetchedVideo(mixed, MediaOrientation::portrait));
        // Portrait alternates between the two tall clips, so the wide clip and the unreadable file
        // are passed over.
        QCOMPARE(tall, (QStringList{"b.mp4", "c.mov", "b.mp4", "c.mov"}));
        QCOMPARE(fetchedVideo(mixed, MediaOrientation::landscape), "a.mp4");
        // Only wide videos in a tall widget: one of them rather than none.
        QCOMPARE(
            fetchedVideo(LibraryAlbumSource(QStringLiteral("Wide")), MediaOrientation::portrait),
            "a.mp4");
    }

    // Each export copies the 200000-byte file to a new UUID-named path inside
    // MediaTemporaryFolder.
    void exportedVideosAreNewPrivateCopies()
    {
        QVERIFY(writeBytes(m_root + "/clip.mp4", QByteArray(200000, 'v')));
        const QList<LibraryAsset> assets = LibraryManager::assets(std::nullopt);
        QCOMPARE(assets.size(), 1);
        const auto first = LibraryManager::exportItem(assets.first());
        const auto second = LibraryManager::exportItem(assets.first());
        QVERIFY(std::holds_alternative<QUrl>(first) && std::holds_alternative<QUrl>(second));
        const QString a = std::get<QUrl>(first).toLocalFile();
        const QString b = std::get<QUrl>(second).toLocalFile();
        QVERIFY(a != b);
        QCOMPARE(QFileInfo(a).path(), MediaTemporaryFolder::path());
        // The file name without its last extension must parse as a UUID.
        QVERIFY(!QUuid::fromString(QFileInfo(a).completeBaseName()).isNull());
        QFile copy(a);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray(200000, 'v'));
        // The temporary folder must grant nothing to group or others, only to the owner.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(MediaTemporaryFolder::path()).permissions() & others,
                 QFile::Permissions());
    }

    // The asset is listed first and its file removed afterwards, so the export itself is what
    // fails.
    void aFailedExportLeavesNothing()
    {
        QVERIFY(writeBytes(m_root + "/clip.mp4", "movie"));
        const LibraryAsset asset = LibraryManager::assets(std::nullopt).first();
        const QStringList before = QDir(MediaTemporaryFolder::path()).entryList(QDir::Files);
        QVERIFY(QFile::remove(m_root + "/clip.mp4"));
        QVERIFY(std::holds_alternative<std::monostate>(LibraryManager::exportItem(asset)));
        // A failed copy leaves no partial file behind in the temporary folder.
        QCOMPARE(QDir(MediaTemporaryFolder::path()).entryList(QDir::Files), before);
    }
};

TIRVELLE_TEST_MAIN(PhotoLibraryTest)
#include "tst_PhotoLibrary.moc"
