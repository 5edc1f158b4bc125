#include "Brannox/Media/PhotoSequence.h"

#include "Brannox/Media/CatsSource.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QPromise>

using namespace Brannox;
using namespace std::chrono_literals;

namespace {

// A picture source whose fetches the test answers one by one, in order, with numbered
// pictures (a picture's width is its number). It records what each fetch asked for.
class SteppedSource : public PhotoSource
{
public:
    explicit SteppedSource(bool multipleItems = true)
        : m_multipleItems(multipleItems)
    {}

    Components subcomponents() const override { return {}; }
    bool isPhotoLibraryRequired() const override { return false; }
    bool isMultipleItems() const override { return m_multipleItems; }
    std::optional<MediaSourceKind> kind() const override { return MediaSourceKind::file; }

    QFuture<PhotoFetch> fetchImage(bool random, MediaOrientation orientation, QSize) const override
    {
        m_state->requests.append({random, orientation});
        auto promise = std::make_shared<QPromise<PhotoFetch>>();
        promise->start();
        m_state->pending.append(promise);
        return promise->future();
    }

    qsizetype pendingCount() const { return m_state->pending.size(); }
    const QList<std::pair<bool, MediaOrientation>>& requests() const { return m_state->requests; }
    /// Answers the oldest waiting fetch with picture `number` (0: nothing).
    void answer(int number) const
    {
        auto promise = m_state->pending.takeFirst();
        if (number > 0) {
            QImage image(number, 1, QImage::Format_RGB32);
            image.fill(Qt::white);
            promise->addResult(PhotoFetch(PhotoItem::data(image, {})));
        } else {
            promise->addResult(PhotoFetch(std::nullopt));
        }
        promise->finish();
    }

private:
    struct State
    {
        QList<std::shared_ptr<QPromise<PhotoFetch>>> pending;
        QList<std::pair<bool, MediaOrientation>> requests;
    };
    bool m_multipleItems;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The numbers of the pictures in the history, newest first.
QList<int> numbers(const PhotoSequence& sequence)
{
    QList<int> result;
    for (const PhotoItem& item : sequence.history())
        result.append(item.image().width());
    return result;
}

int shown(const PhotoSequence& sequence)
{
    const auto item = sequence.currentItem();
    return item ? item->image().width() : 0;
}

} // namespace

class PhotoSequenceTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Tirvelle::Test::ManualClock> m_clock;
    std::unique_ptr<Tirvelle::Test::SharedClockScope> m_scope;
    std::unique_ptr<PhotosWidget> m_widget;
    std::shared_ptr<SteppedSource> m_source;
    std::unique_ptr<PhotoSequence> m_sequence;

    // Answers the fetch a reload waits for (the reload keeps one more running ahead).
    bool load(int number)
    {
        if (m_source->pendingCount() == 0)
            return false;
        QSignalSpy done(m_sequence.get(), &PhotoSequence::isPhotoReloadingChanged);
        m_source->answer(number);
        // The reload may finish at once (the fetch ends on this thread) or on a later turn.
        return !done.isEmpty() || done.wait(2000);
    }
    // Lets the prefetched picture arrive before anything asks for it.
    void prefetch(int number)
    {
        m_source->answer(number);
        QCoreApplication::processEvents();
    }
    void useSource(std::shared_ptr<SteppedSource> source)
    {
        m_source = source;
        m_widget->setPhotoSource(source);
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<Tirvelle::Test::ManualClock>();
        m_scope = std::make_unique<Tirvelle::Test::SharedClockScope>(*m_clock);
        m_widget = std::make_unique<PhotosWidget>(false);
        m_widget->setRotate(60);
        m_source = std::make_shared<SteppedSource>();
        m_widget->setPhotoSource(m_source);
        m_sequence = std::make_unique<PhotoSequence>();
        m_sequence->setWidget(m_widget.get());
    }
    void cleanup()
    {
        m_sequence.reset();
        m_widget.reset();
        m_scope.reset();
        m_clock.reset();
    }

    void keepsFiftyNewestFirst()
    {
        m_sequence->start();
        QVERIFY(load(1));
        QCOMPARE(shown(*m_sequence), 1);
        for (int i = 2; i <= 51; ++i) {
            m_clock->advance(60s);
            QVERIFY(m_sequence->isPhotoReloading());
            QVERIFY(load(i));
        }
        QCOMPARE(m_sequence->history().size(), 50);
        QCOMPARE(numbers(*m_sequence).first(), 51);
        QCOMPARE(numbers(*m_sequence).last(), 2);
        QCOMPARE(m_sequence->historyIndex(), 0);
    }

