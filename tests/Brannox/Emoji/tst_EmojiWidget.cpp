/*
 * Checks the model side of EmojiWidget without any view. It covers the defaults of a preview
 * widget, the size a new, placed or stored widget takes, and how the stored tone and symbol lists
 * are read from maps parsed out of JSON. It also covers the round trip through WidgetRegistry's
 * stored form, and which setters emit changed and skinToneChanged. Each slot builds its own
 * widget, so no state passes between them.
 */
#include "Brannox/Emoji/EmojiWidget.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "tests/Support/TestMain.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest/QtTest>

using Brannox::Components;
using Brannox::EmojiWidget;
using Brannox::SkinTone;
using Brannox::WidgetSizeType;

class EmojiWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preview()
    {
        // A preview has no stored map, so every component shows its default: tone 0 (yellow), and
        // empty favourite and recent lists.
        const EmojiWidget widget(true);
        QCOMPARE(widget.sizeType(), WidgetSizeType::large);
        QCOMPARE(widget.skinTone(), SkinTone::yellow);
        const Components components = widget.components();
        QCOMPARE(components.value("skinTone"), QVariant(0));
        QCOMPARE(components.value("favoriteSymbols").toList(), QVariantList());
        QCOMPARE(components.value("recentSymbols").toList(), QVariantList());
        // Every size type is offered, not only the large one the widget starts at.
        QCOMPARE(widget.supportedSizeTypes(), Brannox::BaseWidget::allSizeTypes());
        QCOMPARE(widget.title(), QStringLiteral("Emoji"));
        // A widget added from the gallery starts large too.
        const auto copy = widget.realCopy();
        // The copy keeps both the large size and the default tone.
        QCOMPARE(copy->sizeType(), WidgetSizeType::large);
        QCOMPARE(copy->components().value("skinTone"), QVariant(0));
    }

    // Every new widget is large, the gallery's and a placed one alike; a stored one keeps its
    // size, and one stored without a size has the window's default.
    void newWidgetsAreLarge_data()
    {
        QTest::addColumn<QVariant>("made");
        QTest::addColumn<WidgetSizeType>("size");
        QTest::newRow("preview") << QVariant(true) << WidgetSizeType::large;
        QTest::newRow("placed") << QVariant(false) << WidgetSizeType::large;
        QTest::newRow("stored without a size") << QVariant(Components{}) << WidgetSizeType::medium;
        QTest::newRow("stored small")
            << QVariant(Components{{"size", "small"}}) << WidgetSizeType::small;
    }
    void newWidgetsAreLarge()
    {
        QFETCH(QVariant, made);
        QFETCH(WidgetSizeType, size);
        // The column holds either a bool or a map, so the variant's type picks the constructor.
        // Both arms make the same unique_ptr type, which the conditional operator needs.
        const auto widget = made.typeId() == QMetaType::Bool
                                ? std::make_unique<EmojiWidget>(made.toBool())
                                : std::make_unique<EmojiWidget>(made.toMap());
        QCOMPARE(widget->sizeType(), size);
    }

    // The stored form as the store reads it back from JSON, where numbers have no kinds.
    void storedTone_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<SkinTone>("tone");
        // Only a whole number from 0 to 5 picks a tone: 3 gives medium, and 5.0 is whole, so it
        // gives dark. 6 and -1 lie outside the range, and 2.5 is not whole. A string, a bool, null
        // and 1e300 all fall back to yellow, as a missing key does.
        QTest::newRow("missing") << QByteArray("{}") << SkinTone::yellow;
        QTest::newRow("3") << QByteArray(R"({"skinTone": 3})") << SkinTone::medium;
        QTest::newRow("5.0 is 5") << QByteArray(R"({"skinTone": 5.0})") << SkinTone::dark;
        QTest::newRow("6") << QByteArray(R"({"skinTone": 6})") << SkinTone::yellow;
        QTest::newRow("-1") << QByteArray(R"({"skinTone": -1})") << SkinTone::yellow;
        QTest::newRow("2.5") << QByteArray(R"({"skinTone": 2.5})") << SkinTone::yellow;
        QTest::newRow("a text") << QByteArray(R"({"skinTone": "3"})") << SkinTone::yellow;
        QTest::newRow("true") << QByteArray(R"({"skinTone": true})") << SkinTone::yellow;
        QTest::newRow("huge") << QByteArray(R"({"skinTone": 1e300})") << SkinTone::yellow;
        QTest::newRow("null") << QByteArray(R"({"skinTone": null})") << SkinTone::yellow;
    }
    void storedTone()
    {
        QFETCH(QByteArray, json);
        QFETCH(SkinTone, tone);
        // Each row's bytes go through QJsonDocument and toVariantMap, so the widget receives
        // exactly the variant types that JSON parsing yields.
        const EmojiWidget widget(QJsonDocument::fromJson(json).object().toVariantMap());
        QCOMPARE(widget.skinTone(), tone);
    }

    void storedLists_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("favorites");
        // favoriteSymbols is taken only as an array whose every element is a text. A lone string,
        // an array holding a number, or an object each give an empty list, not a partial one.
        QTest::newRow("an array of texts")
            << QByteArray(R"({"favoriteSymbols": ["😀", "❤️"]})")
            << QStringList{"😀", "❤️"};
        QTest::newRow("one text") << QByteArray(R"({"favoriteSymbols": "😀"})") << QStringList{};
        QTest::newRow("a number inside")
            << QByteArray(R"({"favoriteSymbols": ["😀", 1]})") << QStringList{};
        QTest::newRow("an object")
            << QByteArray(R"({"favoriteSymbols": {"a": "😀"}})") << QStringList{};
    }
    void storedLists()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, favorites);
        const EmojiWidget widget(QJsonDocument::fromJson(json).object().toVariantMap());
        QCOMPARE(widget.favoriteSymbols(), favorites);
        // No row stores recentSymbols, so it stays empty whatever favoriteSymbols holds.
        QCOMPARE(widget.recentSymbols(), QStringList());
    }

    void roundTrip()
    {
        EmojiWidget widget(false);
        widget.setSkinTone(SkinTone::dark);
        widget.setFavoriteSymbols({QStringLiteral("😀"), QStringLiteral("❤️")});
        widget.setRecentSymbols({QStringLiteral("👍🏿")});
        // storedComponents gives a value that is tested for presence before use; it must hold the
        // map tagged with the type "emoji".
        const auto stored = Brannox::WidgetRegistry::storedComponents(widget);
        QVERIFY(stored);
        QCOMPARE(stored->value("type"), QVariant(QStringLiteral("emoji")));
        const QByteArray json = QJsonDocument(Brannox::toJsonObject(*stored)).toJson();
        // The tone is written as the bare number 5 (the raw value of dark), not as a name.
        QVERIFY(json.contains("\"skinTone\": 5"));
        const auto back = Brannox::WidgetRegistry::fromStoredComponents(
            QJsonDocument::fromJson(json).object().toVariantMap());
        // The cast yields null, and QVERIFY stops the test, if the registry built anything other
        // than an EmojiWidget.
        const auto* emoji = qobject_cast<EmojiWidget*>(back.get());
        QVERIFY(emoji);
        QCOMPARE(emoji->skinTone(), SkinTone::dark);
        QCOMPARE(emoji->favoriteSymbols(), widget.favoriteSymbols());
        QCOMPARE(emoji->recentSymbols(), widget.recentSymbols());
    }

    void changesArePublished()
    {
        EmojiWidget widget(false);
        QSignalSpy changes(&widget, &EmojiWidget::changed);
        QSignalSpy tones(&widget, &EmojiWidget::skinToneChanged);
        // 4 is a valid new tone and emits. 9 is out of range and is dropped. The second 4 repeats
        // the current tone, so skinToneChanged fires once over three calls.
        widget.setSkinToneValue(4);
        widget.setSkinToneValue(9);
        widget.setSkinToneValue(4);
        QCOMPARE(tones.size(), 1);
        widget.setRecentSymbols({QStringLiteral("😀")});
        // changed counts the accepted tone and the new recent list, 2 in all; the dropped 9 and
        // the repeated 4 add nothing.
        QCOMPARE(changes.size(), 2);
    }
};

TIRVELLE_TEST_MAIN(EmojiWidgetTest)
#include "tst_EmojiWidget.moc"
