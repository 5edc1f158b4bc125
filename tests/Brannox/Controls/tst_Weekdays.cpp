/*
 * Checks the Weekdays bit set, where day n is bit 1 << n with Sunday as 0, against WeekCalendar's
 * first weekday, column order and symbols. Tests that depend on the locale set LC_ALL through
 * LocaleScope for one test function, so WeekCalendar::current(), Weekdays::orderedDays() and
 * Weekdays::days() are read under that locale, and the old value is restored afterwards. The
 * first-weekday test compiles glibc locales into the fixture's temporary folder. It checks that
 * glibc's answer and WeekCalendar's both match one expected ICU-style number. The picker test
 * loads WeekdayPicker into a QML scene and toggles one bit by clicking.
 */
#include "Brannox/Controls/WeekCalendar.h"
#include "Brannox/Controls/Weekdays.h"
#include "tests/Support/QmlScene.h"
#include "tests/Support/TestMain.h"

#include <QProcess>
#include <QTemporaryDir>

using Brannox::WeekCalendar;
using Brannox::Weekdays;
using Tirvelle::Test::QmlScene;

namespace {

// Turns each Weekdays value into its raw integer, so lists can be compared against plain numbers.
QList<qint64> raw(const QList<Weekdays>& days)
{
    QList<qint64> result;
    for (const Weekdays day : days)
        result.append(day.rawValue());
    return result;
}

// The environment's locale for dates, for one test.
class LocaleScope
{
public:
    // Keeps LC_ALL's previous value and overrides it. The destructor writes the kept value back,
    // so the scope must outlive every call meant to see the new locale.
    explicit LocaleScope(const QByteArray& locale)
        : m_old(qgetenv("LC_ALL"))
    {
        qputenv("LC_ALL", locale);
    }
    ~LocaleScope() { qputenv("LC_ALL", m_old); }

private:
    QByteArray m_old;
};

} // namespace

