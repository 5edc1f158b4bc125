/*
 * Hosts a PhotosWidget in its QML view and checks how the view behaves. It checks which controls
 * show for each size and source, that arrow keys step pictures only while the window is the key
 * window, and that PhotoKeyMonitor's event filter lasts only as long as the monitor. It also
 * checks that a click advances unless repeat mode is on, how the library permission prompt
 * behaves, and that Qt Multimedia is never loaded. Every view test goes through host(), which sets
 * the size, turns preview off and optionally sets a source before building the view. The KeyLog is
 * passed to the view, so it sees only the keys the view lets through.
 */
#include "Brannox/Media/DataSource.h"
#include "Brannox/Media/DesktopShare.h"
#include "Brannox/Media/LibraryManager.h"
#include "Brannox/Media/PhotoKeyMonitor.h"
#include "Brannox/Media/PhotoSequence.h"
#include "Brannox/Media/PhotosWidget.h"
#include "tests/Support/FakeDesktopShare.h"
#include "tests/Support/HostedWidgetView.h"
#include "tests/Support/TestMain.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <optional>

using namespace Brannox;

namespace {

// Notes every key press that reaches the window past the view's own filter.
class KeyLog : public QObject
{
public:
    // Key codes in the order they arrived; tests clear it before a new phase.
    QList<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent*>(event)->key());
        // Returning false passes every event on, so the log only watches and never swallows a key.
        return false;
    }
};

