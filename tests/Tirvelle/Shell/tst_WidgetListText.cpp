/*
 * Tests `WidgetListText`, which turns a list of `StoredWidget` into one compact JSON array and
 * reads such text back. Encoded text is passed through python3's json module with sorted keys and
 * compact separators; it must come back unchanged, which shows it is valid, compact and sorted.
 * Values JSON cannot hold are logged with their key path and dropped. decode and read accept only
 * an array of objects; salvage gives back the leading whole entries of damaged text. One
 * exhaustive test cuts a ten-entry list at every position and spoils every byte, and requires that
 * salvage only ever returns a prefix of the stored entries.
 */
#include "Tirvelle/Shell/WidgetListText.h"

#include "Brannox/Foundation/Sherlog.h"
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/Python.h"
#include "tests/Support/TestMain.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

using namespace Tirvelle;
using Brannox::Components;

namespace {

// python3 reads the text and writes it back compactly with sorted keys; a text that Qt wrote
// compactly with its sorted keys must come back unchanged.
QString pythonRoundTrip(const QString& text)
{
    // ensure_ascii=False keeps characters such as "ü" and "☃" unescaped, as Qt writes them, so the
    // texts can be compared directly.
    return Test::runPython(QStringLiteral("import sys, json\n"
                                          "value = json.loads(sys.stdin.read())\n"
                                          "sys.stdout.write(json.dumps(value, separators=(',', "
                                          "':'), sort_keys=True, ensure_ascii=False))\n"),
                           {}, text.toUtf8());
}

// A stored list as the app writes it.
QString listText(const QList<QJsonObject>& entries)
{
    QJsonArray array;
    for (const QJsonObject& entry : entries)
        array.append(entry);
    // QJsonObject keeps keys sorted, so kClock is written as {"size":"small","type":"clock"}.
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

const QJsonObject kClock{{"type", "clock"}, {"size", "small"}};
// Its keys sort as height, type, url, zoom, so the list text holds the substrings "browser","url",
// 240, and 1.25} that the salvage rows damage.
const QJsonObject kBrowser{
    {"type", "browser"}, {"url", "https://example.org/mine"}, {"height", 240}, {"zoom", 1.25}};

} // namespace

class WidgetListTextTest : public QObject
{
    Q_OBJECT

    std::shared_ptr<Test::FakeLogSink> m_log;
    std::shared_ptr<Brannox::LogSink> m_previousLog;

private Q_SLOTS:
    void init()
    {
        m_log = std::make_shared<Test::FakeLogSink>();
        m_previousLog = Brannox::Sherlog::setSink(m_log);
    }
    void cleanup() { Brannox::Sherlog::setSink(m_previousLog); }

    void writesOneCompactArrayWithTheKind()
    {
        // An empty list still encodes to an array, not to empty text.
        QCOMPARE(WidgetListText::encode({}), QStringLiteral("[]"));
        const QList<StoredWidget> widgets{
            {"clock",
             Components{{"size", "medium"},
                        {"type", "notes"}, // replaced by the kind
                        {"positions", QVariantList{Components{{"x", qint64(10)}, {"y", 2.5}}}},
                        {"title", QStringLiteral("Zürich \"night\" / ☃")},
                        {"flags", QVariantList{true, false}},
                        {"nothing", QVariant::fromValue(nullptr)}}},
            {"notes", Components{}},
        };
        // The "type" component of "notes" must give way to the widget's own kind, "clock".
        const QString text = WidgetListText::encode(widgets);
        QCOMPARE(pythonRoundTrip(text), text);
        QVERIFY(text.startsWith(QStringLiteral("[{")));
        QVERIFY(text.contains(QStringLiteral("\"type\":\"clock\"")));
        // This fragment would only appear if the first entry kept its "notes" type beside other
        // keys. The second entry's "type":"notes" is followed by "}", so it does not match.
        QVERIFY(!text.contains(QStringLiteral("\"type\":\"notes\",\"")));

        const auto decoded = WidgetListText::decode(text);
        QVERIFY(decoded);
        QCOMPARE(decoded->size(), 2);
        QCOMPARE(decoded->at(0).type, QStringLiteral("clock"));
        Components expected = widgets[0].components;
        // Decoding puts the kind back into the components under "type".
        expected.insert("type", "clock");
        QCOMPARE(decoded->at(0).components, expected);
        // An entry with no components decodes to its type alone.
        QCOMPARE(decoded->at(1).components, (Components{{"type", "notes"}}));
        // Well-formed values log nothing.
        QVERIFY(m_log->lines().isEmpty());
    }

