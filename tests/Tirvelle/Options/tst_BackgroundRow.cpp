/*
 * Tests the background photo options. It covers the GLib-style addresses used by the shared
 * thumbnail cache, how the picker reads that cache, and importing picked files into the picture
 * folder. It also checks that a newer pick replaces an older one still running, and how
 * BackgroundRowModel reads and writes a SampleWidget window's photo source. The thumbnail test
 * changes XDG_CACHE_HOME and the library root for the whole process and puts both back with a
 * scope guard. It also runs the external convert and mkfifo tools, and the import test runs
 * sha256sum to compare copies by content.
 */
#include "tests/Support/SampleWidget.h"
#include "tests/Support/TestMain.h"

#include "Tirvelle/Options/BackgroundRowModel.h"
#include "Tirvelle/Options/FileSourceImport.h"
#include "Tirvelle/Options/PhotoPickerModel.h"

#include "Brannox/Media/DataSource.h"
#include "Brannox/Media/FileBookmark.h"
#include "Brannox/Media/LibraryAlbumSource.h"
#include "Brannox/Media/LibraryManager.h"
#include "Brannox/Media/LocalURLSource.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace Brannox;
using namespace Tirvelle;
using Tirvelle::Test::SampleWidget;

namespace {

// Runs sha256sum on one file and returns the hex digest, which is the first space-separated field
// of its output; returns an empty string if the process does not finish.
QString sha256sum(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("sha256sum"), {path});
    if (!process.waitForFinished())
        return {};
    return QString::fromLatin1(process.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure, not only a failed open.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class BackgroundRowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The address and name the shared thumbnail cache knows a file by; the expected values are
    // GLib's (g_filename_to_uri, then MD5), as file managers name their thumbnails.
    void thumbnailNamesAreGLibs_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("uri");
        QTest::addColumn<QByteArray>("md5");
        // Blanks and "#" are percent-encoded; slashes are kept.
        QTest::newRow("blank and hash")
            << "/home/ann/Videos/Summer trip #1.mp4"
            << QByteArray("file:///home/ann/Videos/Summer%20trip%20%231.mp4")
            << QByteArray("bd57218f8d030ec01ba37956ffdf394f");
        // Apostrophes and parentheses are kept as written; brackets and "%" are percent-encoded.
        QTest::newRow("sub-delimiters kept")
            << "/home/ann/Videos/it's (2024) [final] 100%.mp4"
            << QByteArray("file:///home/ann/Videos/it's%20(2024)%20%5Bfinal%5D%20100%25.mp4")
            << QByteArray("399bca41619fd53216d49e6203ebf2c2");
        // Each accented letter becomes its two UTF-8 bytes, each percent-encoded.
        QTest::newRow("UTF-8") << QStringLiteral("/home/ann/Videos/\u00E9t\u00E9.mp4")
                               << QByteArray("file:///home/ann/Videos/%C3%A9t%C3%A9.mp4")
                               << QByteArray("c6dbc4d183dd959c9083f49fba62f81a");
    }
    void thumbnailNamesAreGLibs()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, uri);
        QFETCH(QByteArray, md5);
        QCOMPARE(PhotoPickerModel::thumbnailUri(path), uri);
        // The cache file name is the MD5 hex of the URI, so this also checks that the expected
        // address gives the expected name.
        QCOMPARE(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex(), md5);
    }

    // The video grid shows the desktop's current thumbnails: one whose "Thumb::MTime" is not
    // the file's, one for another address and anything but a regular file are passed over.
    void videosShowTheSharedThumbnails()
    {
        QTemporaryDir dir;
        const QString library = dir.filePath("Pictures");
        QVERIFY(QDir().mkpath(library + "/Favorites"));
        // Five videos, one per case: a current thumbnail, a stale one, one for another address, a
        // FIFO in the thumbnail's place, and none at all.
        const QStringList videos = {
            library + "/Favorites/current one.mp4", library + "/Favorites/stale.mp4",
            library + "/Favorites/other address.mp4", library + "/Favorites/fifo.mp4",
            library + "/Favorites/none.mp4"};
        for (const QString& video : videos)
            QVERIFY(writeFile(video, "not really a movie"));
        const QString cache = dir.filePath("cache");
        QVERIFY(QDir().mkpath(cache + "/thumbnails/normal"));
        // Where the cache keeps a video's thumbnail: <cache>/thumbnails/normal/<MD5 hex of its
        // URI>.png.
        const auto thumbnailPath = [&](const QString& video) {
            return cache + "/thumbnails/normal/" +
                   QCryptographicHash::hash(PhotoPickerModel::thumbnailUri(video),
                                            QCryptographicHash::Md5)
                       .toHex() +
                   ".png";
        };
        // Writes a red 128x72 PNG whose text keys say which URI and modification time (in seconds)
        // it was made for.
        const auto writeThumbnail = [&](const QString& video, QByteArray uri, qint64 mtime) {
            QImage image(128, 72, QImage::Format_RGB32);
            image.fill(Qt::red);
            image.setText("Thumb::URI", QString::fromUtf8(uri));
            image.setText("Thumb::MTime", QString::number(mtime));
            return image.save(thumbnailPath(video), "PNG");
        };
        const auto mtime = [](const QString& path) {
            return QFileInfo(path).lastModified().toSecsSinceEpoch();
        };
        // The current one as ImageMagick writes it: its keys after the picture data ("%%" is
        // its escape for "%").
        QCOMPARE(QProcess::execute("convert",
                                   {"-size", "128x72", "xc:red", "-set", "Thumb::URI",
                                    QString::fromUtf8(PhotoPickerModel::thumbnailUri(videos[0]))
                                        .replace(u'%', QStringLiteral("%%")),
                                    "-set", "Thumb::MTime", QString::number(mtime(videos[0])),
                                    thumbnailPath(videos[0])}),
                 0);
        // Sixty seconds older than the file, so its Thumb::MTime no longer matches the file's.
        QVERIFY(writeThumbnail(videos[1], PhotoPickerModel::thumbnailUri(videos[1]),
                               mtime(videos[1]) - 60));
        // Its MTime matches, but its URI names another file.
        QVERIFY(writeThumbnail(videos[2], "file:///somewhere/else.mp4", mtime(videos[2])));
        // Something that is not a regular file sits at the path where the thumbnail would be.
        QCOMPARE(QProcess::execute("mkfifo", {thumbnailPath(videos[3])}), 0);

        // Saved so the guard can restore the caller's value.
        const QByteArray previousCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache.toUtf8());
        LibraryManager::setRoot(library);
        // The guard also runs when a failed check returns from the test early.
        const auto restore = qScopeGuard([&] {
            LibraryManager::setRoot({});
            qputenv("XDG_CACHE_HOME", previousCache);
        });
        PhotoPickerModel picker;
        picker.setVideo(true);
        // All five videos are listed, whatever their thumbnails are like.
        QCOMPARE(picker.items().size(), videos.size());
        QSignalSpy changed(&picker, &PhotoPickerModel::thumbnailsChanged);
        picker.loadThumbnails();
        // Loading ends with a single thumbnailsChanged.
        QTRY_COMPARE(changed.size(), 1);
        const QVariantMap thumbnails = picker.thumbnails();
        // Keys are the videos' file URLs; only the current one survives the checks.
        QCOMPARE(thumbnails.keys(), QStringList{QUrl::fromLocalFile(videos[0]).toString()});
        const QString data = thumbnails.first().toString();
        QVERIFY(data.startsWith("data:image/png;base64,"));
        // The value is a data URL: the part after its first comma is the Base64 PNG.
        const QImage shown = QImage::fromData(
            QByteArray::fromBase64(data.mid(data.indexOf(u',') + 1).toLatin1()), "PNG");
        QCOMPARE(shown.size(), QSize(128, 72));
        QCOMPARE(shown.pixelColor(10, 10), QColor(Qt::red));
    }

    void anImportedFileIsAnExactCopyUnderANewName()
    {
        QTemporaryDir dir;
        // The name holds characters a shell would treat specially; the copies are compared by
        // contents, and their names are checked separately.
        const QString picked = dir.filePath("Holiday; rm -rf ~ $(x).JPG");
        QByteArray bytes;
        // 100000 bytes counting up in steps of 7 and wrapping at the char's width, so the content
        // is not uniform.
        for (int i = 0; i < 100000; ++i)
            bytes.append(char(i * 7));
        QVERIFY(writeFile(picked, bytes));

        const auto first = FileSourceImport::copyIntoPictureFolder(picked);
        const auto second = FileSourceImport::copyIntoPictureFolder(picked);
        // Importing the same file twice gives two different names.
        QVERIFY(first && second && *first != *second);
        for (const QString& copy : {*first, *second}) {
            const QFileInfo info(copy);
            QCOMPARE(info.path(), FileSourceImport::pictureFolder());
            // Each copy's base name parses as a UUID; only the suffix comes from the picked name.
            QVERIFY(!QUuid::fromString(info.completeBaseName()).isNull());
            QCOMPARE(info.suffix(), "JPG");
            QCOMPARE(sha256sum(copy), sha256sum(picked));
        }
    }

    void onlyAPlainExtensionIsKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        // No dot, so no suffix.
        QTest::newRow("none") << "picture"
                              << "";
        // A character other than a letter or digit drops the suffix.
        QTest::newRow("odd characters") << "picture.p$g"
                                        << "";
        // A 26-letter suffix is dropped as too long.
        QTest::newRow("very long") << "picture.abcdefghijklmnopqrstuvwxyz"
                                   << "";
        QTest::newRow("plain") << "picture.webp"
                               << "webp";
    }

    void onlyAPlainExtensionIsKept()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(name), "x"));
        const auto copy = FileSourceImport::copyIntoPictureFolder(dir.filePath(name));
        QVERIFY(copy);
        // QTEST compares against the "suffix" column of the current row.
        QTEST(QFileInfo(*copy).suffix(), "suffix");
    }

    void aFolderIsTakenAsItIs()
    {
        QTemporaryDir dir;
        const QVariantMap keys = FileSourceImport::importPath(dir.path());
        // A folder is imported as a bookmark to it, not copied, and resolves to its absolute path.
        const auto source = FilesSource::fromComponents(keys);
        QVERIFY(source && source->folder);
        QCOMPARE(FileBookmark::resolve(source->bookmark), QDir(dir.path()).absolutePath());
    }

    void aNewerPickWins()
    {
        QTemporaryDir dir;
        // The first pick is a 20 MiB file; the second, a folder, is the only one that may be
        // reported.
        QVERIFY(writeFile(dir.filePath("big.png"), QByteArray(20 * 1024 * 1024, 'b')));
        QVERIFY(QDir().mkpath(dir.filePath("folder")));
        FileSourceImport import;
        QSignalSpy chosen(&import, &FileSourceImport::sourceChosen);
        import.choose(QUrl::fromLocalFile(dir.filePath("big.png")));
        import.choose(QUrl::fromLocalFile(dir.filePath("folder")));
        QTRY_COMPARE(chosen.size(), 1);
        QTest::qWait(300); // the first copy has ended by now and said nothing
        // Still one signal after the wait, so the superseded copy emits nothing.
        QCOMPARE(chosen.size(), 1);
        QVERIFY(FilesSource::fromComponents(chosen.first().first().toMap())->folder);
    }

    void aNewerPhotoPickWins()
    {
        QTemporaryDir dir;
        // 30 MiB for the first pick, so loading is still under way when the second pick comes.
        QVERIFY(writeFile(dir.filePath("slow.png"), QByteArray(30 * 1024 * 1024, 's')));
        QVERIFY(writeFile(dir.filePath("quick.png"), "quick"));
        PhotoPickerModel picker;
        QSignalSpy loaded(&picker, &PhotoPickerModel::loaded);
        picker.pick(QUrl::fromLocalFile(dir.filePath("slow.png")));
        QVERIFY(picker.isLoading());
        picker.pick(QUrl::fromLocalFile(dir.filePath("quick.png")));
        QTRY_COMPARE(loaded.size(), 1);
        QTest::qWait(300);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().first().toByteArray(), QByteArray("quick"));
        QVERIFY(!picker.isLoading());
        // An empty URL reports loaded with empty bytes.
        picker.pick(QUrl());
        QCOMPARE(loaded.last().first().toByteArray(), QByteArray());
    }

    void theKindFollowsTheWindowsSource()
    {
        SampleWidget widget(false);
        BackgroundRowModel model;
        model.setWidget(&widget);
        // A window with no photo source reads as none.
        QCOMPARE(model.sourceType(), BackgroundRowModel::SourceType::none);

        widget.editWindow([](WidgetWindow& w) {
            w.setPhotoSource(std::make_shared<LibraryAlbumSource>(QStringLiteral("Trip")));
        });
        // Each check uses a new model, set on the widget after the window was edited.
        BackgroundRowModel albumRow;
        albumRow.setWidget(&widget);
        QCOMPARE(albumRow.sourceType(), BackgroundRowModel::SourceType::album);
        QCOMPARE(albumRow.albumIdentifier(), QVariant("Trip"));
        // Clearing the identifier keeps an album source but leaves it without an album.
        albumRow.setAlbumIdentifier(QVariant());
        QVERIFY(!std::dynamic_pointer_cast<const LibraryAlbumSource>(widget.window().photoSource())
                     ->albumIdentifier());

        // Raw picture data reads as the photo kind.
        widget.editWindow(
            [](WidgetWindow& w) { w.setPhotoSource(std::make_shared<DataSource>("x")); });
        BackgroundRowModel photoRow;
        photoRow.setWidget(&widget);
        QCOMPARE(photoRow.sourceType(), BackgroundRowModel::SourceType::photo);
    }

    void choosingAKindKeepsTheBackgroundUntilAChoice()
    {
        SampleWidget widget(false);
        widget.editWindow(
            [](WidgetWindow& w) { w.setPhotoSource(std::make_shared<DataSource>("old")); });
        BackgroundRowModel model;
        model.setWidget(&widget);
        QSignalSpy saved(&widget, &BaseWidget::changed);

        // Choosing a kind alone keeps the old source and saves nothing.
        model.setSourceType(BackgroundRowModel::SourceType::file);
        QVERIFY(widget.window().photoSource());
        QCOMPARE(saved.size(), 0);

        QTemporaryDir dir;
        // Choosing files replaces the source and emits changed exactly once.
        model.chooseFiles(FileSourceImport::importPath(dir.path()));
        QCOMPARE(widget.window().photoSource()->kind(), MediaSourceKind::file);
        QCOMPARE(saved.size(), 1);

        // Empty data is ignored, and the file source stays.
        model.choosePhotoData({});
        QCOMPARE(widget.window().photoSource()->kind(), MediaSourceKind::file);
        model.choosePhotoData("picture");
        const auto first = widget.window().photoSource()->id();
        // The same bytes chosen twice still give a source with a new id.
        model.choosePhotoData("picture");
        QVERIFY(widget.window().photoSource()->id() != first);

        model.setPhotoBlur(true);
        model.setPhotoOverlay(true);
        QVERIFY(widget.window().photoBlur() && widget.window().photoOverlay());

        // A number from QML that names no kind changes nothing.
        model.setSourceType(BackgroundRowModel::SourceType(9));
        QVERIFY(widget.window().photoSource());
        // none removes the photo source.
        model.setSourceType(BackgroundRowModel::SourceType::none);
        QVERIFY(!widget.window().photoSource());
        // The flags stay for the next photo.
        QVERIFY(widget.window().photoBlur());
    }

    void theSegmentsOffered()
    {
        SampleWidget widget(false);
        BackgroundRowModel model;
        model.setWidget(&widget);
        const auto titles = [&model] {
            QStringList titles;
            for (const QVariant& segment : model.segments())
                titles.append(segment.toMap().value(QStringLiteral("title")).toString());
            return titles;
        };
        // With no album source the three segments are None, File and Photo.
        QCOMPARE(titles(), (QStringList{"None", "File", "Photo"}));
        widget.editWindow([](WidgetWindow& w) {
            w.setPhotoSource(std::make_shared<LibraryAlbumSource>(QStringLiteral("Trip")));
        });
        BackgroundRowModel albumRow;
        albumRow.setWidget(&widget);
        // With an album source, an album segment is offered last.
        QCOMPARE(albumRow.segments().last().toMap().value(QStringLiteral("value")),
                 QVariant(int(BackgroundRowModel::SourceType::album)));
    }
};

TIRVELLE_TEST_MAIN(BackgroundRowTest)
#include "tst_BackgroundRow.moc"