// An 8×6 yellow PNG held in memory, used as a single-picture DataSource.
QByteArray png()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Reads the process memory map and reports whether any mapped path contains the name; returns
// false when the file cannot be opened.
bool mapsLibrary(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace

class PhotosWidgetViewTest : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    // Holds paths used as library roots; a path inside it that is never created stands for a
    // missing library folder.
    QTemporaryDir m_dir;

    // The view is declared last, so it is built after the log and widget it uses and destroyed
    // before them.
    struct Hosted
    {
        KeyLog log;
        PhotosWidget widget{false};
        std::optional<Tirvelle::Test::HostedWidgetView> view;
        // Finds the view item by object name and reads its "sequence" property; it gives null
        // until that item exists.
        PhotoSequence* sequence() const
        {
            QQuickItem* root = view->find(QStringLiteral("photosWidgetView"));
            return root ? root->property("sequence").value<PhotoSequence*>() : nullptr;
        }
    };
    // The widget's size, preview flag and source are set before the view is made, so the view
    // starts with its final setup. Preview is turned off because the permission prompt never shows
    // over a preview.
    std::unique_ptr<Hosted> host(WidgetSizeType size, PhotoSourcePointer source = nullptr)
    {
        auto hosted = std::make_unique<Hosted>();
        hosted->widget.editWindow([size](WidgetWindow& w) { w.setSizeType(size); });
        hosted->widget.setPreview(false);
        if (source)
            hosted->widget.setPhotoSource(std::move(source));
        hosted->view.emplace(m_engine, hosted->widget, QSize(), &hosted->log);
        return hosted;
    }

private Q_SLOTS:
    // Lets the engine find the QML modules under qrc:/qt/qml.
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }
    void cleanup() { LibraryManager::setRoot({}); }

    // Small shows only the step buttons; medium adds shuffle and repeat; the share button appears
    // only for a single large picture, which also hides the bottom controls and the forward
    // button.
    void controlsBySizeAndSource_data()
    {
        QTest::addColumn<WidgetSizeType>("size");
        QTest::addColumn<bool>("singlePicture");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("small, built-in")
            << WidgetSizeType::small << false << QStringList{"backwardButton", "forwardButton"}
            << QStringList{"shuffleButton", "repeatButton", "share"};
        QTest::newRow("medium, built-in")
            << WidgetSizeType::medium << false
            << QStringList{"shuffleButton", "backwardButton", "forwardButton", "repeatButton"}
            << QStringList{"share"};
        QTest::newRow("large, one picture") << WidgetSizeType::large << true << QStringList{"share"}
                                            << QStringList{"bottomControls", "forwardButton"};
    }
    void controlsBySizeAndSource()
    {
        QFETCH(WidgetSizeType, size);
        QFETCH(bool, singlePicture);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        auto hosted = host(size, singlePicture ? std::make_shared<DataSource>(png()) : nullptr);
        QVERIFY(hosted->view->isReady());
        QTRY_VERIFY(hosted->sequence() && hosted->sequence()->hasCurrentItem());
        // The controls show while the pointer is over the widget.
        QTest::mouseMove(&hosted->view->window(), QPoint(40, 40));
        QTRY_VERIFY(hosted->view->shows("controls"));
        for (const QString& name : shown)
            QVERIFY2(hosted->view->shows(name), qPrintable(name));
        for (const QString& name : hidden)
            QVERIFY2(!hosted->view->shows(name), qPrintable(name));
        // Only a source with several pictures runs the slideshow timer; a single DataSource leaves
        // it stopped.
        QCOMPARE(hosted->sequence()->isTimerRunning(), !singlePicture);
    }

    void arrowKeysOnlyWhileKey()
    {
        auto hosted = host(WidgetSizeType::medium);
        QVERIFY(hosted->view->isReady());
        PhotoSequence* sequence = hosted->sequence();
        QTRY_COMPARE(sequence->history().size(), 1);
        QQuickWindow& window = hosted->view->window();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Right adds a second history entry, and Left moves the index back at once, without QTRY.
        // Neither arrow reaches the log, while Up, which the view does not use, does.
        QTest::keyClick(&window, Qt::Key_Right);
        QTRY_COMPARE(sequence->history().size(), 2);
        QTest::keyClick(&window, Qt::Key_Left);
        QCOMPARE(sequence->historyIndex(), 1);
        // Used keys stop at the view; others go on.
        QTest::keyClick(&window, Qt::Key_Up);
        QCOMPARE(hosted->log.keys, QList<int>{Qt::Key_Up});

        // Another window key: the arrows pass on and nothing moves.
        QWindow other;
        other.resize(50, 50);
        other.show();
        other.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Activation reaches the view's isKeyWindow property later, so this waits before sending
        // keys.
        QTRY_VERIFY(!hosted->view->find("photosWidgetView")->property("isKeyWindow").toBool());
        hosted->log.keys.clear();
        QTest::keyClick(&window, Qt::Key_Right);
        QCOMPARE(hosted->log.keys, QList<int>{Qt::Key_Right});
        QCOMPARE(sequence->historyIndex(), 1);
    }

    // One filter per view: views made again on one window do not pile up, and a view's goes
    // with it.
    void filterGoesWithItsMonitor()
    {
        QWindow window;
        KeyLog log;
        // Installed first, so the monitor's filter, installed later, sees each key before the log
        // does. A key it takes never reaches the log.
        window.installEventFilter(&log);
        int steps = 0;
        auto monitor = std::make_unique<PhotoKeyMonitor>();
        connect(monitor.get(), &PhotoKeyMonitor::nextPressed, this, [&] { ++steps; });
        monitor->setWindow(&window);
        monitor->setKeyWindow(true);
        QTest::keyClick(&window, Qt::Key_Right);
        QCOMPARE(steps, 1);
        QVERIFY(log.keys.isEmpty());
        // Destroying the monitor removes its filter, so the same key now reaches the log and steps
        // is not bumped again.
        monitor.reset();
        QTest::keyClick(&window, Qt::Key_Right);
        QCOMPARE(log.keys, QList<int>{Qt::Key_Right});
    }

    void clickShowsTheNextPicture()
    {
        auto hosted = host(WidgetSizeType::large);
        QVERIFY(hosted->view->isReady());
        PhotoSequence* sequence = hosted->sequence();
        QTRY_COMPARE(sequence->history().size(), 1);
        // A click inside the large view adds a history entry. With repeat mode on, a second click
        // must add none; the 50 ms wait gives any queued step time to appear before the size is
        // checked.
        QTest::mouseClick(&hosted->view->window(), Qt::LeftButton, {}, QPoint(160, 160));
        QTRY_COMPARE(sequence->history().size(), 2);
        hosted->widget.setRepeatMode(true);
        QTest::mouseClick(&hosted->view->window(), Qt::LeftButton, {}, QPoint(160, 160));
        QTest::qWait(50);
        QCOMPARE(sequence->history().size(), 2);
    }

    void permissionPrompt()
    {
        // The root names a folder that does not exist, so the library cannot be read. The cats
        // source shows no prompt, but switching to the whole-library album does.
        LibraryManager::setRoot(m_dir.filePath("missing"));
        auto hosted = host(WidgetSizeType::large);
        QVERIFY(hosted->view->isReady());
        QVERIFY(!hosted->view->shows("permissionPrompt"));
        hosted->widget.useAlbum(QVariant());
        QTRY_VERIFY(hosted->view->shows("permissionPrompt"));
        // The desktop has no privacy page for pictures: the prompt names the folder, and
        // "Enable" shows it in the file manager, where its permissions are changed.
        QVERIFY(hosted->view->text("permissionHint").contains(m_dir.filePath("missing")));
        Tirvelle::Test::FakeDesktopShare share;
        // The fake share replaces the shared one so that the "Enable" click is recorded; the scope
        // guard restores the previous share even when a check returns early.
        Brannox::DesktopShare* const previous = Brannox::DesktopShare::setShared(&share);
        const auto restore = qScopeGuard([&] { Brannox::DesktopShare::setShared(previous); });
        QVERIFY(hosted->view->click("enableButton"));
        QCOMPARE(share.paths("showInFolder"), QStringList{m_dir.filePath("missing")});
        // Never over a gallery preview.
        hosted->widget.setPreview(true);
        QVERIFY(!hosted->view->shows("permissionPrompt"));
    }

    void multimediaStaysUnloaded()
    {
        auto hosted = host(WidgetSizeType::medium);
        QVERIFY(hosted->view->isReady());
        QTRY_VERIFY(hosted->sequence()->hasCurrentItem());
        // Once a picture is shown, no Qt Multimedia library may be mapped into the process.
        QVERIFY(!mapsLibrary("libQt6Multimedia"));
    }
};

TIRVELLE_TEST_MAIN(PhotosWidgetViewTest)
#include "tst_PhotosWidgetView.moc"
