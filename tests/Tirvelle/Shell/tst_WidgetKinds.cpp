/*
 * Checks that the application's `WidgetType` and the framework's `WidgetRegistry` agree with one
 * fixed table of stored kind strings and model class names. The first test compares `WidgetType`'s
 * raw names with the table's first column, position by position. The second walks every registered
 * kind, converts its type string to `WidgetType` and back, and matches its meta-object class name
 * against the table's class prefixed with "Brannox::".
 */
#include "Tirvelle/Shell/WidgetType.h"

#include "Brannox/Foundation/WidgetRegistry.h"
#include "tests/Support/TestMain.h"

#include <QHash>

using Brannox::WidgetRegistry;
using Tirvelle::WidgetType;

namespace {

// Every stored kind with the model class it names, in `WidgetType`'s order.
const QList<std::pair<QString, QString>>& storedKinds()
{
    // Built once on first call. The order matters because the first test compares by index, not by
    // set membership.
    static const QList<std::pair<QString, QString>> kinds{
        {"alarm", "AlarmWidget"},         {"apps", "AppsWidget"},
        {"browser", "BrowserWidget"},     {"calculator", "CalculatorWidget"},
        {"calendar", "CalendarWidget"},   {"chatGPT", "ChatGPTWidget"},
        {"clock", "ClockWidget"},         {"countdown", "CountdownWidget"},
        {"emoji", "EmojiWidget"},         {"music", "MusicWidget"},
        {"notes", "NotesWidget"},         {"photos", "PhotosWidget"},
        {"reminders", "RemindersWidget"}, {"stats", "StatsWidget"},
        {"stopwatch", "StopwatchWidget"}, {"tiktok", "TikTokWidget"},
        {"timer", "TimerWidget"},         {"video", "VideoWidget"},
        {"weather", "WeatherWidget"},
    };
    return kinds;
}

} // namespace

// The framework's kind rows and the application's `WidgetType` name the same stored kinds.
class TestWidgetKinds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void widgetTypeNamesEveryStoredKind()
    {
        const auto& names = Brannox::RawNames<WidgetType>::names;
        // The sizes are compared first so the indexed loop below cannot read past the end of
        // either list.
        QCOMPARE(qsizetype(names.size()), storedKinds().size());
        for (qsizetype i = 0; i < storedKinds().size(); ++i)
            QCOMPARE(QStringView(names[size_t(i)]), QStringView(storedKinds()[i].first));
    }

    void everyRowIsAStoredKindOfItsClass()
    {
        QHash<QString, QString> classes;
        for (const auto& [type, model] : storedKinds())
            classes.insert(type, u"Brannox::"_qs + model);
        const QList<Brannox::WidgetKind> kinds = WidgetRegistry::kinds();
        // An empty registry would let the loop below pass without checking anything, so at least
        // one kind is required.
        QVERIFY(!kinds.isEmpty());
        for (const Brannox::WidgetKind& kind : kinds) {
            const auto type = Brannox::fromRaw<WidgetType>(kind.type);
            // The failure message is the type string that did not convert.
            QVERIFY2(type, qPrintable(kind.type));
            QCOMPARE(Brannox::toRaw(*type), kind.type);
            // A type missing from the table gives an empty string from value(), so this comparison
            // fails for it.
            QCOMPARE(QString::fromLatin1(kind.metaObject->className()), classes.value(kind.type));
        }
    }
};

TIRVELLE_TEST_MAIN(TestWidgetKinds)
#include "tst_WidgetKinds.moc"
