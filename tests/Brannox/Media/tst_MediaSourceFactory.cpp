/*
 * Tests makeMediaSource, which turns a JSON object of components into a media source or into
 * nothing. parse builds components from JSON text, and describe writes a source back as compact
 * JSON or as "none", so every case compares plain text. The decodes rows and the identity test
 * hold a FakeMediaKinds object while they run; the round-trip, refusal and fallback tests hold
 * none and use only the framework's own kinds. A round trip decodes the text, encodes the source,
 * decodes its components once more, and expects the same text both times.
 */
#include "tests/Support/FakeMediaSource.h"
#include "tests/Support/TestMain.h"

#include <QJsonDocument>

using namespace Brannox;

namespace {

// Invalid JSON, or a document that is not an object, yields an empty QJsonObject, so such text
// decodes exactly like "{}".
Components parse(const QString& json)
{
    return componentsFromJson(QJsonDocument::fromJson(json.toUtf8()).object());
}

// QJsonObject keeps its keys sorted, so the compact output is alphabetical whatever the input
// order: {"photoSource":"album","album":"A1"} comes back as {"album":"A1","photoSource":"album"}.
QString describe(const MediaSourcePointer& source)
{
    // No decoded source is written as the text none, so rows can expect failure like any other
    // result.
    if (!source)
        return QStringLiteral("none");
    return QString::fromUtf8(
        QJsonDocument(toJsonObject(source->components())).toJson(QJsonDocument::Compact));
}

} // namespace

// Fake decoders stand in for the web-address, album and embedded-data kinds in the rules of
// the factory itself; the framework's own kinds are checked after them.
class MediaSourceFactoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        // The expected texts are in sorted key order, the form describe produces; the "kind text"
        // row gives the same content with spaces to show that the input layout does not matter.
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
        // The url kind is named but its url is empty, so decoding fails even though a usable album
        // key is present.
        QTest::newRow("named kind fails, no other is tried")
            << "{\"photoSource\": \"url\", \"url\": \"\", \"album\": \"A1\"}"
            << "none";
        QTest::newRow("named kind whose keys are missing")
            << R"({"photoSource": "file", "url": "https://example.org/a.png"})"
            << "none";
        // Kind names match case-sensitively: "Album" counts as no known kind, and the album is
        // then guessed from the keys.
        QTest::newRow("kind in other letter case falls back")
            << R"({"photoSource": "Album", "album": "A1"})" << album;
        QTest::newRow("no kind: web address first")
            << R"({"url": "https://example.org/a.png", "album": "A1"})" << url;
        QTest::newRow("no kind: album last") << R"({"album": "A1"})" << album;
        // Without a kind, only the presence of an album key leads to an album, so the whole
        // library is never chosen by guessing.
        QTest::newRow("no kind, no album: whole library is not guessed") << R"({"x": 1})"
                                                                         << "none";
        // A kind that is not a string is treated like a missing kind, and the url key is then
        // guessed.
        QTest::newRow("kind as number falls back")
            << R"({"photoSource": 2, "url": "https://example.org/a.png"})" << url;
        QTest::newRow("embedded data is never guessed") << R"({"psImage": "AAAA"})"
                                                        << "none";
        QTest::newRow("built-in pictures are never guessed") << R"({"psCats": true})"
                                                             << "none";
    }

    void decodes()
    {
        // The fake kinds stay in force only while this object lives, that is, for this one row.
        Tirvelle::Test::FakeMediaKinds kinds;
        QFETCH(QString, json);
        QTEST(describe(makeMediaSource(parse(json))), "expected");
    }

    // Decoding the same components twice must give two sources with different, non-null ids.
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
        // A source whose kind is nullopt writes its subcomponents unchanged and adds no
        // photoSource key.
        const Tirvelle::Test::FakePhotoSource source(std::nullopt, {{"x", 1}});
        QCOMPARE(source.components(), (Components{{"x", 1}}));
    }

    // Each text is already compact and sorted, because describe must give it back byte for byte.
    void theFrameworksKindsRoundTrip_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("web address")
            << R"({"photoSource":"url","url":"https://example.org/a.png"})";
        QTest::newRow("file")
            << R"({"bookmark":"VFZCSwEvaG9tZS91L1BpY3R1cmVz","folder":true,"photoSource":"file"})";
        QTest::newRow("another system's file reference")
            << R"({"bookmark":"Ym9vazAAAAAAAAA=","folder":false,"photoSource":"file"})";
        QTest::newRow("album") << R"({"album":"Trip/2024","photoSource":"album"})";
        QTest::newRow("whole library") << R"({"photoSource":"album"})";
        QTest::newRow("embedded picture") << R"({"photoSource":"image","psImage":"iVBORw0KGgo="})";
    }

    void theFrameworksKindsRoundTrip()
    {
        QFETCH(QString, json);
        const auto source = makeMediaSource(parse(json));
        QVERIFY(source);
        QCOMPARE(describe(source), json);
        // The second decode starts from the source's own components, not from the text, so
        // encoding must be stable too.
        QCOMPARE(describe(makeMediaSource(source->components())), json);
    }

    // Each row must decode to nothing: a missing or non-boolean folder flag, a bookmark containing
    // whitespace, psImage text that is not Base64, and a url with the file scheme.
    void theFrameworksKindsRefuse_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("a file without its folder flag")
            << R"({"photoSource":"file","bookmark":"VFZCSwEvaG9tZQ=="})";
        QTest::newRow("a folder flag as text")
            << R"({"photoSource":"file","bookmark":"VFZCSwEvaG9tZQ==","folder":"yes"})";
        QTest::newRow("a bookmark with a line break")
            << "{\"photoSource\":\"file\",\"bookmark\":\"VFZCSwEv\\naG9tZQ==\",\"folder\":true}";
        QTest::newRow("a bookmark with a space")
            << R"({"photoSource":"file","bookmark":"VFZCSwEv aG9tZQ==","folder":true})";
        QTest::newRow("embedded data that is no Base64")
            << R"({"photoSource":"image","psImage":"***"})";
        QTest::newRow("a local file as web address")
            << R"({"photoSource":"url","url":"file:///etc/passwd"})";
    }

    void theFrameworksKindsRefuse()
    {
        QFETCH(QString, json);
        QCOMPARE(describe(makeMediaSource(parse(json))), "none");
    }

    // No photoSource key is given, yet bookmark and folder are enough for the file kind to be
    // guessed ahead of the album key.
    void aFallbackFindsTheFrameworksFileKind()
    {
        const Components components =
            parse(R"({"bookmark":"VFZCSwEvaG9tZQ==","folder":false,"album":"A"})");
        const auto source = makeMediaSource(components);
        QVERIFY(source);
        QCOMPARE(source->kind(), MediaSourceKind::file);
    }
};

TIRVELLE_TEST_MAIN(MediaSourceFactoryTest)
#include "tst_MediaSourceFactory.moc"