// The weekday set (bit 1 << n, 0 = Sunday), its week order from ICU against glibc's locale
// data, and the picker.
class WeekdaysTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_locales;

    // glibc's first day of a locale compiled into our own folder, as ICU numbers it (1 =
    // Sunday): the day of its week's reference date moved on by first_weekday - 1.
    int glibcFirstWeekday(const QString& locale)
    {
        // The compiled locale is written into the temporary folder as locale plus ".UTF-8", the
        // name the query below selects through LOCPATH.
        QProcess compile;
        compile.start(QStringLiteral("localedef"),
                      {QStringLiteral("-i"), locale, QStringLiteral("-f"), QStringLiteral("UTF-8"),
                       m_locales.filePath(locale + QStringLiteral(".UTF-8"))});
        // An exit code of 1 still counts as compiled. Only a timeout or a higher code gives -1,
        // which then fails the comparison in the test.
        if (!compile.waitForFinished(60000) || compile.exitCode() > 1)
            return -1;
        QProcess query;
        // LOCPATH points the locale tool at the folder compiled into, and LC_ALL selects the new
        // locale inside it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LOCPATH"), m_locales.path());
        environment.insert(QStringLiteral("LC_ALL"), locale + QStringLiteral(".UTF-8"));
        query.setProcessEnvironment(environment);
        // The tool prints two lines: the week's reference date as yyyyMMdd, then first_weekday
        // counted from that date, where 1 is the date itself.
        query.start(QStringLiteral("locale"),
                    {QStringLiteral("week-1stday"), QStringLiteral("first_weekday")});
        if (!query.waitForFinished(30000) || query.exitCode() != 0)
            return -1;
        const QStringList lines =
            QString::fromUtf8(query.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        if (lines.size() != 2)
            return -1;
        const QDate reference = QDate::fromString(lines[0], QStringLiteral("yyyyMMdd"));
        // QDate numbers Monday 1 to Sunday 7, so modulo 7 makes Sunday 0 and leaves Monday to
        // Saturday as 1 to 6.
        const int referenceDay = reference.dayOfWeek() % 7; // 0 = Sunday
        // Example: a reference date on a Sunday gives referenceDay 0. With first_weekday 2 the
        // result is (0 + 2 - 1) % 7 + 1 = 2, Monday in ICU numbering.
        return (referenceDay + lines[1].toInt() - 1) % 7 + 1;
    }

private Q_SLOTS:
    void firstWeekdayMatchesGlibc_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("firstWeekday");
        QTest::newRow("en_US starts on Sunday") << "en_US" << 1;
        QTest::newRow("de_DE starts on Monday") << "de_DE" << 2;
    }

    void firstWeekdayMatchesGlibc()
    {
        QFETCH(QString, locale);
        QFETCH(int, firstWeekday);
        QCOMPARE(glibcFirstWeekday(locale), firstWeekday);
        QCOMPARE(WeekCalendar(locale + QStringLiteral(".UTF-8")).firstWeekday(), firstWeekday);
    }

    void weekOrder_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QList<int>>("indices");
        QTest::addColumn<int>("saturdayColumn");
        QTest::addColumn<int>("sundayColumn");
        // indices lists our day numbers in column order. The last two columns give where Saturday
        // (6) and Sunday (0) land. With Monday first, Saturday sits in column 5 and Sunday wraps
        // to column 6.
        QTest::newRow("Sunday first")
            << QByteArray("en_US.UTF-8") << QList<int>{0, 1, 2, 3, 4, 5, 6} << 6 << 0;
        QTest::newRow("Monday first")
            << QByteArray("de_DE.UTF-8") << QList<int>{1, 2, 3, 4, 5, 6, 0} << 5 << 6;
        QTest::newRow("C locale: Sunday first")
            << QByteArray("C.UTF-8") << QList<int>{0, 1, 2, 3, 4, 5, 6} << 6 << 0;
    }

    void weekOrder()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QList<int>, indices);
        QFETCH(int, saturdayColumn);
        QFETCH(int, sundayColumn);
        // The scope lives to the end of the function, so current() and orderedDays() both read the
        // overridden LC_ALL.
        const LocaleScope scope(locale);
        const WeekCalendar calendar = WeekCalendar::current();
        QCOMPARE(calendar.orderedWeekdayIndices(), indices);
        QCOMPARE(calendar.weekdayColumnIndex(6), saturdayColumn);
        QCOMPARE(calendar.weekdayColumnIndex(0), sundayColumn);
        QList<qint64> ordered;
        // Builds the expected bits from the indices. With Monday first this gives 2, 4, 8, 16, 32,
        // 64, then 1 for Sunday.
        for (const int n : indices)
            ordered.append(qint64(1) << n);
        QCOMPARE(raw(Weekdays::orderedDays()), ordered);
    }

    void daysInWeekOrder_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<qint64>("set");
        QTest::addColumn<QList<qint64>>("days");
        // 65 is 64 | 1, Saturday plus Sunday, so only the week's order decides which comes first.
        QTest::newRow("65, Monday first: saturday, sunday")
            << QByteArray("de_DE.UTF-8") << qint64(65) << QList<qint64>{64, 1};
        QTest::newRow("65, Sunday first: sunday, saturday")
            << QByteArray("en_US.UTF-8") << qint64(65) << QList<qint64>{1, 64};
        QTest::newRow("0: none") << QByteArray("en_US.UTF-8") << qint64(0) << QList<qint64>{};
        // 128 is bit 7, one past Saturday, so it names no day and yields an empty list.
        QTest::newRow("128: none") << QByteArray("en_US.UTF-8") << qint64(128) << QList<qint64>{};
        QTest::newRow("127: all seven, Monday first")
            << QByteArray("de_DE.UTF-8") << qint64(127) << QList<qint64>{2, 4, 8, 16, 32, 64, 1};
        // Only 4 (bit 2, Tuesday) is a day; bit 7 and bit 40 are dropped.
        QTest::newRow("bits above Saturday are not days")
            << QByteArray("en_US.UTF-8") << qint64(128 | 4 | (qint64(1) << 40)) << QList<qint64>{4};
    }

    void daysInWeekOrder()
    {
        QFETCH(QByteArray, locale);
        QFETCH(qint64, set);
        QFETCH(QList<qint64>, days);
        const LocaleScope scope(locale);
        QCOMPARE(raw(Weekdays(set).days()), days);
    }

    void weekdayIndex_data()
    {
        QTest::addColumn<qint64>("set");
        QTest::addColumn<int>("index"); // -1: none
        // An index comes back only for a set holding exactly one day and no other bits. -1 stands
        // for an empty optional.
        QTest::newRow("sunday") << Weekdays::sunday.rawValue() << 0;
        QTest::newRow("saturday") << Weekdays::saturday.rawValue() << 6;
        QTest::newRow("never") << Weekdays::never.rawValue() << -1;
        QTest::newRow("two days") << (Weekdays::monday | Weekdays::friday).rawValue() << -1;
        QTest::newRow("a bit above Saturday only") << qint64(128) << -1;
        QTest::newRow("a day with a bit above Saturday") << qint64(128 | 2) << -1;
    }

    void weekdayIndex()
    {
        QFETCH(qint64, set);
        QFETCH(int, index);
        QCOMPARE(Weekdays(set).weekdayIndex().value_or(-1), index);
    }

    // The three numberings meet: ours 0 = Sunday, ICU's 1 = Sunday, Qt's 1 = Monday.
    void numberings()
    {
        // Qt numbers Monday 1 to Sunday 7, so Qt::Sunday must map to bit 0 and not to bit 7, which
        // is no day.
        QCOMPARE(Weekdays::fromQtDay(Qt::Monday), Weekdays::monday);
        QCOMPARE(Weekdays::fromQtDay(Qt::Saturday), Weekdays::saturday);
        QCOMPARE(Weekdays::fromQtDay(Qt::Sunday), Weekdays::sunday);
        QCOMPARE(Weekdays::fromQtDay(Qt::DayOfWeek(QDate(2026, 12, 13).dayOfWeek())),
                 Weekdays::sunday);
        // ICU's 1 to 7 map to our 0 to 6.
        QCOMPARE(Weekdays::fromIcuDay(1), Weekdays::sunday);
        QCOMPARE(Weekdays::fromIcuDay(7), Weekdays::saturday);
        QCOMPARE(Weekdays::day(0), Weekdays::sunday);
    }

    void setOperations()
    {
        Weekdays set = Weekdays::monday | Weekdays::wednesday;
        QVERIFY(set.contains(Weekdays::monday));
        // contains with a set needs every bit of the argument, so the missing Friday makes it
        // false.
        QVERIFY(!set.contains(Weekdays::monday | Weekdays::friday));
        // The empty set is contained in every set.
        QVERIFY(set.contains(Weekdays::never));
        QVERIFY(Weekdays::monday.isSubset(set));
        QVERIFY(set.isDisjoint(Weekdays::sunday));
        // Exclusive or with a member removes it: (2 | 8) ^ 2 leaves 8.
        QCOMPARE((set ^ Weekdays::monday), Weekdays::wednesday);
        QCOMPARE(set.subtracting(Weekdays::wednesday), Weekdays::monday);
        // insert keeps bits above Saturday. After adding 128 and removing Monday (2), the set 2 |
        // 8 goes to 128 | 8 = 136.
        set.insert(Weekdays(128));
        set.remove(Weekdays::monday);
        QCOMPARE(set.rawValue(), 128 | 8);
        QVERIFY(Weekdays::never.isEmpty());
    }

    void symbols()
    {
        const WeekCalendar english(QStringLiteral("en_US"));
        // Symbols are listed from Sunday whatever the locale's first day, so index 3 is Wednesday;
        // the German list starts on Sunday too.
        QCOMPARE(english.veryShortWeekdaySymbols(),
                 (QStringList{"S", "M", "T", "W", "T", "F", "S"}));
        QCOMPARE(english.veryShortWeekdaySymbol(3), QStringLiteral("W"));
        const WeekCalendar german(QStringLiteral("de_DE"));
        QCOMPARE(german.veryShortWeekdaySymbols(),
                 (QStringList{"S", "M", "D", "M", "D", "F", "S"}));
    }

    // The picker starts at the user's first weekday and toggles one bit per click, keeping the
    // others (128 included).
    void picker_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("firstSymbol");
        QTest::newRow("Monday first") << QByteArray("de_DE.UTF-8") << "M";
        QTest::newRow("Sunday first") << QByteArray("en_US.UTF-8") << "S";
    }

    void picker()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, firstSymbol);
        const LocaleScope scope(locale);
        // 128 is set beforehand to show that clicks change only the clicked day's bit and keep
        // bits outside the week.
        QmlScene scene("WeekdayPicker { width: 300; height: 30; selectedDays: 128;"
                       " selectionColor: 'red' }");
        QVERIFY(scene.isReady());
        QList<QQuickItem*> cells = scene.find(QStringLiteral("cells"))->childItems();
        // Only items named day-something are cells. Other children are dropped before checking
        // that there are seven.
        cells.removeIf(
            [](const QQuickItem* item) { return !item->objectName().startsWith("day"); });
        QCOMPARE(cells.size(), 7);
        // The first cell shows the first weekday's very short symbol.
        QCOMPARE(cells.first()->property("text").toString(), firstSymbol);
        // Repeater delegates have no QObject parent, so findChild cannot reach them.
        const auto found = std::find_if(cells.begin(), cells.end(), [](const QQuickItem* cell) {
            return cell->objectName() == QLatin1String("day2");
        });
        // The cell named day2 is the one whose click toggles the value-2 bit, Monday, whichever
        // column it is in.
        QQuickItem* monday = found == cells.end() ? nullptr : *found;
        QVERIFY(monday);
        QVERIFY(!monday->property("selected").toBool());

        // The first click sets Monday's bit (128 + 2 = 130), and the second clears it back to 128.
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, QmlScene::centreOf(monday));
        QCOMPARE(scene.property("selectedDays").toLongLong(), 128 + 2);
        QVERIFY(monday->property("selected").toBool());
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, QmlScene::centreOf(monday));
        QCOMPARE(scene.property("selectedDays").toLongLong(), 128);
    }
};

TIRVELLE_TEST_MAIN(WeekdaysTest)
#include "tst_Weekdays.moc"
