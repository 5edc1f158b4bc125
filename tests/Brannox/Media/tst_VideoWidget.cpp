/*
 * Tests VideoWidget: each test builds a widget from parsed JSON or from its bool constructor, then
 * checks its properties, stored components, source kind, authorization, embedded video files and
 * QML view. LibraryManager's root is process-wide, so init points it at a folder under m_dir that
 * nothing creates, cleanup clears it, and any test that needs albums or a refused library sets it
 * again first. Every library folder lives under m_dir and goes away with the test object. Each
 * `_data` function adds rows that the same-named test fetches with QFETCH. playerModuleLoadsLate
 * must stay declared before permissionPromptShowsTheFolder, since QTest runs slots in declaration
 * order.
 */
#include "Brannox/Media/VideoWidget.h"

#include "Brannox/Media/DataSource.h"
#include "Brannox/Media/DesktopShare.h"
#include "Brannox/Media/LibraryAlbumSource.h"
#include "Brannox/Media/LibraryManager.h"
#include "Brannox/Media/LocalURLSource.h"
#include "Brannox/Media/MediaPlayerModule.h"
#include "Brannox/Media/MediaTemporaryFolder.h"
#include "Brannox/Media/RemoteURLSource.h"
#include "tests/Support/FakeDesktopShare.h"
#include "tests/Support/HostedWidgetView.h"
#include "tests/Support/TestMain.h"

#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace Brannox;

namespace {

// Malformed or non-object JSON gives a null document, whose object() is empty, so such text
// decodes like a widget with no keys instead of failing.
Components parse(const QString& json)
{
    return componentsFromJson(QJsonDocument::fromJson(json.toUtf8()).object());
}

// Reads the Linux list of files mapped into this process and matches by substring, so any mapped
// path containing `name` counts; an unreadable maps file gives false.
bool mapsLibrary(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// The library's albums: a folder with "Favorites" and "Trips".
QString makeLibrary(const QString& root)
{
    // mkpath also makes `root` and succeeds on folders that already exist. Trips is made before
    // Favorites, yet the tests expect Favorites as the first album, so the first album does not
    // follow creation order.
    QDir().mkpath(root + QStringLiteral("/Trips"));
    QDir().mkpath(root + QStringLiteral("/Favorites"));
    return root;
}

} // namespace

// m_dir is created with the test object and removed with it, so folders made by one test are still
// there for later ones; tests that care give their folders distinct names.
class VideoWidgetTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A library that may not be read: its folder is a file.
    QString deniedLibrary() const
    {
        // The return value of open is not checked here; the test that uses this path only needs it
        // to name a plain file.
        const QString path = m_dir.filePath(QStringLiteral("denied"));
        QFile file(path);
        // Opening for writing creates an empty file, closed when `file` leaves scope; any code
        // that treats the path as a folder then fails to list it.
        file.open(QIODevice::WriteOnly);
        return path;
    }

private Q_SLOTS:
    // Runs before every test function, so a test that sets no root of its own sees a library path
    // with no folder behind it.
    void init() { LibraryManager::setRoot(m_dir.filePath(QStringLiteral("no-library"))); }
    // Runs after every test, so no root chosen by one test leaks into the next.
    void cleanup() { LibraryManager::setRoot({}); }