    void prefetchesOneAhead()
    {
        m_sequence->start();
        QCOMPARE(m_source->pendingCount(), 1);
        QVERIFY(load(1));
        // The next picture is asked for at once, and only that one.
        QCOMPARE(m_source->pendingCount(), 1);
        prefetch(2);
        QVERIFY(m_sequence->hasPreloadingTask());
        // A step uses the picture already there.
        m_sequence->showNext();
        QTRY_COMPARE(shown(*m_sequence), 2);
        QCOMPARE(m_source->requests().size(), 3);
    }

    void stepsThroughHistory()
    {
        m_sequence->start();
        QVERIFY(load(1));
        for (int i = 2; i <= 3; ++i) {
            m_clock->advance(60s);
            QVERIFY(load(i));
        }
        QCOMPARE(numbers(*m_sequence), (QList<int>{3, 2, 1}));
        m_sequence->showPrevious();
        m_sequence->showPrevious();
        QCOMPARE(m_sequence->historyIndex(), 2);
        QCOMPARE(shown(*m_sequence), 1);
        // At the oldest nothing moves, but the interval starts anew.
        m_clock->advance(30s);
        m_sequence->showPrevious();
        QCOMPARE(m_sequence->historyIndex(), 2);
        m_clock->advance(59s);
        QVERIFY(!m_sequence->isPhotoReloading());
        // A tick puts a new picture in front: the one shown is then one step newer.
        m_clock->advance(1s);
        QVERIFY(load(4));
        QCOMPARE(m_sequence->historyIndex(), 2);
        QCOMPARE(shown(*m_sequence), 2);
        m_sequence->showNext();
        m_sequence->showNext();
        QCOMPARE(m_sequence->historyIndex(), 0);
        QCOMPARE(shown(*m_sequence), 4);
    }

    void nextAtNewestReloadsOnce()
    {
        m_sequence->start();
        QVERIFY(load(1));
        m_sequence->showNext();
        QVERIFY(m_sequence->isPhotoReloading());
        // While that one waits another step does nothing but restart the interval.
        m_clock->advance(50s);
        m_sequence->showNext();
        m_clock->advance(50s);
        QCOMPARE(m_source->pendingCount(), 1);
        QVERIFY(load(2));
        QCOMPARE(numbers(*m_sequence), (QList<int>{2, 1}));
    }

    void repeatHoldsThePicture()
    {
        m_sequence->start();
        QVERIFY(load(1));
        prefetch(2);
        m_widget->setRepeatMode(true);
        m_sequence->showNext();
        m_sequence->showPrevious();
        m_clock->advance(600s);
        QCoreApplication::processEvents();
        QCOMPARE(numbers(*m_sequence), QList<int>{1});
        // The timer keeps running; its ticks are ignored.
        QVERIFY(m_sequence->isTimerRunning());
        m_widget->setRepeatMode(false);
        m_clock->advance(60s);
        QTRY_COMPARE(numbers(*m_sequence), (QList<int>{2, 1}));
    }

    void singleItemSource()
    {
        m_sequence->start();
        QVERIFY(load(1));
        m_clock->advance(60s);
        QVERIFY(load(2));
        m_sequence->showPrevious();
        QCOMPARE(shown(*m_sequence), 1);
        // A single picture while an older one is shown: the history becomes that picture and
        // it is the one on screen.
        useSource(std::make_shared<SteppedSource>(false));
        QTRY_VERIFY(m_sequence->isPhotoReloading());
        QVERIFY(!m_sequence->isTimerRunning());
        QVERIFY(load(7));
        QCOMPARE(numbers(*m_sequence), QList<int>{7});
        QCOMPARE(m_sequence->historyIndex(), 0);
        QCOMPARE(shown(*m_sequence), 7);
        prefetch(8);
        m_sequence->showNext();
        m_sequence->showPrevious();
        m_clock->advance(3600s);
        QCoreApplication::processEvents();
        QCOMPARE(numbers(*m_sequence), QList<int>{7});
        m_sequence->reload();
        QTRY_COMPARE(numbers(*m_sequence), QList<int>{8});
    }

    void sourceChangeKeepsHistory()
    {
        m_sequence->start();
        QVERIFY(load(1));
        auto old = m_source;
        useSource(std::make_shared<SteppedSource>());
        QCOMPARE(m_source->pendingCount(), 0);
        QTRY_COMPARE(m_source->pendingCount(), 1);
        QVERIFY(load(5));
        QCOMPARE(numbers(*m_sequence), (QList<int>{5, 1}));
        // The old source's prefetch is dropped, not used.
        old->answer(2);
        QCoreApplication::processEvents();
        QCOMPARE(numbers(*m_sequence), (QList<int>{5, 1}));
    }

