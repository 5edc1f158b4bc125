/*
 * Loads a small JSON catalogue, written by Fixture into a temporary folder, into an EmojiStore
 * bound to an EmojiWidget. The widget holds the recent and favourite symbol lists and the skin
 * tone. The store groups the records into system groups, which come after the recent and favourite
 * groups, and filters all of them on search. It writes the lists back to the widget when a copy or
 * favourite changes them. The tests check that a bad catalogue fails as a whole and that search
 * keeps emoji identities. They also cover the cap on recents, how tones apply to stored symbols,
 * and whether EmojiGridModel follows the store with row inserts and removals instead of a reset.
 */
#include "Brannox/Emoji/EmojiCatalogue.h"
#include "Brannox/Emoji/EmojiGridModel.h"
#include "Brannox/Emoji/EmojiStore.h"
#include "Brannox/Emoji/EmojiWidget.h"
#include "tests/Support/TestMain.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using Brannox::Emoji;
using Brannox::EmojiGroup;
using Brannox::EmojiGroupType;
using Brannox::EmojiStore;
using Brannox::EmojiWidget;
using Brannox::SkinTone;

namespace {

const QString thumbs = QStringLiteral("\U0001F44D");
const QString thumbsLight = QStringLiteral("\U0001F44D\U0001F3FB");
const QString thumbsDark = QStringLiteral("\U0001F44D\U0001F3FF");
const QString heart = QStringLiteral("\u2764\uFE0F");
const QString grinning = QStringLiteral("\U0001F600");

// Every record carries all five keys. The defaults give empty arrays, so tags is present even when
// empty, and the bad-catalogue cases remove or retype it.
QJsonObject record(const QString& emoji, const QString& description, const QString& category,
                   const QStringList& aliases = {}, const QStringList& tags = {})
{
    return {{"emoji", emoji},
            {"description", description},
            {"category", category},
            {"aliases", QJsonArray::fromStringList(aliases)},
            {"tags", QJsonArray::fromStringList(tags)}};
}

// A small catalogue: faces, people, flags and a record of no group.
QJsonArray smallCatalogue()
{
    QJsonArray records{
        record(grinning, "grinning face", "Smileys & Emotion", {"grinning"}, {"smile", "happy"}),
        record(thumbs, "thumbs up", "People & Body", {"+1", "thumbsup"}, {"approve", "ok"}),
        record(QStringLiteral("\U0001F1EE\U0001F1F9"), "flag: Italy", "Flags", {"it"}, {}),
        record(QStringLiteral("\U0001F3FB"), "light skin tone", "Component", {}, {}),
        record(heart, "red heart", "Smileys & Emotion", {"heart"}, {"love"}),
        record(QStringLiteral("\U0001F47B"), "ghost", "Smileys & Emotion", {"boo"}, {}),
    };
    // Twenty more faces, for the recents' limit.
    for (char32_t code = 0x1F601; code <= 0x1F614; ++code)
        records.append(record(QString::fromUcs4(&code, 1),
                              QStringLiteral("face %1").arg(uint(code), 0, 16),
                              "Smileys & Emotion"));
    // With the twenty faces from 0x1F601 to 0x1F614 inclusive, the first group holds 24 emojis:
    // grinning, red heart, ghost, the twenty faces, then thumbs up from People & Body.
    return records;
}

class Fixture
{
public:
    // Writes the catalogue at construction. If the file can't be opened, nothing is written and
    // the store finds no file. The temporary folder is removed together with the fixture.
    explicit Fixture(const QByteArray& json = QJsonDocument(smallCatalogue()).toJson())
    {
        m_path = m_dir.filePath(QStringLiteral("emojis.json"));
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.write(json);
    }
    QString path() const { return m_path; }
    // Each call builds a new store that reads the fixture's file and takes the stored lists and
    // tone from the widget. Callers check isLoaded straight after construction.
    std::unique_ptr<EmojiStore> store(EmojiWidget& widget) const
    {
        return std::make_unique<EmojiStore>(&widget, m_path);
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

QStringList symbols(const EmojiGroup& group)
{
    QStringList list;
    for (const Emoji& emoji : group.emojis)
        list.append(emoji.symbol);
    return list;
}

// Searches every group, recents and favourites included, and returns the first emoji whose symbol
// matches, or nullopt.
std::optional<Emoji> find(const EmojiStore& store, const QString& symbol)
{
    for (const EmojiGroup& group : store.groups()) {
        for (const Emoji& emoji : group.emojis) {
            if (emoji.symbol == symbol)
                return emoji;
        }
    }
    return std::nullopt;
}

QList<EmojiGroupType> types(const QList<EmojiGroup>& groups)
{
    QList<EmojiGroupType> list;
    for (const EmojiGroup& group : groups)
        list.append(group.type);
    return list;
}

// Every row of the grid as the view reads it.
QList<QVariantList> gridRows(const Brannox::EmojiGridModel& model)
{
    // Each row holds one value per role, in roleNames' key order, so two rows are equal only if
    // every role matches.
    QList<QVariantList> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QVariantList values;
        for (const int role : model.roleNames().keys())
            values.append(model.data(model.index(row), role));
        rows.append(values);
    }
    return rows;
}

} // namespace

class EmojiStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupsInOrder()
    {
        const Fixture fixture;
        EmojiWidget widget(false);
        const auto store = fixture.store(widget);
        QVERIFY(store->isLoaded());
        // Only two system groups remain: People & Body joins the faces, Component gets no group,
        // and flags stand alone.
        QCOMPARE(types(store->systemGroups()),
                 (QList<EmojiGroupType>{EmojiGroupType::smileysAndPeople, EmojiGroupType::flags}));
        // The faces before the people, in file order; the component belongs to no group.
        const QStringList faces = symbols(store->systemGroups().first());
        QCOMPARE(faces.first(), grinning);
        QCOMPARE(faces.at(1), heart);
        QCOMPARE(faces.last(), thumbs);
        // The recent and favourite groups come first even when empty.
        QCOMPARE(types(store->groups()),
                 (QList<EmojiGroupType>{EmojiGroupType::recent, EmojiGroupType::favorites,
                                        EmojiGroupType::smileysAndPeople, EmojiGroupType::flags}));
    }

