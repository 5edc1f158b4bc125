/*
 * Tests how Screens::advancedDesktops turns the window server's display records into desktops, and
 * how AdvancedDesktopDecoder parses those records. When every record's identifier is "main" in any
 * case, the Spaces are shared: each Space is listed on every screen that has an identifier.
 * Otherwise each record keeps its identifier verbatim and lists only its own Spaces. A malformed
 * record makes the list fall back to the plain list, one active desktop per screen with an empty
 * Space, and logs exactly one error. Without records the list comes from the virtual desktops, and
 * without those it equals desktops().
 */
#include "Brannox/Foundation/Sherlog.h"
#include "Tirvelle/Shell/AdvancedDesktopDecoder.h"
#include "Tirvelle/Shell/Screens.h"
#include "tests/Support/FakeDesktopServer.h"
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/TestMain.h"

#include <QJsonDocument>
#include <QSet>

using namespace Tirvelle;
using Test::FakeDesktopServer;

namespace {

// Identifiers of the two screens init sets up; describe prints them as S1 and S2.
const QString kScreen1 = u"11111111-1111-4111-8111-111111111111"_qs;
const QString kScreen2 = u"22222222-2222-4222-8222-222222222222"_qs;

// "screenID spaceID active|-", one per desktop, with the screens' identifiers shortened.
QStringList describe(const QList<Desktop>& desktops)
{
    QStringList lines;
    for (const Desktop& d : desktops) {
        QString screen = d.screenID;
        // Only these two identifiers are shortened; a per-display identifier such as "Main" or
        // "D4" appears as it is.
        screen.replace(kScreen1, u"S1"_qs).replace(kScreen2, u"S2"_qs);
        // An empty spaceID leaves two spaces in a row, as in the fallback's "S1  active".
        lines.append(screen + u' ' + d.spaceID + u' ' + (d.isActiveSpace ? u"active"_qs : u"-"_qs));
    }
    return lines;
}

QJsonArray json(const char* text)
{
    // Text that is not a JSON array gives an empty array, because QJsonDocument::array() returns
    // one in that case.
    return QJsonDocument::fromJson(QByteArray(text)).array();
}

} // namespace

class TestAdvancedDesktopDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function, so each one starts with a fresh sink, two side-by-side
    // screens, no records and VirtualDesktops{4, 0}.
    void init()
    {
        Brannox::Sherlog::clear();
        m_sink = std::make_shared<Test::FakeLogSink>();
        Brannox::Sherlog::setSink(m_sink);
        m_server.setScreens({
            FakeDesktopServer::makeScreen(u"DP-1"_qs, kScreen1, QRectF(0, 0, 1920, 1080)),
            FakeDesktopServer::makeScreen(u"DP-2"_qs, kScreen2, QRectF(1920, 0, 1920, 1080)),
        });
        // Without records, Screens takes its list from the virtual desktops unless a test sets
        // records.
        m_server.setRecords(std::nullopt);
        m_server.setVirtualDesktops(VirtualDesktops{4, 0});
    }

    void advancedList_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<QStringList>("expected");

        // Shared mode goes Space by Space and screen by screen: A on S1 then S2, then B, then C. B
        // is current, so both B entries are active.
        QTest::newRow("two screens sharing three Spaces, the second current")
            << QByteArray(R"([{"Display Identifier": "Main", "Current Space": {"uuid": "B"},
                              "Spaces": [{"uuid": "A"}, {"uuid": "B"}, {"uuid": "C"}]}])")
            << QStringList{u"S1 A -"_qs,      u"S2 A -"_qs, u"S1 B active"_qs,
                           u"S2 B active"_qs, u"S1 C -"_qs, u"S2 C -"_qs};
        // Both identifiers count as main despite their case, so the two records' Spaces join in
        // order. Z, the second record's current Space, is active on both screens.
        QTest::newRow("shared mode in any case of main")
            << QByteArray(R"([{"Display Identifier": "MAIN", "Spaces": [{"uuid": "A"}]},
                              {"Display Identifier": "main", "Current Space": {"uuid": "Z"},
                               "Spaces": [{"uuid": "Z"}]}])")
            << QStringList{u"S1 A -"_qs, u"S2 A -"_qs, u"S1 Z active"_qs, u"S2 Z active"_qs};
        // In per-display mode identifiers are neither shortened nor case-folded.
        QTest::newRow("separate Spaces: identifiers verbatim")
            << QByteArray(R"([{"Display Identifier": "aaaa-lower", "Current Space": {"uuid": "A2"},
                               "Spaces": [{"uuid": "A1"}, {"uuid": "A2"}]},
                              {"Display Identifier": "BBBB-UPPER", "Current Space": {"uuid": "B1"},
                               "Spaces": [{"uuid": "B1"}]}])")
            << QStringList{u"aaaa-lower A1 -"_qs, u"aaaa-lower A2 active"_qs,
                           u"BBBB-UPPER B1 active"_qs};
        // One main record beside another identifier turns sharing off, so "Main" is kept as a
        // display identifier.
        QTest::newRow("main beside a UUID display is read per display")
            << QByteArray(R"([{"Display Identifier": "Main", "Current Space": {"uuid": "M"},
                               "Spaces": [{"uuid": "M"}]},
                              {"Display Identifier": "UUID-2", "Spaces": [{"uuid": "U"}]}])")
            << QStringList{u"Main M active"_qs, u"UUID-2 U -"_qs};
        // A missing, empty or null Spaces list adds no desktops and is not an error, and a null
        // Current Space is accepted too.
        QTest::newRow("display without Spaces, with none, with null")
            << QByteArray(R"([{"Display Identifier": "D1", "Current Space": {"uuid": "X"}},
                              {"Display Identifier": "D2", "Spaces": []},
                              {"Display Identifier": "D3", "Spaces": null, "Current Space": null},
                              {"Display Identifier": "D4", "Spaces": [{"uuid": "Y"}]}])")
            << QStringList{u"D4 Y -"_qs};
        QTest::newRow("without Current Space all inactive")
            << QByteArray(R"([{"Display Identifier": "Main",
                               "Spaces": [{"uuid": "A"}, {"uuid": "B"}]}])")
            << QStringList{u"S1 A -"_qs, u"S2 A -"_qs, u"S1 B -"_qs, u"S2 B -"_qs};
        // A current Space that is not in the list marks nothing active and adds no desktop.
        QTest::newRow("current Space not among the Spaces")
            << QByteArray(R"([{"Display Identifier": "D", "Current Space": {"uuid": "Q"},
                               "Spaces": [{"uuid": "A"}]}])")
            << QStringList{u"D A -"_qs};
        // The TileLayoutManager value, whatever its type, does not change the listing.
        QTest::newRow("TileLayoutManager of any content")
            << QByteArray(R"([{"Display Identifier": "D", "Current Space": {"uuid": "T"},
                               "Spaces": [{"uuid": "T", "TileLayoutManager": {"Max Screen Count": 2}},
                                          {"uuid": "U", "TileLayoutManager": 7},
                                          {"uuid": "V", "TileLayoutManager": null}]}])")
            << QStringList{u"D T active"_qs, u"D U -"_qs, u"D V -"_qs};
        QTest::newRow("other keys ignored")
            << QByteArray(R"([{"Display Identifier": "D", "Spaces": [{"uuid": "A", "type": 0,
                               "ManagedSpaceID": 5}], "Extra": [1, 2]}])")
            << QStringList{u"D A -"_qs};
        // An empty record list is a valid read, not a fallback, and yields no desktops.
        QTest::newRow("empty list gives an empty list") << QByteArray("[]") << QStringList{};
    }

    void advancedList()
    {
        QFETCH(QByteArray, records);
        QFETCH(QStringList, expected);
        m_server.setRecords(QJsonDocument::fromJson(records).array());
        const Screens screens(m_server);
        QCOMPARE(describe(screens.advancedDesktops()), expected);
        // A successful read logs nothing.
        QCOMPARE(m_sink->texts(), QStringList());
    }

    void failedReadFallsBackToPlainList_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<QString>("error");

        // Record indexes start at zero; the first record here is valid, so the message names
        // record 1.
        QTest::newRow("record without Display Identifier")
            << QByteArray(R"([{"Display Identifier": "Main", "Spaces": [{"uuid": "A"}]},
                              {"Spaces": [{"uuid": "B"}]}])")
            << u"Display record 1 has no text under \"Display Identifier\""_qs;
        QTest::newRow("Display Identifier of another type")
            << QByteArray(R"([{"Display Identifier": 3}])")
            << u"Display record 0 has no text under \"Display Identifier\""_qs;
        QTest::newRow("Display Identifier null")
            << QByteArray(R"([{"Display Identifier": null}])")
            << u"Display record 0 has no text under \"Display Identifier\""_qs;
        QTest::newRow("Space without uuid")
            << QByteArray(R"([{"Display Identifier": "D", "Spaces": [{"uuid": "A"}, {}]}])")
            << u"Space 1 of Display record 0 has no text under \"uuid\""_qs;
        // A Current Space that is present but has no text uuid is an error, unlike a null Current
        // Space.
        QTest::newRow("current Space without uuid")
            << QByteArray(R"([{"Display Identifier": "D", "Current Space": {"id": 1}}])")
            << u"The current Space of Display record 0 has no text under \"uuid\""_qs;
        QTest::newRow("uuid of another type")
            << QByteArray(R"([{"Display Identifier": "D", "Spaces": [{"uuid": 12}]}])")
            << u"Space 0 of Display record 0 has no text under \"uuid\""_qs;
        // A dictionary where a list belongs is an error, while null is accepted.
        QTest::newRow("Spaces not a list")
            << QByteArray(R"([{"Display Identifier": "D", "Spaces": {"uuid": "A"}}])")
            << u"The Spaces of Display record 0 are not a list"_qs;
        QTest::newRow("current Space not a dictionary")
            << QByteArray(R"([{"Display Identifier": "D", "Current Space": "A"}])")
            << u"The current Space of Display record 0 is not a dictionary"_qs;
        QTest::newRow("record not a dictionary")
            << QByteArray(R"(["Main"])") << u"Display record 0 is not a dictionary"_qs;
    }

    void failedReadFallsBackToPlainList()
    {
        QFETCH(QByteArray, records);
        QFETCH(QString, error);
        m_server.setRecords(QJsonDocument::fromJson(records).array());
        const Screens screens(m_server);
        // The fallback keeps both screens, each active with an empty Space id.
        QCOMPARE(describe(screens.advancedDesktops()),
                 (QStringList{u"S1  active"_qs, u"S2  active"_qs}));
        // Exactly one error text per failed read, whichever check fails.
        QCOMPARE(m_sink->texts(), QStringList{error});
        const auto line = m_sink->lines().first();
        QCOMPARE(line.level, Brannox::LogLevel::Error);
        // The log line's origin is advancedDesktops, the function that falls back.
        QCOMPARE(line.origin.function, u"advancedDesktops"_qs);
    }

    void missingWindowServerListFallsBackToPlainList()
    {
        // With neither records nor virtual desktops, the list equals desktops() and one message is
        // logged.
        m_server.setVirtualDesktops(std::nullopt);
        const Screens screens(m_server);
        QCOMPARE(screens.advancedDesktops(), screens.desktops());
        QCOMPARE(m_sink->texts(), QStringList{u"The window manager publishes no desktops"_qs});
    }

    void decodesFromJsonText()
    {
        // Parses raw JSON text. A, which carries a TileLayoutManager key even though its value is
        // an empty object, gets true as its second member. The current Space B, which has none,
        // gets false.
        const auto displays = AdvancedDesktopDecoder::decode(
            QByteArray(R"([{"Display Identifier": "Main", "Current Space": {"uuid": "B"},
                            "Spaces": [{"uuid": "A", "TileLayoutManager": {}}]}])"));
        QVERIFY(displays);
        const AdvancedDesktopDecoder::Space tiled{u"A"_qs, true};
        QCOMPARE(*displays,
                 (QList<AdvancedDesktopDecoder::Display>{
                     {u"Main"_qs, AdvancedDesktopDecoder::Space{u"B"_qs, false}, QList{tiled}}}));
        // A top-level object instead of a list, and truncated text, both make decode return no
        // result.
        QVERIFY(!AdvancedDesktopDecoder::decode(QByteArray("{\"Display Identifier\": \"M\"}")));
        QVERIFY(!AdvancedDesktopDecoder::decode(QByteArray("[{")));
    }

    // A screen with an empty identifier is left out of shared mode, so only S1 receives A and B.
    void sharedModeSkipsScreensWithoutIdentifier()
    {
        m_server.setScreens({
            FakeDesktopServer::makeScreen(u"DP-1"_qs, kScreen1, QRectF(0, 0, 1920, 1080)),
            FakeDesktopServer::makeScreen(u"Projector"_qs, QString(), QRectF(1920, 0, 800, 600)),
        });
        m_server.setRecords(json(R"([{"Display Identifier": "Main", "Current Space": {"uuid": "A"},
                                      "Spaces": [{"uuid": "A"}, {"uuid": "B"}]}])"));
        const Screens screens(m_server);
        QCOMPARE(describe(screens.advancedDesktops()),
                 (QStringList{u"S1 A active"_qs, u"S1 B -"_qs}));
        // The skipped screen is reported twice during this one read, at Error level.
        QCOMPARE(m_sink->texts(),
                 (QStringList{u"No id for Screen Projector"_qs, u"No id for Screen Projector"_qs}));
        QCOMPARE(m_sink->lines().first().level, Brannox::LogLevel::Error);
    }

    void advancedListFromVirtualDesktops()
    {
        // With no records, each of the four virtual desktops appears on both screens, giving 8
        // entries. Entries 4 and 5 are the third desktop on S1 and S2, and it is active, which
        // matches 2 as a zero-based index.
        m_server.setVirtualDesktops(VirtualDesktops{4, 2});
        const Screens screens(m_server);
        const QList<Desktop> desktops = screens.advancedDesktops();
        QCOMPARE(desktops.size(), 8);
        QStringList active;
        for (const Desktop& d : desktops) {
            if (d.isActiveSpace)
                active.append(d.screenID);
        }
        QCOMPARE(active, (QStringList{kScreen1, kScreen2}));
        QCOMPARE(desktops[4].spaceID, desktops[5].spaceID);
        QVERIFY(desktops[4].isActiveSpace);
    }

    // Desktops compare and hash by screen and Space only; isActiveSpace is ignored, so a set of
    // the two holds one element.
    void desktopIdentityAndText()
    {
        const Desktop active{kScreen1, u"SPACE-ABCD"_qs, true};
        const Desktop inactive{kScreen1, u"SPACE-ABCD"_qs, false};
        QCOMPARE(active, inactive);
        QCOMPARE(QSet<Desktop>({active, inactive}).size(), 1);
        QCOMPARE(qHash(active), qHash(inactive));
        QVERIFY(active != (Desktop{kScreen2, u"SPACE-ABCD"_qs, true}));
        // description shortens identifiers, for example SPACE-ABCD to ABCD. It leaves short ones
        // such as "ab" and "xyz" whole, and prints an empty Space as nothing.
        QCOMPARE(active.description(), u"Desktop: [ScreenID: 1111 SpaceID: ABCD]"_qs);
        QCOMPARE((Desktop{kScreen2, QString(), true}).description(),
                 u"Desktop: [ScreenID: 2222 SpaceID: ]"_qs);
        QCOMPARE((Desktop{u"ab"_qs, u"xyz"_qs, true}).description(),
                 u"Desktop: [ScreenID: ab SpaceID: xyz]"_qs);
    }

private:
    FakeDesktopServer m_server;
    std::shared_ptr<Test::FakeLogSink> m_sink;
};

TIRVELLE_TEST_MAIN(TestAdvancedDesktopDecoder)
#include "tst_AdvancedDesktopDecoder.moc"
