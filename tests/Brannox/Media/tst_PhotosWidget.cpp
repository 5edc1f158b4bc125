/*
 * Checks how PhotosWidget turns stored components into its settings and photo source, and how it
 * writes them back. It also checks the source-choice methods and their signals, how authorization
 * follows the library root, and the order in which the first album is picked. A gallery preview's
 * real copy is checked too: it starts with the built-in pictures and later moves to the library.
 * The LibraryManager root is process-wide, so each test that sets it uses its own path under
 * m_dir, and cleanup clears it after every test function.
 */
#include "Brannox/Media/PhotosWidget.h"

#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Media/CatsSource.h"
#include "Brannox/Media/DataSource.h"
#include "Brannox/Media/LibraryAlbumSource.h"
#include "Brannox/Media/LibraryManager.h"
#include "Brannox/Media/RemoteURLSource.h"
#include "tests/Support/TestMain.h"

#include <QJsonDocument>
#include <QTemporaryDir>

using namespace Brannox;

namespace {

// Turns JSON text into Components through componentsFromJson; text that does not parse as a JSON
// object gives an empty object, so it decodes like "{}".
Components parse(const QString& json)
{
    return componentsFromJson(QJsonDocument::fromJson(json.toUtf8()).object());
}

} // namespace

class PhotosWidgetTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Runs after each test function, so a root set by one test (a missing folder, a plain file)
    // cannot change the authorization seen by the next.
    void cleanup() { LibraryManager::setRoot({}); }

    // Each row gives stored JSON and the expected decoded values. Keys that are absent leave the
    // defaults: rotate 300, pickLayout true, the other switches false, and the kind "cats".
    void decodes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("rotate");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("shuffle");
        QTest::addColumn<bool>("originalRatio");
        QTest::addColumn<bool>("pickLayout");
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty") << "{}" << 300.0 << false << false << false << true << "cats";
        // Only a JSON number sets rotate: the text "60" leaves the default 300, while the number
        // 60 gives 60.0.
        QTest::newRow("rotate as text")
            << R"({"rotate": "60"})" << 300.0 << false << false << false << true << "cats";
        QTest::newRow("rotate as number")
            << R"({"rotate": 60})" << 60.0 << false << false << false << true << "cats";
        QTest::newRow("switches") << R"({"repeatMode": true, "shuffleMode": true,
                                         "originalRatio": true, "pickLayout": false})"
                                  << 300.0 << true << true << true << false << "cats";
        // Switches are taken only from JSON booleans: "yes", "no" and 2 all leave their defaults,
        // so pickLayout stays true here.
        QTest::newRow("switches of other types")
            << R"({"repeatMode": "yes", "pickLayout": "no", "originalRatio": 2})" << 300.0 << false
            << false << false << true << "cats";
        QTest::newRow("web address")
            << R"({"photoSource": "url", "url": "https://example.org/a.jpg"})" << 300.0 << false
            << false << false << true << "url";
        QTest::newRow("album") << R"({"photoSource": "album", "album": "Trips"})" << 300.0 << false
                               << false << false << true << "album";
        // Picture data that decodes gives the "photo" kind; the next row's data does not decode,
        // so the widget falls back to the built-in "cats" source instead of failing.
        QTest::newRow("embedded picture") << R"({"photoSource": "image", "psImage": "AAAA"})"
                                          << 300.0 << false << false << false << true << "photo";
        QTest::newRow("undecodable source") << R"({"photoSource": "image", "psImage": "A\nA"})"
                                            << 300.0 << false << false << false << true << "cats";
    }
    void decodes()
    {
        QFETCH(QString, json);
        QFETCH(double, rotate);
        QFETCH(bool, repeat);
        QFETCH(bool, shuffle);
        QFETCH(bool, originalRatio);
        QFETCH(bool, pickLayout);
        QFETCH(QString, kind);
        // Built straight from the decoded components, as a widget restored from storage would be.
        const PhotosWidget widget(parse(json));
        QCOMPARE(widget.rotate(), rotate);
        QCOMPARE(widget.repeatMode(), repeat);
        QCOMPARE(widget.shuffleMode(), shuffle);
        QCOMPARE(widget.originalRatio(), originalRatio);
        QCOMPARE(widget.pickLayout(), pickLayout);
        QCOMPARE(widget.sourceKindText(), kind);
        // The widget's own source is never also its window's background.
        QVERIFY(!widget.window().photoSource());
        // Decoding sets up a source but loads no picture, so the image is still null right after
        // construction.
        QVERIFY(widget.image().isNull());
    }

    void defaults()
    {
        // The same true argument is used below for gallery previews; the defaults checked here
        // come from construction alone.
        const PhotosWidget widget(true);
        QVERIFY(std::dynamic_pointer_cast<const CatsSource>(widget.photoSource()));
        QCOMPARE(widget.rotate(), 300.0);
        QVERIFY(widget.pickLayout());
        QCOMPARE(widget.sizeType(), WidgetSizeType::medium);
        QCOMPARE(widget.supportedSizeTypes(), BaseWidget::allSizeTypes());
        QVERIFY(widget.hasSonomaSupport());
        QVERIFY(widget.isAuthorized());
        // components() writes the source as photoSource "cats" plus psCats true, next to the
        // display settings.
        const Components components = widget.components();
        QCOMPARE(components.value("photoSource"), QVariant("cats"));
        QCOMPARE(components.value("psCats"), QVariant(true));
        QCOMPARE(components.value("rotate").toDouble(), 300.0);
        QCOMPARE(components.value("pickLayout"), QVariant(true));
        QCOMPARE(components.value("repeatMode"), QVariant(false));
    }

    // A widget rebuilt from another's components must write identical components and keep the web
    // address. It still gets its own source object, which the differing ids show. Rotate 600 is
    // stored and compared as given.
    void roundTrips()
    {
        PhotosWidget widget(false);
        widget.setRotate(600);
        widget.setShuffleMode(true);
        widget.setOriginalRatio(true);
        widget.setPickLayout(false);
        QVERIFY(widget.useAddress("https://example.org/cat.png"));
        const PhotosWidget copy(widget.components());
        QCOMPARE(copy.components(), widget.components());
        QCOMPARE(copy.address(), QString("https://example.org/cat.png"));
        QVERIFY(copy.photoSource()->id() != widget.photoSource()->id());
    }

    // Input that is not a valid choice changes nothing: text that is not an address, a file URL,
    // empty photo data, and a file list of {"bookmark", 3} give no photoSourceChanged. Then five
    // valid choices follow (photo data, album null, album "Trips", cats, cats), and each emits
    // photoSourceChanged and changed exactly once.
    void sourceChoices()
    {
        PhotosWidget widget(false);
        QSignalSpy changed(&widget, &BaseWidget::changed);
        QSignalSpy sourceChanged(&widget, &PhotosWidget::photoSourceChanged);
        QVERIFY(!widget.useAddress("not an address"));
        QVERIFY(!widget.useAddress("file:///etc/passwd"));
        widget.usePhotoData({});
        widget.useFiles({{"bookmark", 3}});
        QCOMPARE(sourceChanged.size(), 0);
        widget.usePhotoData("picture bytes");
        QCOMPARE(widget.sourceKindText(), QString("photo"));
        QVERIFY(!widget.isMultipleItems());
        widget.useAlbum(QVariant());
        QCOMPARE(widget.sourceKindText(), QString("album"));
        // A null album identifier is kept as null rather than replaced; a later test shows that
        // null stands for the whole library.
        QVERIFY(widget.albumIdentifier().isNull());
        widget.useAlbum(QString("Trips"));
        QCOMPARE(widget.albumIdentifier(), QVariant("Trips"));
        // Choosing the built-in pictures again is a new source all the same.
        widget.useCats();
        widget.useCats();
        QCOMPARE(sourceChanged.size(), 5);
        QCOMPARE(changed.size(), 5);
    }

    void albumNeedsTheLibrary()
    {
        // The root names a folder that does not exist. An album source is then unauthorized, and
        // going back to cats makes the widget authorized again, so the check follows the current
        // source.
        LibraryManager::setRoot(m_dir.filePath("missing"));
        PhotosWidget widget(false);
        widget.useAlbum(QVariant());
        QVERIFY(!widget.isAuthorized());
        widget.useCats();
        QVERIFY(widget.isAuthorized());
    }

    // The first useFirstAlbum call creates the library folder, which makes LibraryManager
    // authorized, but with no albums the source stays cats. After "Trips" and "Favorites" are
    // made, "Favorites" is chosen even though "Trips" was created first.
    void firstAlbumForTheOptions()
    {
        const QString root = m_dir.filePath("options");
        LibraryManager::setRoot(root);
        PhotosWidget widget(false);
        // Asking makes the library; without albums the source stays.
        widget.useFirstAlbum();
        QVERIFY(LibraryManager::isAuthorized());
        QCOMPARE(widget.sourceKindText(), QString("cats"));
        QVERIFY(QDir().mkpath(root + "/Trips"));
        QVERIFY(QDir().mkpath(root + "/Favorites"));
        widget.useFirstAlbum();
        QCOMPARE(widget.albumIdentifier(), QVariant("Favorites"));
    }

    // A library that cannot be read (its folder is a file: not made, not read) is taken all
    // the same when the user asks for it, so that the view's prompt says how to read it.
    void unreadableLibraryIsTakenForItsPrompt_data()
    {
        QTest::addColumn<bool>("fromGallery");
        QTest::newRow("added from the gallery") << true;
        QTest::newRow("Album chosen in the options") << false;
    }
    // The root is a file, so the library can be neither made nor read. Both paths must end on an
    // album source with a null identifier that is unauthorized. QTRY is needed because the gallery
    // copy switches to the library after it is returned.
    void unreadableLibraryIsTakenForItsPrompt()
    {
        QFETCH(bool, fromGallery);
        // The data tag names a separate path under m_dir for each row, so the rows never share a
        // root.
        const QString root = m_dir.filePath(QTest::currentDataTag());
        QFile file(root);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        LibraryManager::setRoot(root);
        PhotosWidget preview(true);
        std::unique_ptr<BaseWidget> widget =
            fromGallery ? preview.realCopy() : std::make_unique<PhotosWidget>(false);
        auto* photos = qobject_cast<PhotosWidget*>(widget.get());
        QVERIFY(photos);
        if (!fromGallery)
            photos->useFirstAlbum();
        QTRY_COMPARE(photos->sourceKindText(), QString("album"));
        QCOMPARE(photos->albumIdentifier(), QVariant());
        QVERIFY(!photos->isAuthorized());
    }

    // Folders in albums hold only a clip.mp4; folders in withPictures hold a PNG one folder
    // deeper. The expected album is "Favorites" when present, otherwise the first album with
    // pictures (so "Clips" loses to "Zoo"), and null when there are no albums.
    void realCopyTakesTheLibrary_data()
    {
        QTest::addColumn<QStringList>("albums");
        QTest::addColumn<QStringList>("withPictures");
        QTest::addColumn<QVariant>("album");
        QTest::newRow("favorites first")
            << QStringList{"Trips", "Favorites"} << QStringList{} << QVariant("Favorites");
        QTest::newRow("no albums: the whole library")
            << QStringList{} << QStringList{} << QVariant();
        // An album of videos only would show nothing.
        QTest::newRow("the first album of pictures")
            << QStringList{"Clips"} << QStringList{"Zoo"} << QVariant("Zoo");
        QTest::newRow("favorites of pictures first")
            << QStringList{"Clips"} << QStringList{"Zoo", "Favorites"} << QVariant("Favorites");
    }
    // The copy does not keep the preview's rotate of 60 (it gets 300) but does keep the window
    // size xLarge. It is returned showing cats and only later moves to the album, which
    // QTRY_COMPARE waits for.
    void realCopyTakesTheLibrary()
    {
        QFETCH(QStringList, albums);
        QFETCH(QStringList, withPictures);
        QFETCH(QVariant, album);
        const QString root = m_dir.filePath(QTest::currentDataTag());
        for (const QString& name : albums) {
            QVERIFY(QDir().mkpath(root + "/" + name));
            // Opening for writing creates an empty file; the QFile destructor closes it at the end
            // of each iteration.
            QFile video(root + "/" + name + "/clip.mp4");
            QVERIFY(video.open(QIODevice::WriteOnly));
        }
        for (const QString& name : withPictures) {
            QVERIFY(QDir().mkpath(root + "/" + name + "/inner"));
            // The 4×3 PNG sits in the "inner" subfolder, so the album counts as having pictures
            // even when they are not at its top level.
            QImage picture(4, 3, QImage::Format_RGB32);
            picture.fill(Qt::red);
            QVERIFY(picture.save(root + "/" + name + "/inner/picture.png"));
        }
        LibraryManager::setRoot(root);
        PhotosWidget preview(true);
        preview.setRotate(60);
        preview.editWindow([](WidgetWindow& w) { w.setSizeType(WidgetSizeType::xLarge); });
        const std::unique_ptr<BaseWidget> copy = preview.realCopy();
        auto* photos = qobject_cast<PhotosWidget*>(copy.get());
        QVERIFY(photos);
        QCOMPARE(photos->rotate(), 300.0);
        QCOMPARE(photos->sizeType(), WidgetSizeType::xLarge);
        // Returned with the built-in pictures, the library follows.
        QCOMPARE(photos->sourceKindText(), QString("cats"));
        QTRY_COMPARE(photos->sourceKindText(), QString("album"));
        QCOMPARE(photos->albumIdentifier(), album);
    }

    void registryRow()
    {
        // The registry's "photos" row must declare that it draws its own background and supports
        // every size. Its stored keys must match this list in this order, and its sample
        // components must build a widget with the built-in pictures.
        const std::optional<WidgetKind> kind = WidgetRegistry::kind(u"photos");
        QVERIFY(kind);
        QVERIFY(kind->drawsOwnBackground);
        QCOMPARE(kind->sizes, BaseWidget::allSizeTypes());
        QCOMPARE(kind->storedKeys,
                 (QStringList{"rotate", "repeatMode", "shuffleMode", "originalRatio", "pickLayout",
                              "photoSource", "psCats"}));
        const auto sample = WidgetRegistry::make(u"photos", kind->sample);
        QVERIFY(sample);
        QCOMPARE(qobject_cast<PhotosWidget*>(sample.get())->sourceKindText(), QString("cats"));
    }
};

TIRVELLE_TEST_MAIN(PhotosWidgetTest)
#include "tst_PhotosWidget.moc"
