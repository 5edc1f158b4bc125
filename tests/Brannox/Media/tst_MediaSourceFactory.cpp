#include "tests/Support/FakeMediaSource.h"
#include "tests/Support/TestMain.h"

#include <QJsonDocument>

using namespace Brannox;

namespace {

Components parse(const QString& json)
{
    return componentsFromJson(QJsonDocument::fromJson(json.toUtf8()).object());
}

QString describe(const MediaSourcePointer& source)
{
    if (!source)
        return QStringLiteral("none");
    return QString::fromUtf8(
        QJsonDocument(toJsonObject(source->components())).toJson(QJsonDocument::Compact));
}

} // namespace

// The concrete kinds come later; fake decoders stand in for the web-address, album and
// embedded-data kinds, and the file kind has none registered.
class MediaSourceFactoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        const char* url = R"({"photoSource":"url","url":"https://example.org/a.png"})";
        const char* album = R"({"album":"A1","photoSource":"album"})";

        QTest::newRow("empty") << "{}"
                               << "none";
        QTest::newRow("kind text")
            << R"({"photoSource": "url", "url": "https://example.org/a.png"})" << url;
        QTest::newRow("whole library") << R"({"photoSource": "album"})"
                                       << R"({"photoSource":"album"})";
        QTest::newRow("album that is a number") << R"({"photoSource": "album", "album": 3})"
                                                << "none";
        QTest::newRow("named kind fails, no other is tried")
            << "{\"photoSource\": \"url\", \"url\": \"\", \"album\": \"A1\"}"
            << "none";
        QTest::newRow("kind without a decoder")
            << R"({"photoSource": "file", "url": "https://example.org/a.png"})"
            << "none";
        QTest::newRow("kind in other letter case falls back")
            << R"({"photoSource": "Album", "album": "A1"})" << album;
        QTest::newRow("no kind: web address first")
            << R"({"url": "https://example.org/a.png", "album": "A1"})" << url;
        QTest::newRow("no kind: album last") << R"({"album": "A1"})" << album;
        QTest::newRow("no kind, no album: whole library is not guessed") << R"({"x": 1})"
                                                                         << "none";
        QTest::newRow("kind as number falls back")
            << R"({"photoSource": 2, "url": "https://example.org/a.png"})" << url;
        QTest::newRow("embedded data is never guessed") << R"({"psImage": "AAAA"})"
                                                        << "none";
        QTest::newRow("built-in pictures are never guessed") << R"({"psCats": true})"
                                                             << "none";
    }

    void decodes()
    {
        Tirvelle::Test::FakeMediaKinds kinds;
        QFETCH(QString, json);
        QTEST(describe(makeMediaSource(parse(json))), "expected");
    }

    void everyDecodingMakesANewIdentity()
    {
        Tirvelle::Test::FakeMediaKinds kinds;
        const Components components = parse(R"({"photoSource": "album"})");
        const auto first = makeMediaSource(components);
        const auto second = makeMediaSource(components);
        QVERIFY(first && second);
        QVERIFY(first->id() != second->id());
        QVERIFY(!first->id().isNull());
    }

    void aSourceWithoutAKindWritesNone()
    {
        const Tirvelle::Test::FakePhotoSource source(std::nullopt, {{"x", 1}});
        QCOMPARE(source.components(), (Components{{"x", 1}}));
    }

    void nothingIsRegisteredByTheFramework()
    {
        const Components cats{{"photoSource", "cats"}};
        const Components url{{"url", "https://example.org"}};
        QCOMPARE(describe(makeMediaSource(cats)), "none");
        QCOMPARE(describe(makeMediaSource(url)), "none");
    }
};

TIRVELLE_TEST_MAIN(MediaSourceFactoryTest)
#include "tst_MediaSourceFactory.moc"