    void decodes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QVariantMap>("expected");
        QTest::addColumn<QString>("kind");
        // What each property reads when its key is missing or of the wrong type; maxVideoLength is
        // a null QVariant built from nullptr, meaning no limit.
        const QVariantMap defaults = {{"includingLiveVideo", true},
                                      {"isMuted", true},
                                      {"repeatMode", false},
                                      {"shuffleMode", false},
                                      {"originalRatio", false},
                                      {"pickLayout", true},
                                      {"volume", 1.0},
                                      {"maxVideoLength", QVariant::fromValue(nullptr)}};
        // Copies the defaults and overwrites only the given keys; with({{"volume", 0.25}}) gives
        // all eight defaults except volume 0.25.
        const auto with = [&](QVariantMap changes) {
            QVariantMap values = defaults;
            for (auto it = changes.cbegin(); it != changes.cend(); ++it)
                values.insert(it.key(), it.value());
            return values;
        };
        // Keys the widget does not know are ignored: every property stays at its default and the
        // source kind text is empty.
        QTest::newRow("window keys only") << R"({"size": "large"})" << defaults << "";
        QTest::newRow("switches") << R"({"includingLiveVideo": false, "isMuted": false,
                                         "repeatMode": true, "shuffleMode": true,
                                         "originalRatio": true, "pickLayout": false})"
                                  << with({{"includingLiveVideo", false},
                                           {"isMuted", false},
                                           {"repeatMode", true},
                                           {"shuffleMode", true},
                                           {"originalRatio", true},
                                           {"pickLayout", false}})
                                  << "";
        // Values of the wrong JSON type are not converted: "no" does not become false, and null
        // keeps pickLayout true.
        QTest::newRow("switches of other types")
            << R"({"isMuted": "no", "repeatMode": "yes", "pickLayout": null})" << defaults << "";
        // JSON numbers are doubles, so the limit 120 reads back as 120.0.
        QTest::newRow("volume and limit")
            << R"({"volume": 0.25, "maxVideoLength": 120})"
            << with({{"volume", 0.25}, {"maxVideoLength", 120.0}}) << "";
        // Numbers written as strings are not parsed, so volume and limit keep their defaults.
        QTest::newRow("volume as text, limit as text")
            << R"({"volume": "0.5", "maxVideoLength": "60"})" << defaults << "";
        QTest::newRow("album") << R"({"photoSource": "album", "album": "Trips"})" << defaults
                               << "album";
        QTest::newRow("web address")
            << R"({"photoSource": "url", "url": "https://example.org/a.mp4"})" << defaults << "url";
        // An "image" source holds embedded data and reports its kind as "video".
        QTest::newRow("embedded video")
            << R"({"photoSource": "image", "psImage": "AAAA"})" << defaults << "video";
        // A source of this type yields no kind at all, shown as empty text.
        QTest::newRow("built-in pictures give no videos")
            << R"({"photoSource": "cats", "psCats": true})" << defaults << "";
    }

    void decodes()
    {
        QFETCH(QString, json);
        QFETCH(QVariantMap, expected);
        QFETCH(QString, kind);
        const VideoWidget widget(parse(json));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(widget.property(it.key().toLatin1()), it.value());
        QCOMPARE(widget.sourceKindText(), kind);
        // The widget's source is never its window's background.
        QVERIFY(!widget.window().photoSource());
    }

    // Seven keys always, the limit only when set, the source's keys flat beside them; what is
    // written reads back the same.
    void encodes_data()
    {
        QTest::addColumn<QVariant>("limit");
        QTest::addColumn<bool>("withSource");
        // An invalid QVariant stands for no limit, which must leave the limit key out of the
        // components.
        QTest::newRow("defaults") << QVariant() << false;
        QTest::newRow("limit") << QVariant(300.0) << false;
        QTest::newRow("source and limit") << QVariant(60.0) << true;
    }

    void encodes()
    {
        QFETCH(QVariant, limit);
        QFETCH(bool, withSource);
        // true builds a preview, which never asks the library, so constructing it here creates no
        // folder.
        VideoWidget widget(true);
        widget.setMaxVideoLengthValue(limit);
        widget.setVolume(0.4);
        widget.setMuted(false);
        if (withSource)
            widget.useAlbum(QStringLiteral("Trips"));
        const Components components = widget.components();
        // The six switches are stored as bools and the volume as a double; with the volume that
        // makes the seven keys always present.
        for (const auto key : {VideoWidget::includingLiveVideoKey, VideoWidget::isMutedKey,
                               VideoWidget::repeatModeKey, VideoWidget::shuffleModeKey,
                               VideoWidget::originalRatioKey, VideoWidget::pickLayoutKey})
            QCOMPARE(components.value(key).typeId(), QMetaType::Bool);
        QCOMPARE(components.value(VideoWidget::volumeKey).typeId(), QMetaType::Double);
        // The limit key is present exactly when a limit was set.
        QCOMPARE(components.contains(VideoWidget::maxVideoLengthKey), limit.isValid());
        if (limit.isValid())
            QCOMPARE(components.value(VideoWidget::maxVideoLengthKey), limit);
        // A missing key reads as an invalid QVariant, so without a source the components carry no
        // "photoSource" at all.
        QCOMPARE(components.value(QStringLiteral("photoSource")),
                 withSource ? QVariant(QStringLiteral("album")) : QVariant());

        // Round trip: a widget read from these components writes them back unchanged, and its
        // limit compares equal as an optional.
        const VideoWidget read(components);
        QCOMPARE(read.components(), components);
        QCOMPARE(read.maxVideoLength(), widget.maxVideoLength());
    }

    // Only an album needs the library's consent.
    void isAuthorized_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("libraryReadable");
        QTest::addColumn<bool>("authorized");
        const QString album = R"({"photoSource": "album", "album": "Trips"})";
        const QString address = R"({"photoSource": "url", "url": "https://example.org/a.mp4"})";
        QTest::newRow("album, library readable") << album << true << true;
        QTest::newRow("album, library refused") << album << false << false;
        QTest::newRow("web address, library refused") << address << false << true;
        QTest::newRow("no source, library refused") << "{}" << false << true;
    }

    void isAuthorized()
    {
        QFETCH(QString, json);
        QFETCH(bool, libraryReadable);
        QFETCH(bool, authorized);
        // A readable library is a real folder with two albums; a refused one is a plain file
        // standing where the folder should be.
        LibraryManager::setRoot(libraryReadable ? makeLibrary(m_dir.filePath("library"))
                                                : deniedLibrary());
        const VideoWidget widget(parse(json));
        QCOMPARE(widget.isAuthorized(), authorized);
    }

    // A gallery preview never asks for the library; a desktop widget asks and takes the first
    // album, or the whole library without albums; a stored source stays.
    void defaultSource_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("withAlbums");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("album");
        // Empty JSON selects the bool constructor; a non-empty one is parsed, so "{}" counts as a
        // stored widget with no keys.
        QTest::newRow("preview") << true << "" << false << "" << QVariant();
        QTest::newRow("new widget")
            << false << "" << true << "album" << QVariant(QStringLiteral("Favorites"));
        // Without albums the kind is still "album" but its identifier is invalid, meaning the
        // whole library.
        QTest::newRow("new widget, no albums") << false << "" << false << "album" << QVariant();
        QTest::newRow("stored without source")
            << false << "{}" << true << "album" << QVariant(QStringLiteral("Favorites"));
        QTest::newRow("stored with source")
            << false << R"({"photoSource": "url", "url": "https://example.org/a.mp4"})" << true
            << "url" << QVariant();
    }

    void defaultSource()
    {
        QFETCH(bool, preview);
        QFETCH(QString, json);
        QFETCH(bool, withAlbums);
        QFETCH(QString, kind);
        QFETCH(QVariant, album);
        // The data tag gives each row its own root, so a folder made by one row cannot satisfy
        // another row's checks.
        const QString root = m_dir.filePath(QStringLiteral("library-") + QTest::currentDataTag());
        if (withAlbums)
            makeLibrary(root);
        LibraryManager::setRoot(root);
        // Held in a unique_ptr because the two constructors are chosen at run time.
        auto widget = json.isEmpty() ? std::make_unique<VideoWidget>(preview)
                                     : std::make_unique<VideoWidget>(parse(json));
        // Created after construction, so only changes made once the constructor has returned are
        // counted.
        QSignalSpy changed(widget.get(), &BaseWidget::changed);
        if (preview) {
            // Two event-loop turns give any queued source choice a chance to run before checking
            // that a preview made none.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QVERIFY(!widget->hasVideoSource());
            // Asking for the library creates its root folder, so a root that still does not exist
            // shows the preview never asked.
            QVERIFY2(!QFileInfo::exists(root), "a preview asked for the library");
            return;
        }
        // The source is chosen later, so QTRY_COMPARE polls until the kind appears or its time-out
        // expires.
        QTRY_COMPARE(widget->sourceKindText(), kind);
        QCOMPARE(widget->albumIdentifier(), album);
        QVERIFY(QFileInfo(root).isDir());
        // A new source is news for the store.
        QCOMPARE(changed.isEmpty(), json.contains(QStringLiteral("photoSource")));
    }

    // The options page's choices.
    void optionChoices()
    {
        LibraryManager::setRoot(makeLibrary(m_dir.filePath(QStringLiteral("choices"))));
        VideoWidget widget(true);
        QSignalSpy sources(&widget, &VideoWidget::videoSourceChanged);
        // An empty QByteArray is ignored: no source change is announced.
        widget.useVideoData({});
        QVERIFY(sources.isEmpty());
        // Embedded data gives a single item.
        widget.useVideoData(QByteArray("movie"));
        QCOMPARE(widget.sourceKindText(), QStringLiteral("video"));
        QVERIFY(!widget.isMultipleItems());
        // Switching from video data to an album picks the first one, Favorites, and holds several
        // items.
        widget.useFirstAlbum();
        QCOMPARE(widget.albumIdentifier(), QVariant(QStringLiteral("Favorites")));
        QVERIFY(widget.isMultipleItems());
        // Already an album: the user's album stays.
        widget.useAlbum(QStringLiteral("Trips"));
        widget.useFirstAlbum();
        QCOMPARE(widget.albumIdentifier(), QVariant(QStringLiteral("Trips")));
        // An invalid album identifier keeps the album kind but means the whole library.
        widget.useAlbum(QVariant());
        QCOMPARE(widget.sourceKindText(), QStringLiteral("album"));
        QCOMPARE(widget.albumIdentifier(), QVariant());
        // This one-entry file list leaves the album source as it was.
        widget.useFiles({{QStringLiteral("nothing"), 1}});
        QCOMPARE(widget.sourceKindText(), QStringLiteral("album"));
        // "Don't skip" and a number of seconds.
        widget.setMaxVideoLengthValue(600);
        QCOMPARE(widget.maxVideoLength(), std::optional<double>(600));
        // A null QVariant from nullptr clears the limit to std::nullopt.
        widget.setMaxVideoLengthValue(QVariant::fromValue(nullptr));
        QCOMPARE(widget.maxVideoLength(), std::nullopt);
    }

    // Each embedded video is a file of its own in the private folder, written once: a second
    // widget never overwrites the first one's movie.
    void embeddedVideoFiles()
    {
        const DataSource first(QByteArray("first movie"));
        const DataSource second(QByteArray("second movie"));
        // Blocks on the future, so each fetch has finished, and any file has been written, before
        // the next begins.
        const auto fetch = [](const DataSource& source) {
            auto future = source.fetchVideo(false, true, MediaOrientation::any);
            future.waitForFinished();
            return future.result();
        };
        const auto firstItem = fetch(first);
        const auto secondItem = fetch(second);
        QVERIFY(firstItem && secondItem);
        // Different data give different files, and fetching the same data again gives the same
        // URL, not a new file.
        QVERIFY(firstItem->playerUrl() != secondItem->playerUrl());
        QCOMPARE(fetch(first)->playerUrl(), firstItem->playerUrl());
        for (const auto& [item, data] : {std::pair{*firstItem, QByteArray("first movie")},
                                         std::pair{*secondItem, QByteArray("second movie")}}) {
            const QString path = item.playerUrl().toLocalFile();
            // Each file sits directly in the private folder.
            QCOMPARE(QFileInfo(path).absolutePath(), MediaTemporaryFolder::path());
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), data);
        }
        struct stat folder = {};
        QCOMPARE(::stat(QFile::encodeName(MediaTemporaryFolder::path()).constData(), &folder), 0);
        // Only the permission bits are compared: 0700 lets the owner alone read, write and enter
        // the folder.
        QCOMPARE(folder.st_mode & 0777, 0700u);
    }

    // The model maps no multimedia; the player module comes with the first view that plays.
    void playerModuleLoadsLate()
    {
        VideoWidget widget(true);
        // Constructing the widget must not have mapped Qt Multimedia; only ensureLoaded may bring
        // it in.
        QVERIFY(!mapsLibrary("libQt6Multimedia"));
        QVERIFY(MediaPlayerModule::ensureLoaded());
        QVERIFY(mapsLibrary("libQt6Multimedia"));
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // Building a VideoSequence from the player module proves its QML types resolve once the
        // module is loaded; the empty base URL is enough for inline data.
        component.setData("import Brannox.Media.Player\nVideoSequence {}", QUrl());
        std::unique_ptr<QObject> sequence(component.create());
        QVERIFY2(sequence, qPrintable(component.errorString()));
    }

    // As the photos view's: the prompt names the library's folder, and "Enable" shows it in
    // the file manager, where its permissions are changed (the desktop has no privacy page).
    // After the player module's test: the view maps the module.
    void permissionPromptShowsTheFolder()
    {
        const QString denied = deniedLibrary();
        LibraryManager::setRoot(denied);
        // false builds a non-preview widget; choosing the whole library then needs the refused
        // library's consent, so isAuthorized is false.
        VideoWidget widget(false);
        widget.setPreview(false);
        widget.useAlbum(QVariant());
        QVERIFY(!widget.isAuthorized());
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Large: room for the whole folder, which a smaller card shortens.
        Tirvelle::Test::HostedWidgetView view(engine, widget, QSize(330, 330));
        QVERIFY(view.isReady());
        QTRY_VERIFY(view.shows(QStringLiteral("permissionPrompt")));
        QVERIFY(view.text(QStringLiteral("permissionHint")).contains(denied));
        Tirvelle::Test::FakeDesktopShare share;
        // setShared returns the object it replaces; the scope guard puts it back even when a
        // failing check returns early.
        DesktopShare* const previous = DesktopShare::setShared(&share);
        const auto restore = qScopeGuard([&] { DesktopShare::setShared(previous); });
        QVERIFY(view.click(QStringLiteral("enableButton")));
        // The fake records each request, so exactly one showInFolder for the refused path must
        // have been sent by the click.
        QCOMPARE(share.paths("showInFolder"), QStringList{denied});
    }
};

// The .moc include is needed because a Q_OBJECT class is declared in this .cpp file.
TIRVELLE_TEST_MAIN(VideoWidgetTest)
#include "tst_VideoWidget.moc"
