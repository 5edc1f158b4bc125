/*
 * Tests the video widget's options page: the page factory picks its view with colour but no
 * background, the page opens on the source's kind without touching the source, and picks in the
 * source menu, skip menu, switches and volume slider write the widget. Before each test, init
 * points LibraryManager at a fresh library holding the albums Favorites and Trips, and cleanup
 * clears that root again. Pages are built or shown through the harness. Menu entries can sit in
 * separate popup windows, so findAnywhere also searches child windows and chooseSource works the
 * menu with real mouse clicks.
 */
#include "Brannox/Media/LibraryManager.h"
#include "Brannox/Media/RemoteURLSource.h"
#include "Brannox/Media/VideoWidget.h"
#include "Tirvelle/Options/CustomOptionsWidget.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/OptionsPageHarness.h"
#include "tests/Support/TestMain.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>

using Brannox::LibraryManager;
using Brannox::VideoWidget;
using Tirvelle::Test::findItem;

namespace {

// Searches the page's own item tree first, then the content item of each QQuickWindow child, which
// is where popup menus put their entries; returns the first item with that name, or nullptr when
// no tree has it.
QQuickItem* findAnywhere(QQuickItem* page, const QString& name)
{
    if (QQuickItem* found = findItem(page, name))
        return found;
    for (auto* window : page->findChildren<QQuickWindow*>()) {
        if (QQuickItem* found = findItem(window->contentItem(), name))
            return found;
    }
    return nullptr;
}

// Opens the "Source" menu and picks the kind by its title, as the pointer does.
template<typename Shown>
bool chooseSource(Shown& shown, const QString& title)
{
    QQuickItem* entry = nullptr;
    // Looks the entry up again on every call, because it may exist only while the menu is open,
    // and leaves it in entry as a side effect; it counts only when both it and its window are
    // visible and the window is exposed, so that a click can land on it.
    const auto visibleEntry = [&] {
        entry = findAnywhere(shown.page.get(), QStringLiteral("source") + title);
        return entry && entry->isVisible() && entry->window() && entry->window()->isVisible() &&
               entry->window()->isExposed();
    };
    // A press right after the menu closed may still be the closing's; press again until it
    // opens.
    for (int attempt = 0; attempt < 5 && !visibleEntry(); ++attempt) {
        // There are at most five presses, and each waits up to 1000 ms for the entry to appear; a
        // failed press on the button ends the pick at once.
        if (!shown.click(QStringLiteral("sourceButton")))
            return false;
        // The wait's own result is dropped because the loop condition checks the entry again.
        static_cast<void>(QTest::qWaitFor(visibleEntry, 1000));
    }
    // Five presses without a shown entry make the pick fail.
    if (!visibleEntry())
        return false;
    // The centre is in the scene of the entry's own window, and the click goes to that window, not
    // to the page's.
    const QPointF centre = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2));
    QTest::mouseClick(entry->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    // The pick succeeds only once the menu window has closed, which waits for the click to be
    // handled.
    return QTest::qWaitFor([&] { return !entry->window()->isVisible(); });
}

} // namespace

// The video widget's page as the popover makes it.
class TestVideoWidgetOptionsView : public QObject
{
    Q_OBJECT

    Tirvelle::Test::OptionsPageHarness m_harness;
    // Holds each test's library folder; QTemporaryDir removes the whole tree when the test object
    // is destroyed.
    QTemporaryDir m_dir;

    // Creates the root and its two album folders (mkpath also makes missing parents and succeeds
    // if they already exist) and returns the root's path.
    QString library(const QString& name) const
    {
        const QString root = m_dir.filePath(name);
        QDir().mkpath(root + QStringLiteral("/Favorites"));
        QDir().mkpath(root + QStringLiteral("/Trips"));
        return root;
    }

private Q_SLOTS:
    // Each test starts with a library whose albums are Favorites and Trips; cleanup resets the
    // root to an empty path.
    void init() { LibraryManager::setRoot(library(QStringLiteral("library"))); }
    void cleanup() { LibraryManager::setRoot({}); }

