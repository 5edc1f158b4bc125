/*
 * Tests the VectorAnimationPlayer item under a ManualClock that replaces the shared clock for each
 * test. Each test builds a QmlScene from QML text, moves time on by whole frames, then checks the
 * current frame, the running state, the finished signal and how many timers are left pending. The
 * tests cover players sharing one drawn frame set and one tick, how loops end, hidden players
 * waiting, still players, sources that are refused, identical frames sharing one image, and the
 * byte bound on frame sets kept after their players are gone.
 */
#include "Brannox/Controls/VectorAnimation.h"
#include "Brannox/Controls/VectorAnimationPlayer.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/QmlScene.h"
#include "tests/Support/TestMain.h"

#include <QSignalSpy>

using Brannox::VectorAnimationFrames;
using Brannox::VectorAnimationPlayer;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::QmlScene;
using namespace std::chrono_literals;

namespace {

// 60 frames at 30 a second, ending where it starts.
const QUrl sun(QStringLiteral("qrc:/qt/qml/Brannox/Weather/Animations/sun.max.fill.json"));
// Integer division gives 33,333,333 ns, so N times frameTime falls a few nanoseconds short of N/30
// s.
constexpr auto frameTime = std::chrono::nanoseconds(1s) / 30;

// Nests count 40×40 players of the sun animation in a Row through a Repeater, with properties
// pasted inside each player's braces; players(2, "loops: 1") ends "...sun.max.fill.json\"; loops:
// 1 } } }".
QByteArray players(int count, const QByteArray& properties)
{
    return "Row { Repeater { model: " + QByteArray::number(count) +
           "; VectorAnimationPlayer { width: 40; height: 40; source: \"" + sun.toString().toUtf8() +
           "\"; " + properties + " } } }";
}

// The scene's players, in order.
std::vector<VectorAnimationPlayer*> playersOf(QmlScene& scene)
{
    std::vector<VectorAnimationPlayer*> found;
    // The Repeater puts its delegates into the Row beside itself; the Repeater fails the cast, so
    // only players are collected, in Row order.
    for (QQuickItem* item : scene.root()->childItems()) {
        if (auto* player = qobject_cast<VectorAnimationPlayer*>(item))
            found.push_back(player);
    }
    return found;
}

} // namespace

class TestVectorAnimationPlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test: a fresh ManualClock becomes the shared clock, and the clock it
    // replaces is kept for cleanup.
    void init() { m_previous = Brannox::Clock::setShared(&m_clock.emplace()); }
    void cleanup()
    {
        // The previous clock is restored before the manual one is destroyed, so the shared clock
        // never points at a destroyed object.
        Brannox::Clock::setShared(m_previous);
        m_clock.reset();
    }

    // Twenty icons of one animation at one size: one parse, each frame drawn once, one timer
    // for all of them, every one on the same frame.
    void playersShareTheirFramesAndTheirTick()
    {
        // An 800-pixel-wide window fits all twenty 40-pixel players in the Row.
        QmlScene scene(players(20, "loops: VectorAnimationPlayer.Infinite"), {800, 40});
        QVERIFY(scene.isReady());
        const auto all = playersOf(scene);
        QCOMPARE(all.size(), 20u);
        QVERIFY(std::ranges::all_of(
            all, [](auto* player) { return player->status() == VectorAnimationPlayer::Ready; }));
        // Frame sets are looked up by source and pixel size, so the logical size is scaled by the
        // device pixel ratio to reach the set the players use.
        const auto frames = VectorAnimationFrames::shared(sun, QSize(40, 40) * scale(scene));
        QVERIFY(frames);
        QCOMPARE(frames->frameCount(), 60);

        const quint64 before = m_clock->firedCount();
        m_clock->advance(90 * frameTime);
        // One timer: one wake-up a frame, not twenty.
        QCOMPARE(m_clock->firedCount() - before, 90u);
        QCOMPARE(m_clock->pendingTimers(), 1u);
        // 90 ticks pass through all 60 frames, yet each is drawn once across the twenty players.
        QCOMPARE(frames->drawnCount(), 60);
        // 90 ticks on a 60-frame loop: 90 − 60 = 30.
        for (auto* player : all)
            QCOMPARE(player->currentFrame(), 30);
    }

    // A play of so many loops ends on the last frame, says so once and leaves no timer; an
    // endless one goes round.
    void loopsEndOnTheLastFrame_data()
    {
        QTest::addColumn<int>("loops");
        QTest::addColumn<int>("framesPlayed");
        QTest::addColumn<int>("frameShown");
        QTest::addColumn<bool>("running");
        // In "twice, in the second", 75 frames is one loop of 60 plus 15, so frame 15 is shown. A
        // finished play stops on frame 59 instead of wrapping to 0. In "endless", 545 = 9 × 60 +
        // 5, so frame 5 is shown.
        QTest::addRow("once, midway") << 1 << 30 << 30 << true;
        QTest::addRow("once, to the end") << 1 << 60 << 59 << false;
        QTest::addRow("once, long after") << 1 << 500 << 59 << false;
        QTest::addRow("twice, in the second") << 2 << 75 << 15 << true;
        QTest::addRow("twice, to the end") << 2 << 120 << 59 << false;
        QTest::addRow("endless") << int(VectorAnimationPlayer::Infinite) << 545 << 5 << true;
    }

    void loopsEndOnTheLastFrame()
    {
        QFETCH(int, loops);
        QFETCH(int, framesPlayed);
        QFETCH(int, frameShown);
        QFETCH(bool, running);
        QmlScene scene(players(1, "loops: " + QByteArray::number(loops)), {40, 40});
        QVERIFY(scene.isReady());
        auto* player = playersOf(scene).at(0);
        QVERIFY(player && player->running());
        // The spy is made before time moves on, so it catches a finish that happens during the
        // advance.
        QSignalSpy finished(player, &VectorAnimationPlayer::finished);
        m_clock->advance(framesPlayed * frameTime);
        QCOMPARE(player->currentFrame(), frameShown);
        QCOMPARE(player->running(), running);
        QCOMPARE(finished.count(), running ? 0 : 1);
        QCOMPARE(m_clock->pendingTimers(), running ? 1u : 0u);
    }

    // A hidden window or item stops the ticks; shown again, the play goes on where it was.
    void aHiddenPlayerWaits()
    {
        QmlScene scene(players(1, "loops: 1"), {40, 40});
        QVERIFY(scene.isReady());
        auto* player = playersOf(scene).at(0);
        QVERIFY(player);
        // loops: 1 keeps the play running through frame 40, so the hidden stretches are the only
        // thing that could change the count.
        m_clock->advance(20 * frameTime);
        QCOMPARE(player->currentFrame(), 20);

        scene.window().hide();
        QCOMPARE(m_clock->pendingTimers(), 0u);
        // Ten hidden seconds add nothing: 20 frames before plus 10 after gives 30.
        m_clock->advance(10s);
        scene.window().show();
        // The window is shown asynchronously, so the timer is only expected back once the window
        // is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window()));
        QCOMPARE(m_clock->pendingTimers(), 1u);
        m_clock->advance(10 * frameTime);
        QCOMPARE(player->currentFrame(), 30);

        player->setVisible(false);
        QCOMPARE(m_clock->pendingTimers(), 0u);
        m_clock->advance(10s);
        player->setVisible(true);
        m_clock->advance(10 * frameTime);
        // The second hidden stretch also adds nothing: 30 + 10 = 40.
        QCOMPARE(player->currentFrame(), 40);
        QVERIFY(player->running());
    }

    // A still player shows its first frame and never ticks; a change of size draws the same
    // frame again at the new pixels.
    void aStillPlayerShowsItsFirstFrame()
    {
        QmlScene scene(players(1, "autoPlay: false"), {40, 40});
        QVERIFY(scene.isReady());
        auto* player = playersOf(scene).at(0);
        QVERIFY(player);
        QCOMPARE(player->status(), VectorAnimationPlayer::Ready);
        QVERIFY(!player->running());
        QCOMPARE(m_clock->pendingTimers(), 0u);
        // With autoPlay off, frame 12 is the only frame ever asked for.
        player->gotoAndStop(12);
        QCOMPARE(player->currentFrame(), 12);
        player->setSize(QSizeF(80, 80));
        QCOMPARE(player->currentFrame(), 12);
        // At the new 80×80 size, only frame 12 has been drawn in that set, once.
        const auto frames = VectorAnimationFrames::shared(sun, QSize(80, 80) * scale(scene));
        QVERIFY(frames);
        QCOMPARE(frames->drawnCount(), 1);
        // Grabbing the window makes the scene render, which must still leave no timer pending.
        QTRY_VERIFY(!scene.window().grabWindow().isNull());
        QCOMPARE(m_clock->pendingTimers(), 0u);
    }

    // What is not one of the framework's animations plays nothing: no file outside the
    // resources is read.
    void sourcesThatCannotPlay_data()
    {
        QTest::addColumn<QUrl>("source");
        QTest::addColumn<int>("status");
        // An empty URL gives Null, not Error, and no warning is expected for it.
        QTest::addRow("none") << QUrl() << int(VectorAnimationPlayer::Null);
        QTest::addRow("a file outside")
            << QUrl(QStringLiteral("file:///etc/hostname")) << int(VectorAnimationPlayer::Error);
        QTest::addRow("over the network") << QUrl(QStringLiteral("https://example.org/a.json"))
                                          << int(VectorAnimationPlayer::Error);
        QTest::addRow("a missing resource") << QUrl(QStringLiteral("qrc:/qt/qml/Brannox/none.json"))
                                            << int(VectorAnimationPlayer::Error);
        // Well-formed JSON without an animation's fields must still be refused.
        QTest::addRow("not an animation")
            << QUrl(QStringLiteral("data:application/json;base64,") +
                    QString::fromLatin1(QByteArray("{\"a\": 1}").toBase64()))
            << int(VectorAnimationPlayer::Error);
        QTest::addRow("a data URL not in base64")
            << QUrl(QStringLiteral("data:application/json,{}"))
            << int(VectorAnimationPlayer::Error);
    }

    void sourcesThatCannotPlay()
    {
        QFETCH(QUrl, source);
        QFETCH(int, status);
        // The root is the player itself, with no source, until setSource is called.
        QmlScene scene("VectorAnimationPlayer { width: 40; height: 40 }", {40, 40});
        QVERIFY(scene.isReady());
        auto* player = qobject_cast<VectorAnimationPlayer*>(scene.root());
        // For Error rows the warning must appear; QTest fails if an ignored message never comes.
        if (status == VectorAnimationPlayer::Error)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be played"));
        player->setSource(source);
        QCOMPARE(int(player->status()), status);
        QVERIFY(!player->running());
        QCOMPARE(m_clock->pendingTimers(), 0u);
        // A good source after a bad one plays.
        player->setSource(sun);
        QCOMPARE(player->status(), VectorAnimationPlayer::Ready);
        QVERIFY(player->running());
    }

    // Frames with the same pixels are one image, compared as they are drawn: the player shows
    // nothing new for them, and a move shows again. A square that stands still for frames 0 to 5,
    // then moves right.
    void framesWithTheSamePixelsAreOneImage()
    {
        // Ten frames (op 10). The hold keyframe ("h": 1) keeps the square at [10, 20] through
        // frame 5; from there it moves to [30, 20] by frame 9, so frames 0–5 share pixels and
        // frames 6–9 all differ.
        const QByteArray json =
            R"({"v": "5.7.0", "fr": 30, "ip": 0, "op": 10, "w": 40, "h": 40, "layers": [
                {"ty": 4, "ip": 0, "op": 10, "st": 0,
                 "ks": {"p": {"a": 1, "k": [{"t": 0, "s": [10, 20], "h": 1},
                                            {"t": 5, "s": [10, 20]}, {"t": 9, "s": [30, 20]}]}},
                 "shapes": [{"ty": "rc", "p": {"a": 0, "k": [0, 0]}, "s": {"a": 0, "k": [8, 8]},
                             "r": {"a": 0, "k": 0}},
                            {"ty": "fl", "c": {"a": 0, "k": [1, 0, 0, 1]},
                             "o": {"a": 0, "k": 100}}]}]})";
        const QUrl source(QStringLiteral("data:application/json;base64,") +
                          QString::fromLatin1(json.toBase64()));
        QmlScene scene("VectorAnimationPlayer { width: 40; height: 40; loops: "
                       "VectorAnimationPlayer.Infinite; source: \"" +
                           source.toString().toUtf8() + "\" }",
                       {40, 40});
        QVERIFY(scene.isReady());
        auto* player = qobject_cast<VectorAnimationPlayer*>(scene.root());
        QCOMPARE(player->status(), VectorAnimationPlayer::Ready);
        const auto frames = VectorAnimationFrames::shared(source, QSize(40, 40) * scale(scene));
        QVERIFY(frames);
        QCOMPARE(frames->frameCount(), 10);

        // Played in order, and drawn in another order: the same images either way.
        m_clock->advance(9 * frameTime);
        QCOMPARE(player->currentFrame(), 9);
        // A second set is built directly, outside the shared lookup, and drawn in a scrambled
        // order, so finding equal frames must not depend on drawing order.
        auto animation = Brannox::VectorAnimation::fromJson(json);
        QVERIFY(animation);
        const auto other = std::make_shared<VectorAnimationFrames>(std::move(animation),
                                                                   QSize(40, 40) * scale(scene));
        for (const int frame : {3, 0, 5, 1, 4, 2, 9, 8, 7, 6})
            other->frame(frame);
        for (auto* set : {frames.get(), other.get()}) {
            for (int frame = 1; frame <= 5; ++frame)
                QCOMPARE(set->frame(frame).cacheKey(), set->frame(0).cacheKey());
            for (int frame = 6; frame <= 9; ++frame) {
                QVERIFY(set->frame(frame) != set->frame(frame - 1));
                QVERIFY(set->frame(frame).cacheKey() != set->frame(frame - 1).cacheKey());
            }
            QVERIFY(set->frame(9) != set->frame(0));
        }
    }

    // An icon that plays again finds its frames drawn; the sets used last are kept only up to
    // a bound, then go with their last player.
    void framesOutliveTheirPlayersWithinABound()
    {
        // A weak pointer, so the test itself does not keep the set alive.
        std::weak_ptr<VectorAnimationFrames> played;
        {
            QmlScene scene(players(1, "loops: 1"), {40, 40});
            QVERIFY(scene.isReady());
            m_clock->advance(60 * frameTime);
            played = VectorAnimationFrames::shared(sun, QSize(40, 40) * scale(scene));
        }
        // The scene and its player are gone, yet the drawn set is still kept.
        QVERIFY(!played.expired());
        QCOMPARE(played.lock()->drawnCount(), 60);
        const qint64 playedBytes = played.lock()->drawnBytes();

        qint64 others = 0;
        // Draws full sets at ever larger sizes to fill the kept bytes until the played set is
        // dropped, giving up at side 400.
        for (int side = 101; !played.expired() && side < 400; ++side) {
            const auto other = VectorAnimationFrames::shared(sun, QSize(side, side));
            for (int frame = 0; frame < other->frameCount(); ++frame)
                other->frame(frame);
            others += other->drawnBytes();
            if (!played.expired())
                QVERIFY(others + playedBytes <=
                        VectorAnimationFrames::keptBytes + other->drawnBytes());
        }
        QVERIFY(played.expired());
        // The played set was dropped only after the other sets' bytes grew past the room left
        // beside it.
        QVERIFY(others > VectorAnimationFrames::keptBytes - playedBytes);
    }

private:
    static qreal scale(QmlScene& scene)
    {
        // Never below 1, so the sizes used in lookups are never smaller than the logical size.
        return std::max<qreal>(1, scene.window().effectiveDevicePixelRatio());
    }

    // Optional, so each test gets a fresh clock through emplace and cleanup can destroy it.
    std::optional<ManualClock> m_clock;
    Brannox::Clock* m_previous = nullptr;
};

TIRVELLE_TEST_MAIN(TestVectorAnimationPlayer)
#include "tst_VectorAnimationPlayer.moc"