    void sourceChangeWhileReloading()
    {
        m_sequence->start();
        QVERIFY(load(1));
        auto old = m_source;
        // A reload now waits for the old source's picture fetched ahead.
        m_widget->setRotate(30);
        QVERIFY(m_sequence->isPhotoReloading());
        useSource(std::make_shared<SteppedSource>());
        QCoreApplication::processEvents();
        // The change's own reload was dropped: the waiting one ends with the old picture, and
        // the next fetch already asks the new source.
        QCOMPARE(m_source->pendingCount(), 0);
        old->answer(2);
        QTRY_COMPARE(numbers(*m_sequence), (QList<int>{2, 1}));
        QCOMPARE(m_source->pendingCount(), 1);
        QCOMPARE(old->pendingCount(), 0);
    }

    void rotateChangeReloadsWithNewInterval()
    {
        m_sequence->start();
        QVERIFY(load(1));
        m_clock->advance(10s);
        m_widget->setRotate(120);
        QVERIFY(m_sequence->isPhotoReloading());
        QVERIFY(load(2));
        m_clock->advance(119s);
        QVERIFY(!m_sequence->isPhotoReloading());
        m_clock->advance(1s);
        QVERIFY(m_sequence->isPhotoReloading());
    }

    void storedIntervalBelowOneSecond_data()
    {
        QTest::addColumn<double>("rotate");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -5.0;
    }
    void storedIntervalBelowOneSecond()
    {
        QFETCH(double, rotate);
        // The change itself reloads at once and starts the timer.
        m_widget->setRotate(rotate);
        QVERIFY(load(1));
        m_clock->advance(999ms);
        QVERIFY(!m_sequence->isPhotoReloading());
        m_clock->advance(1ms);
        QVERIFY(m_sequence->isPhotoReloading());
        QVERIFY(load(2));
        m_clock->advance(1s);
        QVERIFY(m_sequence->isPhotoReloading());
    }

    // What a stored file may hold: the timer runs at most a day apart, a NaN at the default.
    void storedIntervalOutOfRange_data()
    {
        QTest::addColumn<double>("rotate");
        QTest::addColumn<int>("expectedSeconds");
        QTest::newRow("1e12") << 1e12 << 86400;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 86400;
        QTest::newRow("largest") << std::numeric_limits<double>::max() << 86400;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 300;
        QTest::newRow("two days") << 172800.0 << 86400;
    }
    void storedIntervalOutOfRange()
    {
        QFETCH(double, rotate);
        QFETCH(int, expectedSeconds);
        m_widget->setRotate(rotate);
        QVERIFY(load(1));
        m_clock->advance(std::chrono::seconds(expectedSeconds) - 1ms);
        QVERIFY(!m_sequence->isPhotoReloading());
        m_clock->advance(1ms);
        QVERIFY(m_sequence->isPhotoReloading());
    }

    void pickLayoutDropsPrefetch()
    {
        m_widget->editWindow([](WidgetWindow& w) { w.setSizeType(WidgetSizeType::xLarge); });
        m_widget->setPickLayout(false);
        m_sequence->start();
        QVERIFY(load(1));
        QCOMPARE(m_source->requests().last().second, MediaOrientation::any);
        prefetch(2);
        m_widget->setPickLayout(true);
        QVERIFY(!m_sequence->hasPreloadingTask());
        m_sequence->showNext();
        QCOMPARE(m_source->requests().last().second, MediaOrientation::portrait);
        QVERIFY(load(3));
        QCOMPARE(numbers(*m_sequence), (QList<int>{3, 1}));
        // Turning it off keeps what was fetched.
        QVERIFY(m_sequence->hasPreloadingTask());
        m_widget->setPickLayout(false);
        QVERIFY(m_sequence->hasPreloadingTask());
    }

    void shuffleAsksAtRandom()
    {
        m_widget->setShuffleMode(true);
        m_sequence->start();
        QCOMPARE(m_source->requests().last().first, true);
        m_widget->setShuffleMode(false);
        QVERIFY(load(1));
        QCOMPARE(m_source->requests().last().first, false);
    }

    void failedFetchKeepsHistory()
    {
        m_sequence->start();
        QVERIFY(load(1));
        m_clock->advance(60s);
        QVERIFY(load(0));
        QCOMPARE(numbers(*m_sequence), QList<int>{1});
        QCOMPARE(m_source->pendingCount(), 1);
    }