    void colourWithoutBackground()
    {
        // The page is taken straight from CustomOptionsWidget here, with no harness or window.
        const VideoWidget video(true);
        const auto page = Tirvelle::CustomOptionsWidget::optionsPage(video);
        QVERIFY(page);
        QCOMPARE(page->view.fileName(), QStringLiteral("VideoWidgetOptionsView.qml"));
        QCOMPARE(page->useColor, true);
        QCOMPARE(page->useBackground, false);
    }

    // The page opens on the source's kind; no source or another kind is "album". Opening it
    // changes nothing.
    void opensOnTheSourcesKind_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("kind");
        // With an empty source none of the branches below runs, so the widget keeps the source it
        // was built with.
        QTest::newRow("none") << ""
                              << "album";
        QTest::newRow("album") << "album"
                               << "album";
        QTest::newRow("video") << "video"
                               << "video";
        // A web address has no entry of its own in the menu, so the page shows it as "album".
        QTest::newRow("web address") << "url"
                                     << "album";
    }
    void opensOnTheSourcesKind()
    {
        QFETCH(QString, source);
        QFETCH(QString, kind);
        VideoWidget video(true);
        if (source == QStringLiteral("album"))
            video.useAlbum(QStringLiteral("Trips"));
        else if (source == QStringLiteral("video"))
            video.useVideoData("movie");
        else if (source == QStringLiteral("url"))
            video.setVideoSource(Brannox::RemoteURLSource::make(QUrl("https://example.org/a.mp4")));
        // The spy is made after the source is set, so it records only changes caused by building
        // the page.
        QSignalSpy changed(&video, &VideoWidget::videoSourceChanged);
        const auto page = m_harness.makePage(video);
        QVERIFY(page);
        QCOMPARE(page->property("chosenKind").toString(), kind);
        // The menu button shows the kind's title.
        QQuickItem* button = findItem(page.get(), QStringLiteral("sourceButton"));
        QVERIFY(button);
        // The button shows the title, for example "Album", so it is lowered before it is compared
        // with the kind.
        QCOMPARE(button->property("text").toString().toLower(), kind);
        QVERIFY(changed.isEmpty());
    }

    // "Video" and "File" wait for their row; "Album" takes the first album unless the source
    // already is one.
    void switchingKinds()
    {
        VideoWidget video(true);
        // This starts from video data. "File" and "Video" wait for a row to be picked and send no
        // change. "Album" then takes Favorites, the first album. After useAlbum Trips, going to
        // "File" and back to "Album" keeps Trips, because the source is already an album.
        video.useVideoData("movie");
        const auto shown = m_harness.show(video);
        QVERIFY(shown);
        QSignalSpy changed(&video, &VideoWidget::videoSourceChanged);
        QVERIFY(chooseSource(*shown, QStringLiteral("File")));
        QVERIFY(chooseSource(*shown, QStringLiteral("Video")));
        QCOMPARE(changed.size(), 0);
        QVERIFY(chooseSource(*shown, QStringLiteral("Album")));
        QCOMPARE(video.albumIdentifier(), QVariant("Favorites"));
        video.useAlbum(QStringLiteral("Trips"));
        QVERIFY(chooseSource(*shown, QStringLiteral("File")));
        QVERIFY(chooseSource(*shown, QStringLiteral("Album")));
        QCOMPARE(video.albumIdentifier(), QVariant("Trips"));
    }

    // A restored source that the page shows under "Album" (a web address) stays when "Album",
    // already chosen, is pressed: only a change of kind acts.
    void pressingTheShownKindKeepsTheSource()
    {
        VideoWidget video(true);
        // The web address opens under "Album", so pressing "Album" is no change of kind; no signal
        // fires and the kind text stays "url".
        video.setVideoSource(Brannox::RemoteURLSource::make(QUrl("https://example.org/a.mp4")));
        const auto shown = m_harness.show(video);
        QVERIFY(shown);
        QSignalSpy changed(&video, &VideoWidget::videoSourceChanged);
        QVERIFY(chooseSource(*shown, QStringLiteral("Album")));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(video.sourceKindText(), QStringLiteral("url"));
    }

    // "Don't skip" stores no limit; the others whole minutes in seconds.
    void skipChoices_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QVariant>("seconds");
        QTest::addColumn<QString>("shown");
        // Each entry's name is "skip-" followed by its seconds, or "none"; the data row also gives
        // the label the button should show after the pick.
        QTest::newRow("don't skip") << "skip-none" << QVariant() << "Don't skip";
        QTest::newRow("1 minute") << "skip-60" << QVariant(60.0) << "1 Minute";
        QTest::newRow("15 minutes") << "skip-900" << QVariant(900.0) << "15 Minutes";
    }
    void skipChoices()
    {
        QFETCH(QString, entry);
        QFETCH(QVariant, seconds);
        QFETCH(QString, shown);
        VideoWidget video(true);
        // Starting at 300 s, shown as "5 Minutes", makes every row a visible change of the label.
        video.setMaxVideoLength(300);
        const auto page = m_harness.show(video);
        QVERIFY(page);
        QQuickItem* button = findItem(page->page.get(), "skipButton");
        QCOMPARE(button->property("text").toString(), QStringLiteral("5 Minutes"));
        QQuickItem* choice = findAnywhere(page->page.get(), entry);
        QVERIFY(choice);
        // The entry's clicked signal is called directly, so the menu does not have to be open.
        QMetaObject::invokeMethod(choice, "clicked");
        QCOMPARE(video.maxVideoLength().has_value(), seconds.isValid());
        if (seconds.isValid())
            QCOMPARE(*video.maxVideoLength(), seconds.toDouble());
        QCOMPARE(button->property("text").toString(), shown);
        // With no limit chosen, the limit key must be gone from the stored components, not kept
        // with an empty value.
        QVERIFY(!video.components().contains(VideoWidget::maxVideoLengthKey) || seconds.isValid());
    }

    // Each switch writes its setting; "Crop video to fit" is the inverse of the original ratio.
    void switches_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("property");
        QTest::addColumn<bool>("after");
        // after is the property's value once the switch has been clicked one time on a newly built
        // widget.
        QTest::newRow("live pictures") << "liveSwitch"
                                       << "includingLiveVideo" << false;
        QTest::newRow("randomize") << "shuffleSwitch"
                                   << "shuffleMode" << true;
        QTest::newRow("layout") << "pickLayoutSwitch"
                                << "pickLayout" << false;
        QTest::newRow("crop") << "cropSwitch"
                              << "originalRatio" << true;
    }
    void switches()
    {
        QFETCH(QString, name);
        QFETCH(QString, property);
        QFETCH(bool, after);
        VideoWidget video(true);
        const auto shown = m_harness.show(video);
        QVERIFY(shown);
        QVERIFY(shown->click(name));
        // property() takes a Latin-1 name, hence the conversion of the column's text.
        QCOMPARE(video.property(property.toLatin1()).toBool(), after);
    }

    void volumeSlider()
    {
        VideoWidget video(true);
        // The slider must first show the model's 0.25 before the press moves it.
        video.setVolume(0.25);
        const auto shown = m_harness.show(video);
        QVERIFY(shown);
        QQuickItem* slider = findItem(shown->page.get(), "volumeSlider");
        QVERIFY(slider);
        QCOMPARE(slider->property("value").toDouble(), 0.25);
        // A press at the track's right end.
        const QPointF end = slider->mapToScene(QPointF(slider->width() - 2, slider->height() / 2));
        QTest::mouseClick(&shown->window, Qt::LeftButton, {}, end.toPoint());
        QVERIFY(video.volume() > 0.9);
    }
};

// The test class is declared with Q_OBJECT in this source file, so the moc output included below
// has to be compiled along with it.
TIRVELLE_TEST_MAIN(TestVideoWidgetOptionsView)
#include "tst_VideoWidgetOptionsView.moc"