    // Nothing the components hold can make the list partial or unreadable: a value JSON cannot
    // hold is logged and its key left out, and every widget is still written.
    void valuesJsonCannotHoldAreLeftOut_data()
    {
        QTest::addColumn<QVariant>("bad");
        QTest::addColumn<QString>("loggedKey");
        QTest::addColumn<QString>("keptInstead"); // what stays under "bad", or empty
        // Each row puts one value under "bad". loggedKey is the dotted path the error must name,
        // and keptInstead is what must remain under "bad", or empty when the key is dropped.
        QTest::newRow("date") << QVariant(QDateTime::currentDateTimeUtc()) << "bad"
                              << "";
        QTest::newRow("data") << QVariant(QByteArray("\x01\x02")) << "bad"
                              << "";
        QTest::newRow("colour") << QVariant(QColor(Qt::red)) << "bad"
                                << "";
        QTest::newRow("not a number") << QVariant(std::nan("")) << "bad"
                                      << "";
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << "bad"
                                  << "";
        QTest::newRow("huge unsigned") << QVariant(std::numeric_limits<quint64>::max()) << "bad"
                                       << "";
        QTest::newRow("no value") << QVariant() << "bad"
                                  << "";
        QTest::newRow("list holding a date")
            << QVariant(QVariantList{1, QDateTime::currentDateTimeUtc()}) << "bad"
            << "";
        // Only the nested date is dropped, logged as "bad.when", and "bad" stays as {"ok":1}.
        QTest::newRow("dictionary holding a date")
            << QVariant(Components{{"ok", 1}, {"when", QDateTime::currentDateTimeUtc()}})
            << "bad.when"
            << "{\"ok\":1}";
    }

    void valuesJsonCannotHoldAreLeftOut()
    {
        QFETCH(QVariant, bad);
        QFETCH(QString, loggedKey);
        QFETCH(QString, keptInstead);
        const QList<StoredWidget> widgets{
            {"clock", Components{{"size", "small"}, {"bad", bad}}},
            {"timer", Components{{"size", "large"}}},
        };
        const QString text = WidgetListText::encode(widgets);
        QCOMPARE(pythonRoundTrip(text), text);
        // "bad" sorts before "size", so a kept value comes first with a trailing comma. The
        // dictionary row gives
        // [{"bad":{"ok":1},"size":"small","type":"clock"},{"size":"large","type":"timer"}].
        const QString expectedBad =
            keptInstead.isEmpty() ? QString() : QStringLiteral("\"bad\":") + keptInstead + u',';
        QCOMPARE(text, QStringLiteral("[{%1\"size\":\"small\",\"type\":\"clock\"},"
                                      "{\"size\":\"large\",\"type\":\"timer\"}]")
                           .arg(expectedBad));
        // Exactly one error per row, naming the key path in quotes and the widget's kind.
        QCOMPARE(m_log->lines().size(), 1);
        QCOMPARE(m_log->lines().first().level, Brannox::LogLevel::Error);
        QVERIFY2(m_log->lines().first().text.contains(QStringLiteral("\"%1\"").arg(loggedKey)),
                 qPrintable(m_log->lines().first().text));
        QVERIFY(m_log->lines().first().text.contains(QStringLiteral("clock")));
    }

    void readsOnlyAnArrayOfDictionaries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("types"); // empty + invalid: none
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty array") << "[]" << QStringList{} << true;
        QTest::newRow("not JSON") << "[{" << QStringList{} << false;
        QTest::newRow("empty text") << "" << QStringList{} << false;
        QTest::newRow("an object") << "{\"type\":\"clock\"}" << QStringList{} << false;
        // One element that is not an object makes the whole text invalid rather than being
        // skipped.
        QTest::newRow("an element that is not an object")
            << "[{\"type\":\"clock\"},3]" << QStringList{} << false;
        // Entries with no type or a non-string type are skipped. "Clock" is kept, because decoding
        // does not check the kind against known kinds.
        QTest::newRow("missing or mistyped type skipped")
            << "[{\"type\":\"clock\"},{\"size\":\"small\"},{\"type\":7},{\"type\":\"Clock\"}]"
            << QStringList{"clock", "Clock"} << true;
        QTest::newRow("trailing text") << "[] x" << QStringList{} << false;
    }

