/*
 * Checks how LocalURLSource turns a folder or a single file, given through FilesSource, into
 * pictures and videos, either in turn or at random. The helpers block on each returned future and
 * reduce the result to a bare file name, or "none" when nothing came back. The in-turn position is
 * kept apart from the path: copies of one source share it and pictures and videos advance it
 * together, while a source decoded from its stored form starts afresh. Because that state outlives
 * a test, init clears it first. The tests also cover which files the walk lists, passing over
 * unreadable or hostile files, decode sizes and bookmark round trips.
 */
#include "MediaTree.h"
#include "tests/Support/TestMain.h"

#include "Brannox/Media/DataSource.h"
#include "Brannox/Media/FileBookmark.h"
#include "Brannox/Media/LibraryAlbumSource.h"
#include "Brannox/Media/LibraryManager.h"
#include "Brannox/Media/LocalURLSource.h"
#include "Brannox/Media/MediaSourceFactory.h"
#include "Brannox/Media/PictureFile.h"

#include <QImageReader>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace Brannox;
using namespace Tirvelle::Test;

namespace {

LocalURLSource sourceFor(const QString& path)
{
    return LocalURLSource(FilesSource::fromPath(path));
}

// An empty outer result (the fetch failed) and an empty inner one (nothing to show) both give
// "none". The std::get throws unless the origin holds a QUrl, so this suits only sources whose
// origin is a local file, not library assets.
QString fileOf(const PhotoFetch& fetch)
{
    if (!fetch || !*fetch)
        return QStringLiteral("none");
    return QFileInfo(std::get<QUrl>((*fetch)->origin()).toLocalFile()).fileName();
}

QString fetchName(const LocalURLSource& source, bool random)
{
    // Blocks until the fetch is done, so each call sees the position left by the one before it.
    QFuture<PhotoFetch> future = source.fetchImage(random, MediaOrientation::any);
    future.waitForFinished();
    return fileOf(future.result());
}

QString videoName(const LocalURLSource& source, bool random, const QSet<QUrl>& avoiding = {})
{
    auto future = source.fetchVideo(random, false, MediaOrientation::any, avoiding);
    future.waitForFinished();
    const auto item = future.result();
    // A null item gives "none"; otherwise only the file name of the player URL is kept.
    return item ? QFileInfo(item->playerUrl().toLocalFile()).fileName() : QStringLiteral("none");
}

} // namespace

class LocalURLSourceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function, so the remembered last paths from an earlier test cannot
    // change which file comes next.
    void init() { LocalURLSource::resetLastPaths(); }

    // The expected list shows the walk's rules. It goes depth first, with b/d/e.jpg before
    // b/f.bmp, and sorts by name. Suffixes match in any case, as c.JPG shows, and a file is listed
    // by its name, not its content, so i.webp holding "x" is kept. Hidden files and folders are
    // skipped. Links to folders are not entered: b/loop would otherwise recurse for ever, and
    // c-outside would leak o.png in. A link to a file, k.png, counts as a file.
    void walksDepthFirstInNameOrderWithoutFollowingLinks()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(writePicture(root + "/a.png"));
        QVERIFY(writePicture(root + "/b/c.JPG"));
        QVERIFY(writePicture(root + "/b/d/e.jpg"));
        QVERIFY(writePicture(root + "/b/f.bmp"));
        QVERIFY(writePicture(root + "/g.jpeg"));
        QVERIFY(writeBytes(root + "/h.heic", "x"));
        QVERIFY(writeBytes(root + "/i.webp", "x"));
        QVERIFY(writePicture(root + "/.hidden.png"));
        QVERIFY(writePicture(root + "/.hiddenFolder/j.png"));
        QVERIFY(writeBytes(root + "/clip.mp4", "x"));
        // A link back to the top and one to a folder outside: neither is walked.
        QVERIFY(QFile::link(root, root + "/b/loop"));
        QTemporaryDir outside;
        QVERIFY(writePicture(outside.path() + "/o.png"));
        QVERIFY(QFile::link(outside.path(), root + "/c-outside"));
        // A link to a file is a file.
        QVERIFY(QFile::link(root + "/a.png", root + "/k.png"));

        QStringList names;
        for (const QString& path :
             LocalURLSource::walk(root, LocalURLSource::imageFileExtensions()))
            names.append(QDir(root).relativeFilePath(path));
        QCOMPARE(names, (QStringList{"a.png", "b/c.JPG", "b/d/e.jpg", "b/f.bmp", "g.jpeg", "i.webp",
                                     "k.png"}));
        // Only clip.mp4 has a video suffix; the picture and unknown suffixes are not counted.
        QCOMPARE(LocalURLSource::walk(root, LocalURLSource::videoFileExtensions()).size(), 1);
    }

    void inTurnGoesRoundAndVideosTakeTheNextPlace()
    {
        QTemporaryDir dir;
        for (const char* name : {"A.png", "B.png", "C.png"})
            QVERIFY(writePicture(dir.filePath(name)));
        for (const char* name : {"V1.mp4", "V2.mp4", "V3.mp4", "V4.mp4"})
            QVERIFY(writeBytes(dir.filePath(name), "video"));
        const LocalURLSource source = sourceFor(dir.path());
        const LocalURLSource copy = source;
        // The copy shares the position with the original, so it gets the second place, B, rather
        // than starting over at A.
        QCOMPARE(fetchName(source, false), "A.png");
        QCOMPARE(fetchName(copy, false), "B.png");
        // A and B took the first two places, so the video fetch takes the third, which among V1 to
        // V4 is V3. The next picture fetch has run past the three pictures and wraps back to A.
        QCOMPARE(videoName(source, false), "V3.mp4");
        QCOMPARE(fetchName(source, false), "A.png");
        // A new source decoded from the stored form starts again.
        const auto decoded = LocalURLSource::fromComponents(source.subcomponents());
        QVERIFY(decoded);
        QCOMPARE(fetchName(*decoded, false), "A.png");
    }

    void randomAvoidsTheLastPick()
    {
        QTemporaryDir dir;
        QVERIFY(writePicture(dir.filePath("one.png")));
        QVERIFY(writePicture(dir.filePath("two.png")));
        const LocalURLSource source = sourceFor(dir.path());
        // With only two pictures, avoiding the last pick forces strict alternation after the
        // first, unpredictable one.
        const QString first = fetchName(source, true);
        QVERIFY(first == "one.png" || first == "two.png");
        QString previous = first;
        for (int i = 0; i < 6; ++i) {
            const QString next = fetchName(source, true);
            QVERIFY(next != previous);
            previous = next;
        }
    }

    // Two widgets on one folder of two videos, fetching in turn: each one's random pick never
    // repeats its own last video, whatever the other widget took.
    void randomVideosAvoidEachWidgetsOwnLast()
    {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("one.mp4"), "movie"));
        QVERIFY(writeBytes(dir.filePath("two.mp4"), "movie"));
        const LocalURLSource first = sourceFor(dir.path());
        const LocalURLSource second = sourceFor(dir.path());
        // Each source remembers its own last video, so the other source's pick must not sway it.
        QString firstLast = videoName(first, true);
        QString secondLast = videoName(second, true);
        for (int i = 0; i < 6; ++i) {
            const QString firstNext = videoName(first, true);
            const QString secondNext = videoName(second, true);
            QVERIFY2(
                firstNext != firstLast && secondNext != secondLast,
                qPrintable(firstLast + " " + firstNext + ", " + secondLast + " " + secondNext));
            firstLast = firstNext;
            secondLast = secondNext;
        }
    }

    // The videos of a round that could not play are left out, in turn and at random; with
    // every one of them left out there is none.
    void videoFetchesLeaveOutTheAvoided_data()
    {
        QTest::addColumn<bool>("random");
        QTest::newRow("in turn") << false;
        QTest::newRow("random") << true;
    }
    void videoFetchesLeaveOutTheAvoided()
    {
        QFETCH(bool, random);
        QTemporaryDir dir;
        for (const char* name : {"a.mp4", "b.mp4", "c.mp4"})
            QVERIFY(writeBytes(dir.filePath(name), "movie"));
        const LocalURLSource folder = sourceFor(dir.path());
        // The avoided set holds URLs. In turn, four fetches would wrap onto a.mp4 and c.mp4 if
        // they were not left out; at random, only b.mp4 remains.
        const QSet<QUrl> avoided{QUrl::fromLocalFile(dir.filePath("a.mp4")),
                                 QUrl::fromLocalFile(dir.filePath("c.mp4"))};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(videoName(folder, random, avoided), "b.mp4");
        // Once all three are avoided the fetch ends with no item instead of looping or falling
        // back to an avoided one.
        QCOMPARE(
            videoName(folder, random, avoided + QSet{QUrl::fromLocalFile(dir.filePath("b.mp4"))}),
            "none");
    }

    void aSinglePictureIsAlwaysTheOne()
    {
        QTemporaryDir dir;
        QVERIFY(writePicture(dir.filePath("only.png")));
        const LocalURLSource folder = sourceFor(dir.path());
        const LocalURLSource file = sourceFor(dir.filePath("only.png"));
        for (int i = 0; i < 3; ++i) {
            // Random picking cannot avoid the last pick here, so with one candidate it repeats
            // that pick instead of returning nothing.
            QCOMPARE(fetchName(folder, true), "only.png");
            QCOMPARE(fetchName(folder, false), "only.png");
            QCOMPARE(fetchName(file, false), "only.png");
        }
    }

    void undecodablePicturesGiveNone()
    {
        QTemporaryDir dir;
        // writeBytes creates the "folder" directory on the way. broken.png is listed by its suffix
        // but does not decode, so it yields "none" rather than an error.
        QVERIFY(writeBytes(dir.filePath("folder/broken.png"), "not a picture"));
        QVERIFY(writeBytes(dir.filePath("notes.txt"), "text"));
        QCOMPARE(fetchName(sourceFor(dir.filePath("folder")), true), "none");
        QCOMPARE(fetchName(sourceFor(dir.filePath("folder")), false), "none");
        // A file chosen directly that is no picture gives nothing as well.
        QCOMPARE(fetchName(sourceFor(dir.filePath("notes.txt")), false), "none");
        // An empty folder.
        QVERIFY(QDir().mkpath(dir.filePath("empty")));
        // An empty folder gives "none" for both pictures and videos.
        QCOMPARE(fetchName(sourceFor(dir.filePath("empty")), true), "none");
        QCOMPARE(videoName(sourceFor(dir.filePath("empty")), true), "none");
    }

    // Reading any of them would wait for ever or take gigabytes.
    void hostileFilesAreNeverRead()
    {
        QTemporaryDir dir;
        // The hostile files sit beside one good picture in the same folder, so every pick, in turn
        // or at random, must skip them.
        QVERIFY(writeHostileFiles(dir.path()));
        QVERIFY(writePicture(dir.filePath("good.png")));
        const LocalURLSource folder = sourceFor(dir.path());
        QStringList inTurn;
        for (int i = 0; i < 5; ++i)
            inTurn.append(fetchName(folder, false));
        // Passed over at once: the one picture that reads is shown every time.
        QCOMPARE(inTurn, QStringList(5, "good.png"));
        for (int i = 0; i < 8; ++i)
            QCOMPARE(fetchName(folder, true), "good.png");
        // Each hostile file chosen directly still gives "none", within the blocking wait.
        for (const char* name : {"fifo.png", "fifo-link.png", "zero.jpg", "sparse.jpg"})
            QCOMPARE(fetchName(sourceFor(dir.filePath(name)), false), "none");
    }

    // Only what a decoder here reads is listed; TIFF is among them.
    void listedPicturesDecode()
    {
        const QList<QByteArray> decodable = QImageReader::supportedImageFormats();
        for (const QString& suffix : LocalURLSource::imageFileExtensions())
            QVERIFY2(decodable.contains(suffix.toLatin1()), qPrintable(suffix));
        QVERIFY(LocalURLSource::imageFileExtensions().contains("tiff"));

        QTemporaryDir dir;
        QVERIFY(writePicture(dir.filePath("scan.tiff")));
        QVERIFY(writeBytes(dir.filePath("letter.pdf"), "%PDF-1.4"));
        QCOMPARE(LocalURLSource::walk(dir.path(), LocalURLSource::imageFileExtensions()).size(),
                 decodable.contains("pdf") ? 2 : 1);
        QCOMPARE(fetchName(sourceFor(dir.path()), true), "scan.tiff");
        QCOMPARE(fetchName(sourceFor(dir.path()), false), "scan.tiff");
    }

    // A broken picture first in name order: the next one that reads shows at once.
    void anUnreadablePictureIsPassedOver()
    {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("a-junk.jpg"), QByteArray(1000, 'x')));
        QVERIFY(writePicture(dir.filePath("b.png")));
        QVERIFY(writeBytes(dir.filePath("c-junk.png"), QByteArray(1000, 'y')));
        QVERIFY(writePicture(dir.filePath("d.png")));
        const LocalURLSource folder = sourceFor(dir.path());
        QStringList inTurn;
        for (int i = 0; i < 3; ++i)
            inTurn.append(fetchName(folder, false));
        // In turn, a-junk.jpg is skipped to b.png, c-junk.png is skipped to d.png, and the third
        // fetch wraps past a-junk.jpg to b.png again.
        QCOMPARE(inTurn, (QStringList{"b.png", "d.png", "b.png"}));
        for (int i = 0; i < 6; ++i) {
            const QString random = fetchName(folder, true);
            QVERIFY2(random == "b.png" || random == "d.png", qPrintable(random));
        }
    }

    // A folder, an album and a single file show the same kinds of picture: whatever the
    // installed decoders read.
    void everySourceReadsWhatTheDecodersRead_data()
    {
        QTest::addColumn<QString>("suffix");
        for (const char* suffix : {"webp", "tif", "tiff", "TIF", "png", "jpg", "bmp"})
            QTest::newRow(suffix) << QString::fromLatin1(suffix);
    }
    void everySourceReadsWhatTheDecodersRead()
    {
        QFETCH(QString, suffix);
        // A missing plugin fails the row with this message instead of skipping it.
        QVERIFY2(QImageReader::supportedImageFormats().contains(suffix.toLower().toLatin1()),
                 "the decoder is not installed (qt6-image-formats-plugins)");
        QTemporaryDir dir;
        const QString name = "picture." + suffix;
        QImage image(QSize(4, 3), QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(QDir().mkpath(dir.filePath("folder")));
        QVERIFY(QDir().mkpath(dir.filePath("library/Album")));
        // Qt is given the lower-case format, while the file name keeps the row's case, e.g.
        // "picture.TIF".
        QVERIFY(image.save(dir.filePath("folder/" + name), suffix.toLower().toLatin1()));
        QVERIFY(QFile::copy(dir.filePath("folder/" + name), dir.filePath("library/Album/" + name)));

        QCOMPARE(fetchName(sourceFor(dir.filePath("folder")), false), name);
        QCOMPARE(fetchName(sourceFor(dir.filePath("folder")), true), name);
        QCOMPARE(fetchName(sourceFor(dir.filePath("folder/" + name)), false), name);

        LibraryManager::setRoot(dir.filePath("library"));
        auto future =
            LibraryAlbumSource(QStringLiteral("Album")).fetchImage(false, MediaOrientation::any);
        future.waitForFinished();
        // The library root is global, so it is cleared straight after the fetch and before any
        // check that could return early.
        LibraryManager::setRoot({});
        const PhotoFetch fetch = future.result();
        QVERIFY(fetch && *fetch);
        // An album fetch reports a MediaAsset whose identifier is the path under the library root,
        // e.g. "Album/picture.png".
        QCOMPARE(std::get<MediaAsset>((*fetch)->origin()).localIdentifier, "Album/" + name);
    }

    // Pictures are decoded no larger than what covers the view they are shown in (a JPEG
    // scales in its decoder), turned by their orientation tag where the source turns them; a
    // smaller picture stays as it is.
    void picturesAreReadAtTheShownSize_data()
    {
        // The file is 1200x900 and is scaled to the smallest size that covers the view, never
        // enlarged. A 300x100 view gives a factor of max(300/1200, 100/900) = 0.25, so 300x225. A
        // 100x300 view gives max(100/1200, 300/900) = 1/3, so 400x300. A 2000x10 view would need
        // enlarging, so the picture stays at 1200x900, as it does with no size at all.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QSize>("read");
        for (const char* kind : {"folder", "file", "album", "data"}) {
            QTest::addRow("%s, wide view", kind) << kind << QSize(300, 100) << QSize(300, 225);
            QTest::addRow("%s, tall view", kind) << kind << QSize(100, 300) << QSize(400, 300);
            QTest::addRow("%s, larger view", kind) << kind << QSize(2000, 10) << QSize(1200, 900);
            QTest::addRow("%s, no size", kind) << kind << QSize() << QSize(1200, 900);
        }
    }
    void picturesAreReadAtTheShownSize()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, shown);
        QFETCH(QSize, read);
        QTemporaryDir dir;
        QVERIFY(writePicture(dir.filePath("Album/photo.jpg"), QSize(1200, 900)));
        LibraryManager::setRoot(dir.path());
        // Restores the global library root however the test leaves, including a failed QVERIFY.
        const auto restore = qScopeGuard([] { LibraryManager::setRoot({}); });
        // All four kinds are driven through the common PhotoSource interface with the same call.
        std::shared_ptr<const PhotoSource> source;
        if (kind == "folder")
            source = std::make_shared<LocalURLSource>(FilesSource::fromPath(dir.filePath("Album")));
        else if (kind == "file")
            source = std::make_shared<LocalURLSource>(
                FilesSource::fromPath(dir.filePath("Album/photo.jpg")));
        else if (kind == "album")
            source = std::make_shared<LibraryAlbumSource>(QStringLiteral("Album"));
        else
            source =
                std::make_shared<DataSource>(*PictureFile::read(dir.filePath("Album/photo.jpg")));
        auto future = source->fetchImage(false, MediaOrientation::any, shown);
        future.waitForFinished();
        const PhotoFetch fetch = future.result();
        QVERIFY(fetch && *fetch);
        // Without a size the album reads at its own bound.
        if (kind == "album" && !shown.isValid())
            read = read.scaled(LibraryManager::pictureSide, LibraryManager::pictureSide,
                               Qt::KeepAspectRatio);
        QCOMPARE((*fetch)->image().size(), read);
    }

    void aChosenFileIsTheVideoWhateverItsName()
    {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("movie.data"), "x"));
        // A file chosen directly is taken as the video even though its suffix is not a video one.
        QCOMPARE(videoName(sourceFor(dir.filePath("movie.data")), true), "movie.data");
    }

    void unresolvedReferencesFail_data()
    {
        QTest::addColumn<QByteArray>("bookmark");
        // Each row holds bytes that must not resolve to a readable local path: a foreign record,
        // nothing at all, a file that does not exist, a relative path and an unknown format.
        QTest::newRow("another system's") << QByteArray("bplist00\x01\x02 some record");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("gone") << FileBookmark::make("/nonexistent/tirvelle/picture.png");
        QTest::newRow("relative path") << QByteArray("TVBK\x01pictures/a.png");
        QTest::newRow("newer version") << QByteArray("TVBK\x02/tmp");
    }

    void unresolvedReferencesFail()
    {
        QFETCH(QByteArray, bookmark);
        const LocalURLSource source(FilesSource{bookmark, true});
        QFuture<PhotoFetch> picture = source.fetchImage(false, MediaOrientation::any);
        picture.waitForFinished();
        // No value at all means the fetch failed, which is different from a fetch that succeeded
        // with nothing to show.
        QVERIFY(!picture.result().has_value());
        auto video = source.fetchVideo(false, false, MediaOrientation::any);
        video.waitForFinished();
        QVERIFY(!video.result());
        // Kept as it was for the next save.
        QCOMPARE(FilesSource::fromComponents(source.subcomponents())->bookmark, bookmark);
    }

    void bookmarksRoundTrip_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/home/user/Pictures";
        QTest::newRow("spaces and accents") << "/home/user/Fotos de días/2024 01.jpg";
        QTest::newRow("newline in a name") << "/tmp/a\nb.png";
    }

    void bookmarksRoundTrip()
    {
        QFETCH(QString, path);
        // Making and then resolving must give back the exact path, including non-ASCII characters
        // and an embedded newline.
        QCOMPARE(FileBookmark::resolve(FileBookmark::make(path)), path);
    }
};

TIRVELLE_TEST_MAIN(LocalURLSourceTest)
#include "tst_LocalURLSource.moc"