    void badCatalogueFailsWhole_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Each spoiled record is appended to an otherwise valid catalogue, so a single bad record
        // must fail the whole file.
        QJsonObject noTags = record(thumbs, "thumbs up", "People & Body");
        noTags.remove("tags");
        QJsonObject nullDescription = record(thumbs, "thumbs up", "People & Body");
        nullDescription.insert("description", QJsonValue::Null);
        QJsonObject aliasNumber = record(thumbs, "thumbs up", "People & Body");
        aliasNumber.insert("aliases", QJsonArray{1});
        QJsonObject tagsText = record(thumbs, "thumbs up", "People & Body");
        tagsText.insert("tags", "ok");
        const auto spoil = [](const QJsonObject& bad) {
            QJsonArray records = smallCatalogue();
            records.append(bad);
            return QJsonDocument(records).toJson();
        };
        QTest::newRow("a record without tags") << spoil(noTags);
        QTest::newRow("a null description") << spoil(nullDescription);
        QTest::newRow("an alias that is a number") << spoil(aliasNumber);
        QTest::newRow("tags as a text") << spoil(tagsText);
        QTest::newRow("an object, not an array") << QByteArray(R"({"emoji": "x"})");
        // Dropping the last ten bytes leaves JSON that can't be parsed.
        QTest::newRow("cut short") << QJsonDocument(smallCatalogue()).toJson().chopped(10);
    }
    void badCatalogueFailsWhole()
    {
        QFETCH(QByteArray, json);
        const Fixture fixture(json);
        EmojiWidget widget(false);
        // The widget already lists thumbs up, yet with no catalogue loaded the recent group stays
        // empty.
        widget.setRecentSymbols({thumbs});
        const auto store = fixture.store(widget);
        QVERIFY(!store->isLoaded());
        QVERIFY(store->systemGroups().isEmpty());
        // The two groups left are recent and favourites.
        QCOMPARE(store->groups().size(), 2);
        QVERIFY(store->recentGroup().emojis.isEmpty());
    }

    void missingAndEmptyCatalogues()
    {
        const auto missing = Brannox::EmojiCatalogue::load(
            QStringLiteral("/nonexistent/emojis.json"), SkinTone::yellow);
        QVERIFY(!missing);
        // A missing file is an error carrying this text, while an empty array decodes successfully
        // into no groups.
        QCOMPARE(missing.error().text, QStringLiteral("No emojis resource found"));
        const auto empty = Brannox::EmojiCatalogue::decode("[]", SkinTone::yellow);
        QVERIFY(empty);
        QVERIFY(empty->isEmpty());
    }

    void shippedCatalogue()
    {
        const auto groups = Brannox::EmojiCatalogue::load(Brannox::EmojiCatalogue::resourcePath(),
                                                          SkinTone::yellow);
        QVERIFY(groups);
        QCOMPARE(groups->size(), 8);
        QCOMPARE(groups->first().type, EmojiGroupType::smileysAndPeople);
        QCOMPARE(groups->last().type, EmojiGroupType::flags);
    }

    // Every load of the shipped catalogue is the file's decoding in its tone, with identities of
    // its own, whichever tones were loaded before.
    void shippedCatalogueLoads_data()
    {
        QTest::addColumn<QList<SkinTone>>("tones");
        QTest::newRow("yellow twice") << QList{SkinTone::yellow, SkinTone::yellow};
        QTest::newRow("dark after yellow") << QList{SkinTone::yellow, SkinTone::dark};
        QTest::newRow("yellow after dark") << QList{SkinTone::dark, SkinTone::yellow};
        QTest::newRow("medium twice after light")
            << QList{SkinTone::light, SkinTone::medium, SkinTone::medium};
    }
    void shippedCatalogueLoads()
    {
        QFETCH(QList<SkinTone>, tones);
        QFile file(Brannox::EmojiCatalogue::resourcePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray json = file.readAll();
        // Identities are gathered across every load of the row, so a repeat means two loads shared
        // an emoji's id.
        QSet<QUuid> identities;
        for (const SkinTone tone : tones) {
            const auto loaded =
                Brannox::EmojiCatalogue::load(Brannox::EmojiCatalogue::resourcePath(), tone);
            // Decoding the same bytes in the same tone is the reference each load must match in
            // symbol, description and takesTone.
            const auto decoded = Brannox::EmojiCatalogue::decode(json, tone);
            QVERIFY(loaded && decoded);
            QCOMPARE(loaded->size(), decoded->size());
            for (qsizetype group = 0; group < loaded->size(); ++group) {
                const QList<Emoji>& got = loaded->at(group).emojis;
                const QList<Emoji>& want = decoded->at(group).emojis;
                QCOMPARE(got.size(), want.size());
                for (qsizetype index = 0; index < got.size(); ++index) {
                    QCOMPARE(got[index].symbol, want[index].symbol);
                    QCOMPARE(got[index].description, want[index].description);
                    QCOMPARE(got[index].takesTone, want[index].takesTone);
                    // The failure message is the symbol whose id repeats.
                    QVERIFY2(!identities.contains(got[index].id), qPrintable(got[index].symbol));
                    identities.insert(got[index].id);
                }
            }
        }
    }

    // A failed load resolves nothing: the next copy or favourite must not write the lists the
    // widget still holds over with what was added since.
    void failedLoadNeverWritesTheLists()
    {
        // "[{" can't be parsed, so the store stays unloaded.
        const Fixture fixture("[{");
        EmojiWidget widget(false);
        widget.setRecentSymbols({thumbs, heart});
        widget.setFavoriteSymbols({grinning});
        const auto store = fixture.store(widget);
        QSignalSpy changes(&widget, &EmojiWidget::changed);
        // The ghost is built by hand, because an unloaded store has no emoji to find.
        Emoji ghost;
        ghost.symbol = QStringLiteral("\U0001F47B");
        store->addRecent(ghost);
        store->addFavorite(ghost);
        store->removeFavorite(ghost);
        // No changed signal is emitted and both lists stay as set, so the stored lists are not
        // overwritten with the ghost.
        QCOMPARE(changes.size(), 0);
        QCOMPARE(widget.recentSymbols(), (QStringList{thumbs, heart}));
        QCOMPARE(widget.favoriteSymbols(), QStringList{grinning});
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("matches");
        QTest::newRow("capitals") << "HEART" << QStringList{heart};
        QTest::newRow("inside a word") << "ear" << QStringList{heart};
        QTest::newRow("an alias only") << "boo" << QStringList{QStringLiteral("\U0001F47B")};
        QTest::newRow("a tag") << "approve" << QStringList{thumbs};
        // The symbol itself matches too.
        QTest::newRow("the symbol") << grinning << QStringList{grinning};
        // Two spaces find nothing, unlike the empty text, which brings every emoji back below.
        QTest::newRow("spaces are searched") << "  " << QStringList{};
        QTest::newRow("no match") << "zebra crossing" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, matches);
        const Fixture fixture;
        EmojiWidget widget(false);
        widget.setRecentSymbols({thumbs, heart});
        const auto store = fixture.store(widget);
        // The heart is the face group's second emoji, after grinning. Its id is read before
        // searching to check that filtering keeps the same emoji.
        const QUuid heartId = store->systemGroups().first().emojis.at(1).id;
        store->search(text);
        QStringList found;
        for (const EmojiGroup& group : store->systemGroups())
            found += symbols(group);
        QCOMPARE(found, matches);
        // Groups without a match stay, empty.
        QCOMPARE(store->systemGroups().size(), 2);
        QCOMPARE(store->groups().size(), 4);
        // The recent group is filtered as well, so only recents that match can show.
        for (const QString& recent : symbols(store->recentGroup()))
            QVERIFY(matches.contains(recent));
        if (matches == QStringList{heart})
            QCOMPARE(store->systemGroups().first().emojis.first().id, heartId);
        // An empty search brings back all 24 faces and the recents in their order.
        store->search(QString());
        QCOMPARE(store->systemGroups().first().emojis.size(), 24);
        QCOMPARE(symbols(store->recentGroup()), (QStringList{thumbs, heart}));
    }

    void searchIsLocaleFree()
    {
        // Turkish rules would lower "I" to a dotless i: the standard mapping gives "i".
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        Emoji emoji;
        emoji.symbol = thumbs;
        emoji.description = QStringLiteral("victory hand");
        const auto found = EmojiStore::filter({emoji}, QStringLiteral("VICTORY"));
        // The default is restored before comparing, because a failing QCOMPARE returns at once and
        // would leave the Turkish locale set for later tests.
        QLocale::setDefault(previous);
        QCOMPARE(found.size(), 1);
    }

    // The grid follows every change of the store with only the rows that differ, and ends as
    // a grid laid out afresh from the store.
    void gridFollowsTheStore_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed");
        // The columns give the expected total of inserted and removed rows. Zero for both means
        // the grid may change only through dataChanged.
        QTest::newRow("copy") << "copy" << 1 << 0;
        QTest::newRow("second copy") << "copy twice" << 0 << 0;
        QTest::newRow("favourite") << "favourite" << 1 << 0;
        QTest::newRow("favourite removed") << "favourite removed" << 0 << 1;
        // At four columns the 24 faces fill six rows before the search.
        QTest::newRow("search") << "search" << 0 << 6;
        QTest::newRow("tone") << "tone" << 0 << 0;
    }
    void gridFollowsTheStore()
    {
        QFETCH(QString, change);
        QFETCH(int, inserted);
        QFETCH(int, removed);
        const Fixture fixture;
        EmojiWidget widget(false);
        const auto store = fixture.store(widget);
        Brannox::EmojiGridModel model;
        model.setColumns(4);
        model.setStore(store.get());
        const Emoji face = store->systemGroups().first().emojis.first();
        // For these rows the face is already a recent and a favourite before the spies start, so
        // only the later change is counted.
        if (change == "copy twice" || change == "favourite removed") {
            store->addRecent(face);
            store->addFavorite(face);
        }
        const QList<QVariantList> before = gridRows(model);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        // The copied emoji is the heart, the face group's second, so copy twice ends with two
        // recents.
        if (change == "copy" || change == "copy twice")
            store->addRecent(store->systemGroups().first().emojis.at(1));
        else if (change == "favourite")
            store->addFavorite(face);
        else if (change == "favourite removed")
            store->removeFavorite(face);
        else if (change == "search")
            store->search(QStringLiteral("heart"));
        else
            store->updateSkinTone(SkinTone::dark);

        // A model laid out afresh after the change is the reference the followed model must equal.
        Brannox::EmojiGridModel fresh;
        fresh.setColumns(4);
        fresh.setStore(store.get());
        const QList<QVariantList> after = gridRows(model);
        QCOMPARE(after, gridRows(fresh));
        // The change must be visible in the rows, so rows equal to before fail.
        QVERIFY(after != before);
        // A reset would make the comparison pass trivially, so none is allowed.
        QCOMPARE(resets.size(), 0);
        int rowsIn = 0;
        // rowsInserted and rowsRemoved carry parent, first and last, so each signal covers last -
        // first + 1 rows.
        for (const auto& signal : inserts)
            rowsIn += signal.at(2).toInt() - signal.at(1).toInt() + 1;
        int rowsOut = 0;
        for (const auto& signal : removals)
            rowsOut += signal.at(2).toInt() - signal.at(1).toInt() + 1;
        QCOMPARE(rowsIn, inserted);
        QCOMPARE(rowsOut, removed);
        // Rows left as they were are not announced as changed.
        for (const auto& signal : changes) {
            for (int row = signal.at(0).toModelIndex().row();
                 row <= signal.at(1).toModelIndex().row(); ++row)
                QVERIFY2(row >= before.size() || before.at(row) != after.at(row),
                         qPrintable(QStringLiteral("row %1").arg(row)));
        }
    }

    void recents()
    {
        const Fixture fixture;
        EmojiWidget widget(false);
        const auto store = fixture.store(widget);
        const QList<Emoji> faces = store->systemGroups().first().emojis;
        // Copies faces 0 to 16, seventeen distinct emojis, so the cap of sixteen drops faces 0.
        for (qsizetype i = 0; i < 17; ++i)
            store->addRecent(faces.at(i));
        // The seventeenth distinct copy drops the oldest.
        QCOMPARE(store->allRecentGroup().emojis.size(), 16);
        QCOMPARE(widget.recentSymbols().size(), 16);
        QCOMPARE(widget.recentSymbols().first(), faces.at(16).symbol);
        QVERIFY(!widget.recentSymbols().contains(faces.at(0).symbol));

        // Copying one that is there moves it to the front as a new entry.
        const Emoji again = faces.at(5);
        // Recents run newest first, so index k holds faces 16 - k, and index 11 is faces 5, the
        // emoji copied again.
        const QUuid before = store->recentGroup().emojis.at(11).id;
        store->addRecent(again);
        QCOMPARE(store->recentGroup().emojis.first().symbol, again.symbol);
        // The moved entry gets a new id instead of keeping the one it had at index 11.
        QVERIFY(store->recentGroup().emojis.first().id != before);
        QCOMPARE(widget.recentSymbols().count(again.symbol), 1);
        QCOMPARE(widget.recentSymbols().size(), 16);

        // While searching, a copy goes into the full list and shows only when it matches.
        store->search(QStringLiteral("heart"));
        // Adding faces 20 makes seventeen entries, so the oldest is dropped. That entry is faces
        // 1, the heart, so nothing matching heart is left to show.
        store->addRecent(faces.at(20));
        QCOMPARE(widget.recentSymbols().first(), faces.at(20).symbol);
        QVERIFY(store->recentGroup().emojis.isEmpty());
        // Copying the heart again puts a match back into the filtered recent group.
        store->addRecent(faces.at(1));
        QCOMPARE(symbols(store->recentGroup()), QStringList{heart});
    }

    void favourites()
    {
        const Fixture fixture;
        EmojiWidget widget(false);
        widget.setFavoriteSymbols({grinning});
        const auto store = fixture.store(widget);
        const Emoji heartEmoji = *find(*store, heart);
        store->addFavorite(heartEmoji);
        QCOMPARE(widget.favoriteSymbols(), (QStringList{grinning, heart}));
        QVERIFY(store->isFavorite(heart));
        // Not de-duplicated by the store: the view offers removal instead.
        store->addFavorite(heartEmoji);
        QCOMPARE(widget.favoriteSymbols(), (QStringList{grinning, heart, heart}));
        store->removeFavorite(heartEmoji);
        QCOMPARE(widget.favoriteSymbols(), QStringList{grinning});
        QCOMPARE(symbols(store->favoriteGroup()), QStringList{grinning});
        QVERIFY(!store->isFavorite(heart));
    }

    void copyPutsTheSymbolOnTheClipboard()
    {
        const Fixture fixture;
        EmojiWidget widget(false);
        widget.setSkinTone(SkinTone::dark);
        const auto store = fixture.store(widget);
        // The clipboard holds other text first, so the comparison shows that copy wrote it.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // copy takes the emoji's id as text. With the dark tone, the store's thumbs up is the
        // dark-toned symbol, and that symbol reaches both the clipboard and the recents.
        store->copy(find(*store, thumbsDark)->id.toString());
        QCOMPARE(QGuiApplication::clipboard()->text(), thumbsDark);
        QCOMPARE(widget.recentSymbols(), QStringList{thumbsDark});
    }

    // A symbol stored in another tone is the same emoji: shown in the current tone rather than
    // dropped, and written back in it.
    void storedInAnotherTone()
    {
        const Fixture fixture;
        EmojiWidget widget(false);
        widget.setSkinTone(SkinTone::dark);
        widget.setRecentSymbols({thumbsLight, heart});
        const auto store = fixture.store(widget);
        // The light-toned stored thumbs up is shown in the widget's dark tone. The heart stays as
        // stored.
        QCOMPARE(symbols(store->recentGroup()), (QStringList{thumbsDark, heart}));
        store->addRecent(*find(*store, grinning));
        // Writing the list back stores the dark form in place of the light one.
        QCOMPARE(widget.recentSymbols(), (QStringList{grinning, thumbsDark, heart}));
    }

    // What the catalogue does not hold is not shown, but written back with the list.
    void unknownSymbolsAreKept()
    {
        const Fixture fixture;
        EmojiWidget widget(false);
        const QString unknown = QStringLiteral("\U0001F9CC");
        widget.setFavoriteSymbols({unknown, heart});
        const auto store = fixture.store(widget);
        // The unknown symbol is not shown, yet the written list keeps it at the front, where it
        // was.
        QCOMPARE(symbols(store->favoriteGroup()), QStringList{heart});
        store->addFavorite(*find(*store, grinning));
        QCOMPARE(widget.favoriteSymbols(), (QStringList{unknown, heart, grinning}));
    }

    void toneChanges()
    {
        const Fixture fixture;
        EmojiWidget widget(false);
        widget.setSkinTone(SkinTone::light);
        widget.setRecentSymbols({thumbsLight, heart});
        const auto store = fixture.store(widget);
        // Ids are read in the light tone to see which emojis the tone change rebuilds.
        const QUuid heartId = store->recentGroup().emojis.at(1).id;
        const QUuid thumbsId = store->recentGroup().emojis.at(0).id;

        store->updateSkinTone(SkinTone::yellow);
        QCOMPARE(symbols(store->recentGroup()), (QStringList{thumbs, heart}));
        // Thumbs up changes symbol with the tone and gets a new id, while the heart keeps its id.
        QVERIFY(store->recentGroup().emojis.at(0).id != thumbsId);
        QCOMPARE(store->recentGroup().emojis.at(1).id, heartId);
        QCOMPARE(symbols(store->systemGroups().first()).last(), thumbs);
        // The stored lists wait for the next copy.
        QCOMPARE(widget.recentSymbols(), (QStringList{thumbsLight, heart}));

        // The full lists follow too: the old tone does not come back with a search or a copy.
        store->updateSkinTone(SkinTone::dark);
        // The search and the copy below draw on the full lists, which must carry the dark tone as
        // well.
        store->search(QStringLiteral("thumbs"));
        QCOMPARE(symbols(store->systemGroups().first()), QStringList{thumbsDark});
        QCOMPARE(symbols(store->recentGroup()), QStringList{thumbsDark});
        store->search(QString());
        store->addRecent(*find(*store, grinning));
        // The written list holds the new copy, then both earlier recents, in the current dark
        // tone.
        QCOMPARE(widget.recentSymbols(), (QStringList{grinning, thumbsDark, heart}));
    }
};

TIRVELLE_TEST_MAIN(EmojiStoreTest)
#include "tst_EmojiStore.moc"