    // A source that gives none (an album of videos only) shows the built-in pictures, from
    // the start on, until it gives one of its own; then a none keeps what is shown. The view
    // offers share over the user's own pictures only.
    void noneShowsTheBuiltInPictures()
    {
        m_sequence->start();
        QVERIFY(load(0));
        // The built-in pictures are 256 or 384 wide; the source's are numbered by width.
        QCOMPARE(m_sequence->history().size(), 1);
        QVERIFY(shown(*m_sequence) >= 256);
        QVERIFY(m_sequence->showsBuiltInPicture());
        m_clock->advance(60s);
        QVERIFY(load(0));
        QCOMPARE(m_sequence->history().size(), 2);
        m_clock->advance(60s);
        QVERIFY(load(3));
        QCOMPARE(shown(*m_sequence), 3);
        QVERIFY(!m_sequence->showsBuiltInPicture());
        m_clock->advance(60s);
        QVERIFY(load(0));
        QCOMPARE(shown(*m_sequence), 3);
        QCOMPARE(m_sequence->history().size(), 3);
    }

    void orientation_data()
    {
        QTest::addColumn<WidgetSizeType>("size");
        QTest::addColumn<bool>("pickLayout");
        QTest::addColumn<MediaOrientation>("expected");
        QTest::newRow("small") << WidgetSizeType::small << true << MediaOrientation::any;
        QTest::newRow("medium") << WidgetSizeType::medium << true << MediaOrientation::landscape;
        QTest::newRow("large") << WidgetSizeType::large << true << MediaOrientation::any;
        QTest::newRow("xLarge") << WidgetSizeType::xLarge << true << MediaOrientation::portrait;
        QTest::newRow("xLandscapeLarge")
            << WidgetSizeType::xLandscapeLarge << true << MediaOrientation::landscape;
        QTest::newRow("medium, no layout")
            << WidgetSizeType::medium << false << MediaOrientation::any;
        QTest::newRow("xLarge, no layout")
            << WidgetSizeType::xLarge << false << MediaOrientation::any;
    }
    void orientation()
    {
        QFETCH(WidgetSizeType, size);
        QFETCH(bool, pickLayout);
        QFETCH(MediaOrientation, expected);
        QCOMPARE(PhotoSequence::orientationFor(size, pickLayout), expected);
    }

    // A full-size photo is kept only as large as what covers the view.
    void keepsPicturesAtTheViewsSize()
    {
        const QSize display(310, 155);
        m_sequence->setDisplaySize(display);
        QImage photo(4000, 3000, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        m_widget->setPhotoSource(std::make_shared<BigSource>(photo));
        m_sequence->start();
        QTRY_VERIFY(m_sequence->hasCurrentItem());
        QCOMPARE(m_sequence->currentImage().size(),
                 photo.size().scaled(display, Qt::KeepAspectRatioByExpanding));
        // What sharing hands on is the photo's own origin.
        QCOMPARE(std::get<QByteArray>(m_sequence->currentItem()->origin()), QByteArray("photo"));
        // A smaller picture stays as it is.
        m_sequence->setDisplaySize(QSize(8000, 8000));
        QImage other(4000, 3000, QImage::Format_RGB32);
        other.fill(Qt::green);
        m_widget->setPhotoSource(std::make_shared<BigSource>(other));
        QTRY_COMPARE(m_sequence->currentImage().pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(m_sequence->currentImage().size(), other.size());
    }

    void stopsWithTheView()
    {
        m_sequence->start();
        QVERIFY(load(1));
        QCOMPARE(m_clock->pendingTimers(), std::size_t(1));
        m_sequence.reset();
        QCOMPARE(m_clock->pendingTimers(), std::size_t(0));
        // A fetch that ends after the view went does nothing.
        m_source->answer(2);
        QCoreApplication::processEvents();
    }

private:
    class BigSource : public PhotoSource
    {
    public:
        explicit BigSource(QImage image)
            : m_image(std::move(image))
        {}
        Components subcomponents() const override { return {}; }
        bool isPhotoLibraryRequired() const override { return false; }
        bool isMultipleItems() const override { return true; }
        std::optional<MediaSourceKind> kind() const override { return MediaSourceKind::url; }
        QFuture<PhotoFetch> fetchImage(bool, MediaOrientation, QSize) const override
        {
            return QtFuture::makeReadyFuture(PhotoFetch(PhotoItem::data(m_image, "photo")));
        }

    private:
        QImage m_image;
    };
};

TIRVELLE_TEST_MAIN(PhotoSequenceTest)
#include "tst_PhotoSequence.moc"
