#include "Brannox/Media/CatsSource.h"

#include "Brannox/Media/MediaSourceFactory.h"
#include "tests/Support/TestMain.h"

#include <QJsonDocument>
#include <QSet>
#include <QThread>

#include <thread>

using namespace Brannox;

namespace {

Components parse(const char* json)
{
    return componentsFromJson(QJsonDocument::fromJson(json).object());
}

} // namespace

class CatsSourceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void neverTheSameTwiceInARow()
    {
        QRandomGenerator generator(7);
        QSet<QString> seen;
        std::optional<ImageResource> last = CatsSource::nextPick(generator).chosen;
        for (int i = 0; i < 2000; ++i) {
            const CatsSource::Pick pick = CatsSource::nextPick(generator);
            QCOMPARE(pick.previous, last);
            QVERIFY(pick.chosen != *last);
            seen.insert(pick.chosen.name);
            last = pick.chosen;
        }
        QCOMPARE(seen.size(), 16);
    }

    // Widgets fetching at once: every pick's "previous" is the pick just before it, so the
    // picks form one chain and no two took the same last pick as theirs. (A race shows only
    // now and then; without the lock this fails in most runs on a machine with several cores.)
    void picksFromManyThreadsFormOneChain()
    {
        CatsSource::nextPick();
        constexpr int threads = 8;
        constexpr int picksEach = 3000;
        QList<QList<CatsSource::Pick>> picks(threads);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&picks, t] {
                QRandomGenerator generator(quint32(t + 1));
                for (int i = 0; i < picksEach; ++i)
                    picks[t].append(CatsSource::nextPick(generator));
            });
        }
        for (auto& worker : workers)
            worker.join();
        // In one chain each picture is chosen as often as it is someone's "previous", but for
        // the last pick (chosen once more) and the pick made before the threads (previous once
        // more).
        QHash<QString, int> balance;
        for (const auto& list : std::as_const(picks)) {
            for (const CatsSource::Pick& pick : list) {
                QVERIFY(pick.previous);
                QVERIFY(pick.chosen != *pick.previous);
                --balance[pick.previous->name];
                ++balance[pick.chosen.name];
            }
        }
        int unmatched = 0;
        for (const int value : std::as_const(balance))
            unmatched += std::abs(value);
        QVERIFY2(unmatched <= 2, "two picks followed the same pick");
    }

    void fetchesAPictureWhateverItIsAskedFor_data()
    {
        QTest::addColumn<bool>("random");
        QTest::addColumn<MediaOrientation>("orientation");
        QTest::newRow("random, any") << true << MediaOrientation::any;
        QTest::newRow("in turn, portrait") << false << MediaOrientation::portrait;
        QTest::newRow("in turn, landscape") << false << MediaOrientation::landscape;
    }
    void fetchesAPictureWhateverItIsAskedFor()
    {
        QFETCH(bool, random);
        QFETCH(MediaOrientation, orientation);
        CatsSource source;
        const PhotoFetch fetch = source.fetchImage(random, orientation).result();
        QVERIFY(fetch.has_value());
        QVERIFY(fetch->has_value());
        const PhotoItem& item = **fetch;
        QCOMPARE(item.kind(), PhotoItem::Kind::data);
        QVERIFY(!item.image().isNull());
        // The bytes carried are the picture's own.
        QCOMPARE(QImage::fromData(std::get<QByteArray>(item.origin())).size(), item.image().size());
    }

    void builtInPicturesHaveEveryShape()
    {
        int portrait = 0;
        int landscape = 0;
        int square = 0;
        for (const ImageResource& cat : ImageResource::cats()) {
            const QSize size = cat.image().size();
            QVERIFY2(!size.isEmpty(), qPrintable(cat.name));
            portrait += size.height() > size.width();
            landscape += size.width() > size.height();
            square += size.width() == size.height();
        }
        QVERIFY(portrait > 0);
        QVERIFY(landscape > 0);
        QVERIFY(square > 0);
    }

    void decodes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("kind only") << R"({"photoSource": "cats"})";
        QTest::newRow("with psCats") << R"({"photoSource": "cats", "psCats": true})";
        QTest::newRow("psCats false") << R"({"photoSource": "cats", "psCats": false})";
        QTest::newRow("psCats a text") << R"({"photoSource": "cats", "psCats": "no"})";
    }
    void decodes()
    {
        QFETCH(QString, json);
        const MediaSourcePointer source = makeMediaSource(parse(json.toUtf8().constData()));
        QVERIFY(std::dynamic_pointer_cast<const CatsSource>(source));
        QVERIFY(source->isMultipleItems());
        QVERIFY(!source->isPhotoLibraryRequired());
    }

    void encodes()
    {
        const CatsSource a;
        QCOMPARE(a.components(), (Components{{"photoSource", "cats"}, {"psCats", true}}));
        const MediaSourcePointer b = makeMediaSource(a.components());
        QVERIFY(b);
        QVERIFY(b->id() != a.id());
        // Never guessed without the kind.
        QVERIFY(!makeMediaSource(parse(R"({"psCats": true})")));
    }
};

TIRVELLE_TEST_MAIN(CatsSourceTest)
#include "tst_CatsSource.moc"
