/*
 * Tests the photos widget's options page. The options table must give it the photos view with no
 * colour or background rows, the page must open on the kind of the widget's current source, and
 * clicks on source kinds, interval choices and switches must write to the widget. Pages are built
 * through one harness member. A temporary directory serves as the library root for the
 * kind-switching test, and cleanup resets that root after every test. findAnywhere searches the
 * page and then its child windows.
 */
#include "Brannox/Media/LibraryManager.h"
#include "Brannox/Media/PhotosWidget.h"
#include "Tirvelle/Options/CustomOptionsWidget.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/OptionsPageHarness.h"
#include "tests/Support/TestMain.h"

#include <QQuickItem>
#include <QTemporaryDir>

using Brannox::LibraryManager;
using Brannox::PhotosWidget;
using Tirvelle::Test::findItem;

// The photos widget's page as the popover makes it.
class TestPhotosWidgetOptionsView : public QObject
{
    Q_OBJECT

    Tirvelle::Test::OptionsPageHarness m_harness;
    // Created once for the test object; switchingKinds builds a library with one album folder
    // under it.
    QTemporaryDir m_dir;

    // Returns the first match in the page's own tree, then in each child QQuickWindow's content,
    // and nullptr when neither has the name.
    static QQuickItem* findAnywhere(QQuickItem* page, const QString& name)
    {
        if (QQuickItem* found = findItem(page, name))
            return found;
        for (auto* window : page->findChildren<QQuickWindow*>()) {
            if (QQuickItem* found = findItem(window->contentItem(), name))
                return found;
        }
        return nullptr;
    }

private Q_SLOTS:
    // Runs after each test function, so a library root set by one test never leaks into the next.
    void cleanup() { LibraryManager::setRoot({}); }

    void withoutColourAndBackgroundRows()
    {
        const PhotosWidget photos(false);
        const auto page = Tirvelle::CustomOptionsWidget::optionsPage(photos);
        QVERIFY(page);
        QCOMPARE(page->view.fileName(), QStringLiteral("PhotosWidgetOptionsView.qml"));
        QCOMPARE(page->useColor, false);
        QCOMPARE(page->useBackground, false);
    }

    void opensOnTheSourcesKind_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("kind");
        // An empty address leaves the widget on its default source, which the page must show as
        // "cats".
        QTest::newRow("built-in pictures") << ""
                                           << "cats";
        QTest::newRow("web address") << "https://example.org/cats.jpg"
                                     << "url";
    }
    void opensOnTheSourcesKind()
    {
        QFETCH(QString, address);
        QFETCH(QString, kind);
        PhotosWidget photos(false);
        if (!address.isEmpty())
            QVERIFY(photos.useAddress(address));
        const auto page = m_harness.makePage(photos);
        QVERIFY(page);
        QCOMPARE(page->property("chosenKind").toString(), kind);
        QCOMPARE(page->property("address").toString(), address);
    }

    void switchingKinds()
    {
        // A library holding one album folder, so that picking the album kind takes "Favorites".
        LibraryManager::setRoot(m_dir.filePath("library"));
        QVERIFY(QDir().mkpath(m_dir.filePath("library/Favorites")));
        PhotosWidget photos(false);
        QVERIFY(photos.useAddress("https://example.org/a.png"));
        const auto shown = m_harness.show(photos);
        QVERIFY(shown);
        // Created after the page is shown, so only the clicks below count. Across the four clicks
        // two signals are expected in total, none of them from the Files click.
        QSignalSpy changed(&photos, &PhotosWidget::photoSourceChanged);
        // Files waits for a choice.
        QVERIFY(shown->click("sourceFiles"));
        QCOMPARE(changed.size(), 0);
        QVERIFY(findItem(shown->page.get(), "intervalButton")->isVisible());
        // Cats changes at once.
        QVERIFY(shown->click("sourceCats"));
        QCOMPARE(photos.sourceKindText(), QStringLiteral("cats"));
        // Album takes the first album.
        QVERIFY(shown->click("sourceAlbum"));
        QCOMPARE(photos.albumIdentifier(), QVariant("Favorites"));
        // A single photo has no interval.
        QVERIFY(shown->click("sourcePhoto"));
        QVERIFY(!findItem(shown->page.get(), "intervalButton")->isVisible());
        QCOMPARE(changed.size(), 2);
    }

    void intervalAndSwitches()
    {
        PhotosWidget photos(false);
        const auto shown = m_harness.show(photos);
        QVERIFY(shown);
        QCOMPARE(findItem(shown->page.get(), "intervalButton")->property("text").toString(),
                 QStringLiteral("5 Minutes"));
        // The interval choice is looked up through findAnywhere and clicked by invoking its
        // clicked signal, without any mouse event.
        QQuickItem* ten = findAnywhere(shown->page.get(), "interval-600");
        QVERIFY(ten);
        QMetaObject::invokeMethod(ten, "clicked");
        QCOMPARE(photos.rotate(), 600.0);
        // A stored interval that is not offered shows none.
        photos.setRotate(45);
        QCOMPARE(findItem(shown->page.get(), "intervalButton")->property("text").toString(),
                 QString());
        QVERIFY(shown->click("cropSwitch"));
        QVERIFY(photos.originalRatio());
        QVERIFY(shown->click("pickLayoutSwitch"));
        QVERIFY(!photos.pickLayout());
    }
};

TIRVELLE_TEST_MAIN(TestPhotosWidgetOptionsView)
#include "tst_PhotosWidgetOptionsView.moc"
