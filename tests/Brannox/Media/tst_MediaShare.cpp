/*
 * Checks that MediaShare carries each action on a ShareItem through to the DesktopShare, using a
 * fake that records calls. The fake is installed as the shared instance for the whole test case
 * and the previous one is put back at the end; init clears the recorded calls before each test.
 * The user's own local file is passed on as it is. Embedded or downloaded pictures are first
 * written to a private temporary folder while isLoading is set. The finished signal reports
 * whether the action was handed on.
 */
#include "Brannox/Media/MediaShare.h"

#include "Brannox/Media/DesktopShare.h"
#include "Brannox/Media/MediaTemporaryFolder.h"
#include "tests/Brannox/Media/MediaTree.h"
#include "tests/Support/FakeDesktopShare.h"
#include "tests/Support/TestMain.h"

#include <QTemporaryDir>

#include <sys/stat.h>

using namespace Brannox;
using Tirvelle::Test::FakeDesktopShare;

namespace {

QByteArray pngBytes(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encodes the picture as PNG in memory, so the test can compare the exported file byte for
    // byte.
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // Gives an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class MediaShareTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Records each call as an action name, a path and a picture.
    FakeDesktopShare m_desktop;
    DesktopShare* m_previous = nullptr;

    // Shares and waits until the action was handed on (or could not be).
    bool share(MediaShare& button, MediaShare::Action action, bool* handedOn = nullptr)
    {
        // The spy exists before share() is called, so a finished signal emitted during the call
        // itself is caught and no wait is needed. Otherwise the wait gives up after 5 s.
        QSignalSpy finished(&button, &MediaShare::finished);
        button.share(action);
        if (finished.isEmpty() && !finished.wait(5000))
            return false;
        if (handedOn)
            *handedOn = finished.first().at(1).toBool();
        return true;
    }

private Q_SLOTS:
    // setShared returns the instance it replaces, which cleanupTestCase puts back.
    void initTestCase() { m_previous = DesktopShare::setShared(&m_desktop); }
    void cleanupTestCase() { DesktopShare::setShared(m_previous); }
    void init() { m_desktop.calls.clear(); }

    void everyActionReachesTheDesktop_data()
    {
        QTest::addColumn<MediaShare::Action>("action");
        QTest::addColumn<QString>("name");
        QTest::newRow("copy") << MediaShare::Action::copy << "copy";
        QTest::newRow("open") << MediaShare::Action::open << "open";
        QTest::newRow("show in folder") << MediaShare::Action::showInFolder << "showInFolder";
        QTest::newRow("e-mail") << MediaShare::Action::email << "email";
    }
    void everyActionReachesTheDesktop()
    {
        QFETCH(MediaShare::Action, action);
        QFETCH(QString, name);
        const QString path = m_dir.filePath("shown.png");
        QVERIFY(Tirvelle::Test::writePicture(path, QSize(40, 30)));
        MediaShare button;
        button.setItem(ShareItem::of(
            PhotoItem::file(QImage(4, 3, QImage::Format_RGB32), QUrl::fromLocalFile(path))));
        QSignalSpy loading(&button, &MediaShare::isLoadingChanged);
        QVERIFY(share(button, action));
        // The user's own file goes on as it is, without a spinner.
        QCOMPARE(loading.size(), 0);
        QCOMPARE(m_desktop.calls.size(), 1);
        QCOMPARE(m_desktop.calls.first().action, name);
        QCOMPARE(m_desktop.calls.first().path, path);
        // Copying a picture puts the picture itself beside the file, at its full size.
        QCOMPARE(m_desktop.calls.first().picture.size(),
                 name == "copy" ? QSize(40, 30) : QSize(0, 0));
    }

    void embeddedPictureIsWrittenToThePrivateFolder()
    {
        const QByteArray bytes = pngBytes(QSize(6, 5), Qt::green);
        MediaShare button;
        button.setItem(ShareItem::of(PhotoItem::data(QImage::fromData(bytes), bytes)));
        QSignalSpy loading(&button, &MediaShare::isLoadingChanged);
        QVERIFY(share(button, MediaShare::Action::email));
        // The spinner showed while the file was written.
        QCOMPARE(loading.size(), 2);
        QVERIFY(!button.isLoading());
        QCOMPARE(m_desktop.calls.size(), 1);
        const QString path = m_desktop.calls.first().path;
        QCOMPARE(m_desktop.calls.first().action, QString("email"));
        // The bytes are written unchanged into the private folder with a .png suffix, as the exact
        // comparison of contents shows.
        QCOMPARE(QFileInfo(path).absolutePath(), MediaTemporaryFolder::path());
        QVERIFY(path.endsWith(".png"));
        QCOMPARE(contents(path), bytes);
        struct stat folder = {};
        QCOMPARE(::stat(QFile::encodeName(MediaTemporaryFolder::path()).constData(), &folder), 0);
        // The folder is readable only by its owner: mode 0700.
        QCOMPARE(folder.st_mode & 0777, mode_t(0700));
        // Each share writes a file of its own.
        QVERIFY(share(button, MediaShare::Action::open));
        // A second share writes a new file instead of reusing the first path.
        QVERIFY(m_desktop.calls.last().path != path);
    }

    void downloadedPictureIsWrittenAsPng()
    {
        QImage image(7, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        MediaShare button;
        // A remote URL is no local file, so the picture held in memory is written out as a PNG of
        // the same 7x3 size.
        button.setItem(ShareItem::of(PhotoItem::file(image, QUrl("https://example.org/a.jpg"))));
        QVERIFY(share(button, MediaShare::Action::copy));
        QCOMPARE(m_desktop.calls.size(), 1);
        QCOMPARE(QImage(m_desktop.calls.first().path).size(), QSize(7, 3));
        QCOMPARE(m_desktop.calls.first().picture.size(), QSize(7, 3));
    }

    void failedExportHandsNothingOn()
    {
        // A runtime folder where the private folder cannot be made.
        QTemporaryDir runtime;
        QVERIFY(QFile::setPermissions(runtime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // A plain file named "tirvelle" sits where the private folder would be created, so
        // creating the folder fails.
        QVERIFY(Tirvelle::Test::writeBytes(runtime.filePath("tirvelle"), "not a folder"));
        const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        MediaShare button;
        button.setItem(ShareItem::of(PhotoItem::data(QImage(), "bytes")));
        bool handedOn = true;
        const bool finished = share(button, MediaShare::Action::open, &handedOn);
        // The environment is restored before any check, so a failed QVERIFY cannot leave it
        // changed for later tests.
        qputenv("XDG_RUNTIME_DIR", previous);
        QVERIFY(finished);
        // finished is still emitted, with the handed-on flag false, and nothing reaches the
        // desktop.
        QVERIFY(!handedOn);
        QVERIFY(!button.isLoading());
        QCOMPARE(m_desktop.calls.size(), 0);
    }

    void withoutAnItemNothingHappens()
    {
        MediaShare button;
        QVERIFY(!button.hasItem());
        QSignalSpy finished(&button, &MediaShare::finished);
        button.share(MediaShare::Action::copy);
        // Lets any queued emission run before checking that finished never came.
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 0);
        // An address that is no local file, for a video, cannot be shared.
        QVERIFY(!ShareItem::file(QUrl("https://example.org/a.mp4"), false).isValid());
    }
};

TIRVELLE_TEST_MAIN(MediaShareTest)
#include "tst_MediaShare.moc"
