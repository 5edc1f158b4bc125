/*
 * Drives CachedImageLoader against a LoopbackServer whose canned answers are set once in
 * initTestCase or added by a test, with a FakeNetworkStatusMonitor per test deciding whether the
 * network is up. Each test makes a loader, gives it an address, calls appear() and then waits with
 * QTRY for the phase, the failure reason and the picture. Pictures land in a cache that outlives
 * the loader and is read through the static cachedImage(). The query suffixes such as ?outcome,
 * ?cached or ?current give each test an address no other test fetches, so the cache answers only
 * where a test means it to. Answers held back until release() let a test catch the loader
 * mid-transfer.
 */
#include "Brannox/Controls/CachedImageLoader.h"
#include "Brannox/Controls/TextError.h"
#include "tests/Support/FakeNetworkStatusMonitor.h"
#include "tests/Support/LoopbackServer.h"
#include "tests/Support/QmlScene.h"
#include "tests/Support/TestMain.h"

#include <QBuffer>
#include <QHash>
#include <QPointer>
#include <QSignalSpy>

using Brannox::CachedImageLoader;
using Tirvelle::Test::FakeNetworkStatusMonitor;
using Tirvelle::Test::LoopbackServer;
using Phase = Brannox::CachedImageLoader::Phase;
using Failure = Brannox::CachedImageLoader::FailureReason;

namespace {

// Encodes a solid picture of the given colour, 8 by 8 unless a size is given, as PNG bytes in
// memory; these bytes are what the server sends as a body.
QByteArray png(QColor color, QSize size = {8, 8})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Reads the top-left pixel of the loaded picture; every served picture is one solid colour, so
// this pixel stands for the whole.
QRgb colorOf(const CachedImageLoader& loader)
{
    return loader.image().pixel(0, 0);
}

} // namespace

// The cached image's phases against a loopback server: from the cache at once, empty while
// loading or while the network is down, failures for pages that are not pictures, errors,
// bodies over the cap and addresses that are not web addresses; and only the current address
// decides the picture.
class CachedImageTest : public QObject
{
    Q_OBJECT

    LoopbackServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        // Answers are {status, content type, body}, registered once for every test; later tests
        // add their own with extra fields.
        m_server.answer("/red.png", {200, "image/png", png(Qt::red)});
        m_server.answer("/blue.png", {200, "image/png", png(Qt::blue)});
        m_server.answer("/page", {200, "text/html", "<html><body>Hello</body></html>"});
        m_server.answer("/missing", {404, "text/html", "<html><body>Not found</body></html>"});
        // A 404 status whose body is a real PNG: outcomes expects Success here, so the body, not
        // the status, decides.
        m_server.answer("/missing-picture", {404, "image/png", png(Qt::green)});
        // A 200 with an empty body, which outcomes expects to fail as NotAnImage.
        m_server.answer("/empty", {200, "image/png", QByteArray()});
    }

    void noAddressIsEmpty()
    {
        FakeNetworkStatusMonitor network;
        CachedImageLoader loader(&network);
        QSignalSpy phases(&loader, &CachedImageLoader::phaseChanged);
        loader.appear();
        QCOMPARE(loader.phase(), Phase::Empty);
        QCOMPARE(phases.count(), 1); // set again, without the network
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<Failure>("failure");
        QTest::newRow("a picture") << "/red.png" << Phase::Success << Failure::None;
        QTest::newRow("an HTML page") << "/page" << Phase::Failure << Failure::NotAnImage;
        QTest::newRow("a 404 page") << "/missing" << Phase::Failure << Failure::NotAnImage;
        QTest::newRow("a picture with a 404")
            << "/missing-picture" << Phase::Success << Failure::None;
        QTest::newRow("an empty body") << "/empty" << Phase::Failure << Failure::NotAnImage;
    }

    void outcomes()
    {
        QFETCH(QString, path);
        QFETCH(Phase, phase);
        QFETCH(Failure, failure);
        FakeNetworkStatusMonitor network;
        CachedImageLoader loader(&network);
        // The ?outcome suffix keeps these addresses apart from the same paths fetched by other
        // tests, so no cached picture decides a row.
        loader.setUrl(m_server.url(path + QStringLiteral("?outcome")));
        loader.appear();
        // QTRY because the download finishes on later turns of the event loop.
        QTRY_COMPARE(loader.phase(), phase);
        QCOMPARE(loader.failureReason(), failure);
        // The picture is non-null exactly in the Success phase, in every row.
        QCOMPARE(loader.image().isNull(), phase != Phase::Success);
    }

    void refusedAndFailedTransfers_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<Failure>("failure");
        QTest::newRow("file address")
            << QUrl("file:///usr/share/pixmaps/debian-logo.png") << Failure::UnsupportedAddress;
        QTest::newRow("qrc address")
            << QUrl("qrc:/qt/qml/Brannox/Resources/dragger.png") << Failure::UnsupportedAddress;
        // The row's name has it that nobody listens there; the connection failing gives
        // Failure::Network rather than UnsupportedAddress.
        QTest::newRow("nobody listens") << QUrl("http://127.0.0.1:9/red.png") << Failure::Network;
    }

    void refusedAndFailedTransfers()
    {
        QFETCH(QUrl, url);
        QFETCH(Failure, failure);
        FakeNetworkStatusMonitor network;
        CachedImageLoader loader(&network);
        loader.setUrl(url);
        loader.appear();
        QTRY_COMPARE(loader.phase(), Phase::Failure);
        QCOMPARE(loader.failureReason(), failure);
        // Each failure here, whether refused or failed, also carries a non-empty errorString.
        QVERIFY(!loader.errorString().isEmpty());
    }

    void bodyOverTheCap_data()
    {
        QTest::addColumn<bool>("withoutLength");
        QTest::newRow("announced length") << false;
        QTest::newRow("no length: counted while it arrives") << true;
    }

    void bodyOverTheCap()
    {
        QFETCH(bool, withoutLength);
        // Each row gets its own path, so the two rows never share an answer or a cached picture.
        const QString path = QStringLiteral("/large-%1.png").arg(withoutLength);
        // The body is a 400 by 400 PNG with 20000 filler bytes after it, so it passes the
        // 10000-byte cap whatever the PNG weighs; when the last field is true the length is not
        // announced and the loader must count bytes as they arrive.
        m_server.answer(path, {200, "image/png", png(Qt::red, {400, 400}) + QByteArray(20000, 'x'),
                               false, withoutLength});
        FakeNetworkStatusMonitor network;
        CachedImageLoader loader(&network);
        loader.setMaximumBytes(10000);
        loader.setUrl(m_server.url(path));
        loader.appear();
        QTRY_COMPARE(loader.phase(), Phase::Failure);
        QCOMPARE(loader.failureReason(), Failure::TooLarge);
    }

    // Empty while the answer is on its way, then the picture.
    void emptyWhileLoading()
    {
        // The fourth field holds the answer back until release(), so the loader stays
        // mid-transfer.
        m_server.answer("/slow.png", {200, "image/png", png(Qt::red), true});
        FakeNetworkStatusMonitor network;
        CachedImageLoader loader(&network);
        loader.setUrl(m_server.url("/slow.png"));
        loader.appear();
        // Waiting for the request to reach the server makes sure the loader has really started
        // before its phase is checked.
        QTRY_COMPARE(m_server.requests("/slow.png"), 1);
        QTest::qWait(50);
        // Checked only after events have run for 50 ms, so any early phase change would have
        // shown.
        QCOMPARE(loader.phase(), Phase::Empty);
        m_server.release("/slow.png");
        QTRY_COMPARE(loader.phase(), Phase::Success);
    }

    // With the network down nothing is asked for and the phase stays empty; when it comes back
    // the download runs.
    void waitsForTheNetwork()
    {
        // false starts the fake network unreachable.
        FakeNetworkStatusMonitor network(false);
        CachedImageLoader loader(&network);
        loader.setUrl(m_server.url("/blue.png?offline"));
        loader.appear();
        QTest::qWait(100);
        // No request at all reached the server while the network was down.
        QCOMPARE(m_server.requests("/blue.png?offline"), 0);
        QCOMPARE(loader.phase(), Phase::Empty);
        // The network coming back is enough to start the download; appear() is not called again.
        network.setReachable(true);
        QTRY_COMPARE(loader.phase(), Phase::Success);
        // Exactly one request: nothing was sent while offline to be counted again.
        QCOMPARE(m_server.requests("/blue.png?offline"), 1);
        QCOMPARE(colorOf(loader), QColor(Qt::blue).rgb());
    }

    // A picture fetched before is there at once, before any event is handled, and a new load
    // still runs; with the network down it stays on screen.
    void fromTheCacheAtOnce()
    {
        const QUrl url = m_server.url("/red.png?cached");
        {
            FakeNetworkStatusMonitor network;
            CachedImageLoader first(&network);
            first.setUrl(url);
            first.appear();
            QTRY_COMPARE(first.phase(), Phase::Success);
        }
        QVERIFY(!CachedImageLoader::cachedImage(url).isNull());

        // Offline, the cache is the only way to the picture.
        FakeNetworkStatusMonitor offline(false);
        CachedImageLoader loader(&offline);
        loader.setUrl(url);
        loader.appear();
        // QCOMPARE, not QTRY: the cached picture is in place when appear() returns, before any
        // event runs.
        QCOMPARE(loader.phase(), Phase::Success);
        QCOMPARE(colorOf(loader), QColor(Qt::red).rgb());
        QTest::qWait(50);
        // After events have run, the refresh that cannot reach the network has not moved the phase
        // away from Success.
        QCOMPARE(loader.phase(), Phase::Success);
    }

    // The earlier address ends last; its picture must not replace the current one.
    void onlyTheCurrentAddressDecides()
    {
        m_server.answer("/late.png", {200, "image/png", png(Qt::red), true});
        FakeNetworkStatusMonitor network;
        CachedImageLoader loader(&network);
        loader.setUrl(m_server.url("/late.png"));
        loader.appear();
        // The late request is now in flight and held.
        QTRY_COMPARE(m_server.requests("/late.png"), 1);
        // The address changes while the old transfer is still open.
        loader.setUrl(m_server.url("/blue.png?current"));
        QTRY_COMPARE(loader.phase(), Phase::Success);
        QCOMPARE(colorOf(loader), QColor(Qt::blue).rgb());

        // The spy starts after the current picture has settled, so it counts only what the late
        // answer might cause.
        QSignalSpy phases(&loader, &CachedImageLoader::phaseChanged);
        m_server.release("/late.png");
        // The late answer arrives and is dropped.
        QTRY_VERIFY(!CachedImageLoader::cachedImage(m_server.url("/late.png")).isNull());
        QTest::qWait(50);
        // The late answer caused no phase change, and the picture is still blue.
        QCOMPARE(phases.count(), 0);
        QCOMPARE(colorOf(loader), QColor(Qt::blue).rgb());
    }

    // In QML: the placeholder stands in while empty and after a failure, the content shows
    // the picture.
    void placeholderInQml()
    {
        FakeNetworkStatusMonitor network;
        // setShared returns the monitor it replaces, which is put back right after the scene is
        // built; the item is expected to take the fake while it is being made.
        auto* previous = Brannox::NetworkStatusMonitor::setShared(&network);
        // /green-or-not has no answer yet, so the first load fails and the placeholder shows.
        Tirvelle::Test::QmlScene scene(
            "CachedAsyncImage { width: 20; height: 20; url: '" +
            m_server.url("/green-or-not").toEncoded() +
            "'\n content: Component { Rectangle { objectName: 'content'; color: 'green' } }\n"
            " placeholder: Component { Rectangle { objectName: 'placeholder' } } }");
        Brannox::NetworkStatusMonitor::setShared(previous);
        QVERIFY(scene.isReady());
        QTRY_COMPARE(scene.property("phase").toInt(), int(Phase::Failure));
        QVERIFY(scene.find(QStringLiteral("placeholder")));
        QVERIFY(!scene.find(QStringLiteral("content")));

        // The path now answers with a picture, and the new address carries ?again, so a fresh
        // address is loaded after the earlier failure.
        m_server.answer("/green-or-not", {200, "image/png", png(Qt::green)});
        scene.root()->setProperty("url", m_server.url("/green-or-not?again"));
        QTRY_COMPARE(scene.property("phase").toInt(), int(Phase::Success));
        QVERIFY(scene.find(QStringLiteral("content")));
    }

    void textErrorDescribesItselfVerbatim()
    {
        try {
            // The same text comes back from errorDescription() and, as bytes, from what().
            throw Brannox::TextError(QStringLiteral("Server data is incorrect format"));
        } catch (const Brannox::TextError& error) {
            QCOMPARE(error.errorDescription(), QStringLiteral("Server data is incorrect format"));
            QCOMPARE(QByteArray(error.what()), QByteArray("Server data is incorrect format"));
        }
    }
};

TIRVELLE_TEST_MAIN(CachedImageTest)
#include "tst_CachedImage.moc"