    void salvageGivesBackOnlyWholeEntries_data()
    {
        QTest::addColumn<QString>("damaged");
        // How many of the stored entries come back, whole.
        QTest::addColumn<int>("whole");
        // The stored entries are clock, browser, clock, clock.
        const QString list = listText({kClock, kBrowser, kClock, kClock});
        // Replaces only the first occurrence. The assertion checks only in debug builds that the
        // fragment exists.
        auto replaced = [&list](const QString& what, const QString& by) {
            QString damaged = list;
            const qsizetype at = damaged.indexOf(what);
            Q_ASSERT(at >= 0);
            return damaged.replace(at, what.size(), by);
        };
        // The brace would close a {"height":240,"type":"browser"} object that is not the stored
        // entry, so only the first clock may come back.
        QTest::newRow("a comma before the address turned into a brace")
            << replaced(uR"("browser","url")"_qs, uR"("browser"}"url")"_qs) << 1;
        // "24}" would close the browser entry with height 24, which is not the stored value, so it
        // must not come back.
        QTest::newRow("a number cut short by a brace before the next name")
            << replaced(u"240,"_qs, u"24},"_qs) << 1;
        QTest::newRow("a number cut short by a brace before the end")
            << replaced(u"1.25}"_qs, u"1}25}"_qs) << 1;
        // Cut just after the first entry's closing brace, so the first entry is whole and nothing
        // else is.
        QTest::newRow("cut after an entry") << list.left(list.indexOf(u"},{"_qs) + 1) << 1;
        QTest::newRow("cut after a comma") << list.left(list.indexOf(u"},{"_qs) + 2) << 1;
        QTest::newRow("an entry closed by its first byte, then cut")
            << list.left(list.indexOf(u"},{"_qs) + 2) + u"{}"_qs << 1;
        QTest::newRow("an element without a type, then cut")
            << list.left(list.indexOf(u"},{"_qs) + 2) + u"{\"size\":\"small\"},{\"ty"_qs << 1;
        const QStringList entries = list.mid(1, list.size() - 2).split(u"},{"_qs);
        // Blanks around the separators must not stop salvage. The third entry is cut after
        // "type":, so two whole entries come back.
        QTest::newRow("blanks around the commas")
            << u"[ "_qs + entries[0] + u"} ,\n  {"_qs + entries[1] + u"}\t,{\"type\":"_qs << 2;
        // A string element between objects ends salvage after the first entry.
        QTest::newRow("a text after an entry")
            << uR"([{"size":"small","type":"clock"},"clock",{"size":"small","type":"clock"}])"_qs
            << 1;
    }

    // A damaged list gives back entries only as they were stored: none cut short by the damage.
    void salvageGivesBackOnlyWholeEntries()
    {
        QFETCH(QString, damaged);
        QFETCH(int, whole);
        // Every row must be unreadable as a whole before salvage is tried.
        QVERIFY(!WidgetListText::read(damaged));
        const QList<QJsonObject> stored{kClock, kBrowser, kClock, kClock};
        QCOMPARE(WidgetListText::salvage(damaged), stored.mid(0, whole));
    }

    // One byte spoiled anywhere in a list, or the list cut anywhere: every entry that comes back
    // is the stored one in its place, whole.
    void anyDamageGivesBackOnlyWholeEntries()
    {
        const QList<QJsonObject> stored{
            kClock,
            kBrowser,
            {{"type", "music"}, {"volume", 35}, {"muted", false}},
            {{"type", "weather"}, {"weather", QJsonObject{{"city", "Berlin"}, {"lat", 52.52}}}},
            {{"type", "notes"}, {"id", "a\"b\\c"}},
            {{"type", "calendar"},
             {"displayingCalendars", QJsonArray{"home", "work"}},
             {"tintAllEvents", true}},
            {{"type", "video"}, {"volume", 0.5}, {"url", QJsonValue::Null}},
            {{"type", "hologram"}},
            {{"size", 12}, {"type", "clock"}},
            kBrowser,
        };
        const QByteArray list = listText(stored).toUtf8();
        QList<QByteArray> damaged;
        // For each position, this builds the prefix cut there plus one copy with that byte
        // replaced by each of the eleven listed characters, skipping any that equals the original.
        for (qsizetype at = 0; at < list.size(); ++at) {
            damaged.append(list.left(at));
            for (char by : QByteArrayView("}],{[\":x0 \\")) {
                if (list[at] == by)
                    continue;
                QByteArray spoiled = list;
                spoiled[at] = by;
                damaged.append(spoiled);
            }
        }
        for (const QByteArray& text : std::as_const(damaged)) {
            // Damage that still reads as valid is skipped; only unreadable texts go to salvage.
            if (WidgetListText::read(QString::fromUtf8(text)))
                continue;
            const QList<QJsonObject> kept = WidgetListText::salvage(QString::fromUtf8(text));
            // Whatever salvage keeps must equal the first stored entries in order. On failure, the
            // message shows the damaged text.
            QVERIFY2(kept == stored.mid(0, kept.size()), text.constData());
        }
    }

    void readsOnlyAnArrayOfDictionaries()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, types);
        QFETCH(bool, valid);
        const auto decoded = WidgetListText::decode(text);
        QCOMPARE(decoded.has_value(), valid);
        if (!decoded)
            return;
        QStringList found;
        for (const StoredWidget& widget : *decoded)
            found.append(widget.type);
        QCOMPARE(found, types);
    }
};

TIRVELLE_TEST_MAIN(WidgetListTextTest)
#include "tst_WidgetListText.moc"
