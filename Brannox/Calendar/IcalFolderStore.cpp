#include "Brannox/Calendar/IcalFolderStore.h"

#include "Brannox/Calendar/ReminderFile.h"
#include "Brannox/Foundation/SafeFile.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/StorageNotice.h"
#include "Brannox/Media/PictureFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUuid>

#include <libical/ical.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <numeric>
#include <utility>

#include <fcntl.h>
#include <stdio.h>

namespace Brannox {

namespace {

using namespace std::chrono_literals;

// Folder changes come in bursts (a sync program writes many files): one announcement after them.
constexpr auto folderQuietTime = 300ms;
// A rule that repeats every second or minute stops here rather than holding a fetch (from the
// window's start, or from DTSTART for a rule with COUNT).
constexpr int maximumOccurrences = 100000;

struct IcalFree
{
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using IcalComponent = std::unique_ptr<icalcomponent, IcalFree>;

IcalComponent parseText(const QByteArray& text)
{
    static const bool quiet = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    Q_UNUSED(quiet);
    if (text.isEmpty())
        return nullptr;
    return IcalComponent(icalparser_parse_string(text.constData()));
}

// Files of the user's folders: only regular ones (links followed), opened so that a FIFO or a
// device never blocks, and never more than the cap read, even when the file grows meanwhile.
QByteArray readItem(const QString& path)
{
    const auto file = PictureFile::open(path, IcalFolderStore::maximumFileSize);
    if (!file)
        return {};
    QByteArray bytes = file->read(IcalFolderStore::maximumFileSize + 1);
    return bytes.size() > IcalFolderStore::maximumFileSize ? QByteArray() : bytes;
}

QString firstLine(const QString& path)
{
    constexpr qint64 maximumLineFile = 4096;
    const auto file = PictureFile::open(path, maximumLineFile);
    if (!file)
        return {};
    return QString::fromUtf8(file->readLine(maximumLineFile)).trimmed();
}

QColor colorOfText(const QString& text)
{
    // "#RRGGBB" or "#RRGGBBAA".
    if (!text.startsWith(u'#') || (text.size() != 7 && text.size() != 9))
        return {};
    bool ok = false;
    const uint value = text.mid(1).toUInt(&ok, 16);
    if (!ok)
        return {};
    if (text.size() == 7)
        return QColor::fromRgb((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
    return QColor::fromRgb((value >> 24) & 0xff, (value >> 16) & 0xff, (value >> 8) & 0xff,
                           value & 0xff);
}

EMCalendar calendarOfFolder(const QString& folder)
{
    QString title = firstLine(folder + QStringLiteral("/displayname"));
    if (title.isEmpty())
        title = QFileInfo(folder).fileName();
    return {folder, title, colorOfText(firstLine(folder + QStringLiteral("/color")))};
}

QStringList collectionFolders(const QString& root)
{
    if (root.isEmpty())
        return {};
    QDir dir(root);
    QStringList folders;
    for (const QString& name :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name))
        folders.append(QDir::cleanPath(dir.absoluteFilePath(name)));
    return folders;
}

QStringList itemFiles(const QString& folder)
{
    QDir dir(folder);
    QStringList files;
    for (const QString& name :
         dir.entryList({QStringLiteral("*.ics")}, QDir::Files | QDir::Readable, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

// A moment of an iCalendar date or date-time: all-day dates are the starts of local days (the
// midnight, or the first moment after it where the clock skips midnight).
struct Moment
{
    QDateTime dateTime;
    bool isDate = false;
};

const char* tzidOf(icalproperty* property)
{
    icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    return parameter ? icalparameter_get_tzid(parameter) : nullptr;
}

// A wall time that the clock skips when it is put forward is read with the offset from before the
// change, as iCalendar has it: it lands as much later as the gap is long (02:30 becomes 03:30).
QDateTime wallTime(const QDate& date, const QTime& clock, const QTimeZone* zone)
{
    const auto at = [&](const QDate& day) {
        return zone ? QDateTime(day, clock, *zone) : QDateTime(day, clock);
    };
    const QDateTime moment = at(date);
    if (moment.isValid())
        return moment;
    // The same clock a day earlier is before the change.
    const QDateTime before = at(date.addDays(-1));
    if (!before.isValid())
        return moment;
    const QDateTime utc = QDateTime(date, clock, QTimeZone::utc()).addSecs(-before.offsetFromUtc());
    return zone ? utc.toTimeZone(*zone) : utc.toLocalTime();
}

std::optional<Moment> momentOf(icaltimetype time, const char* tzid, icalcomponent* root)
{
    if (icaltime_is_null_time(time))
        return std::nullopt;
    const QDate date(time.year, time.month, time.day);
    if (!date.isValid())
        return std::nullopt;
    if (time.is_date)
        return Moment{date.startOfDay(), true};
    const QTime clock(time.hour, time.minute, std::min(time.second, 59));
    if (!clock.isValid())
        return std::nullopt;
    if (icaltime_is_utc(time))
        return Moment{QDateTime(date, clock, QTimeZone::utc())};
    if (tzid) {
        // The system's zone database first: the rules a file carries often cover a few years.
        const QTimeZone zone{QByteArray(tzid)};
        if (zone.isValid())
            return Moment{wallTime(date, clock, &zone)};
        if (icaltimezone* own = root ? icalcomponent_get_timezone(root, tzid) : nullptr) {
            icaltimetype wall = time;
            wall.zone = nullptr;
            return Moment{QDateTime::fromSecsSinceEpoch(
                qint64(icaltime_as_timet_with_zone(wall, own)), QTimeZone::utc())};
        }
    }
    // Floating: the same wall time wherever the user is.
    return Moment{wallTime(date, clock, nullptr)};
}

// The key that ties an occurrence to its exception dates and overrides.
qint64 occurrenceKey(const Moment& moment)
{
    return moment.dateTime.toMSecsSinceEpoch();
}

// How long each occurrence lasts: whole days for dates and day-only durations, else seconds.
struct Length
{
    qint64 days = 0;
    qint64 seconds = 0;

    QDateTime endOf(const Moment& start) const
    {
        // Whole days of dates end at the start of a local day, which need not be its midnight.
        if (start.isDate && seconds == 0)
            return start.dateTime.toLocalTime().date().addDays(days).startOfDay();
        return start.dateTime.addDays(days).addSecs(seconds);
    }
};

std::optional<std::pair<Moment, Length>> timesOf(icalcomponent* event, icalcomponent* root)
{
    icalproperty* startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!startProperty)
        return std::nullopt;
    const auto start =
        momentOf(icalproperty_get_dtstart(startProperty), tzidOf(startProperty), root);
    if (!start)
        return std::nullopt;
    Length length;
    if (icalproperty* endProperty = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const auto end = momentOf(icalproperty_get_dtend(endProperty), tzidOf(endProperty), root);
        if (!end)
            return std::nullopt;
        if (start->isDate)
            length.days = std::max<qint64>(0, start->dateTime.date().daysTo(end->dateTime.date()));
        else
            length.seconds = std::max<qint64>(0, start->dateTime.secsTo(end->dateTime));
    } else if (icalproperty* durationProperty =
                   icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        const icaldurationtype duration = icalproperty_get_duration(durationProperty);
        const qint64 sign = duration.is_neg ? -1 : 1;
        const qint64 days = sign * (qint64(duration.weeks) * 7 + duration.days);
        const qint64 seconds =
            sign * (qint64(duration.hours) * 3600 + duration.minutes * 60 + duration.seconds);
        if (start->isDate) {
            length.days = std::max<qint64>(0, days);
        } else {
            // Days are nominal (a day across a clock change keeps its wall time), the rest exact.
            length.days = days;
            length.seconds = seconds;
        }
    } else if (start->isDate) {
        length.days = 1;
    }
    return std::pair{*start, length};
}

std::optional<QString> textOf(icalcomponent* component, icalproperty_kind kind)
{
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    if (!property)
        return std::nullopt;
    const char* text = icalvalue_get_text(icalproperty_get_value(property));
    return text ? QString::fromUtf8(text) : QString();
}

QString uidOf(icalcomponent* component)
{
    const char* uid = icalcomponent_get_uid(component);
    return uid ? QString::fromUtf8(uid) : QString();
}

bool overlaps(const QDateTime& start, const QDateTime& end, const QDateTime& windowStart,
              const QDateTime& windowEnd)
{
    if (start >= windowEnd)
        return false;
    return start == end ? start >= windowStart : end > windowStart;
}

EMEvent eventOf(icalcomponent* event, const QString& id, const QDateTime& start,
                const QDateTime& end, bool isAllDay, const EMCalendar& calendar)
{
    return {id, textOf(event, ICAL_SUMMARY_PROPERTY), start, end, isAllDay, calendar};
}

QString occurrenceId(const QString& uid, const QDateTime& originalStart)
{
    return uid + u'@' + originalStart.toUTC().toString(Qt::ISODate);
}

// The moment as a time of the same kind as `like` (date, UTC, the TZID's wall time or floating),
// for the recurrence iterator, which counts in the event's own wall time.
icaltimetype wallTimeLike(const QDateTime& moment, const icaltimetype& like, const char* tzid,
                          icalcomponent* root)
{
    icaltimetype wall = like;
    QDateTime in = moment.toLocalTime();
    if (like.is_date) {
        // Local days.
    } else if (icaltime_is_utc(like)) {
        in = moment.toUTC();
    } else if (tzid) {
        const QTimeZone zone{QByteArray(tzid)};
        if (zone.isValid()) {
            in = moment.toTimeZone(zone);
        } else if (icaltimezone* own = root ? icalcomponent_get_timezone(root, tzid) : nullptr) {
            const icaltimetype converted =
                icaltime_from_timet_with_zone(time_t(moment.toSecsSinceEpoch()), 0, own);
            wall.year = converted.year;
            wall.month = converted.month;
            wall.day = converted.day;
            wall.hour = converted.hour;
            wall.minute = converted.minute;
            wall.second = converted.second;
            return wall;
        }
    }
    wall.year = in.date().year();
    wall.month = in.date().month();
    wall.day = in.date().day();
    if (!like.is_date) {
        wall.hour = in.time().hour();
        wall.minute = in.time().minute();
        wall.second = in.time().second();
    }
    return wall;
}

qint64 naiveSeconds(icaltimetype time)
{
    return QDateTime(QDate(time.year, time.month, time.day),
                     QTime(time.hour, time.minute, std::min(time.second, 59)), QTimeZone::utc())
        .toSecsSinceEpoch();
}

// An iterator over the rule's occurrences that starts near `from` instead of at DTSTART, where
// the rule allows it (no COUNT): a series that began long ago still reaches today.
icalrecur_iterator* iteratorFrom(const icalrecurrencetype& rule, icaltimetype first,
                                 icaltimetype from)
{
    if (rule.count > 0 || icaltime_is_null_time(from) || icaltime_compare(from, first) <= 0)
        return icalrecur_iterator_new(rule, first);
    const bool subDaily = rule.freq == ICAL_SECONDLY_RECURRENCE ||
                          rule.freq == ICAL_MINUTELY_RECURRENCE ||
                          rule.freq == ICAL_HOURLY_RECURRENCE;
    if (!subDaily) {
        icalrecur_iterator* iterator = icalrecur_iterator_new(rule, first);
        if (iterator && !icalrecur_iterator_set_start(iterator, from)) {
            icalrecur_iterator_free(iterator);
            return icalrecur_iterator_new(rule, first);
        }
        return iterator;
    }
    // libical's own start misplaces sub-daily steps; DTSTART moves on instead, by whole weeks
    // that are whole steps, so the time of day and the weekday (what BYHOUR, BYMINUTE and
    // BYDAY look at) stay as they were.
    const qint64 unit = rule.freq == ICAL_SECONDLY_RECURRENCE   ? 1
                        : rule.freq == ICAL_MINUTELY_RECURRENCE ? 60
                                                                : 3600;
    const qint64 step = unit * std::max<qint64>(1, rule.interval);
    constexpr qint64 week = 7 * 24 * 3600;
    const qint64 period = std::lcm(step, week);
    const qint64 shift = (naiveSeconds(from) - naiveSeconds(first)) / period * period;
    qint64 left = shift;
    while (left > 0) {
        const int part = int(std::min<qint64>(left, 1'000'000'000));
        icaltime_adjust(&first, 0, 0, 0, part);
        left -= part;
    }
    return icalrecur_iterator_new(rule, first);
}

void expand(icalcomponent* master, const QList<icalcomponent*>& overrides, icalcomponent* root,
            const EMCalendar& calendar, const QDateTime& windowStart, const QDateTime& windowEnd,
            QList<EMEvent>& into)
{
    const QString uid = uidOf(master);
    const auto times = timesOf(master, root);
    if (!times)
        return;
    const auto& [start, length] = *times;

    QList<icalproperty*> rules;
    for (icalproperty* rule = icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(master, ICAL_RRULE_PROPERTY))
        rules.append(rule);
    QList<icalproperty*> extraDates;
    for (icalproperty* rdate = icalcomponent_get_first_property(master, ICAL_RDATE_PROPERTY); rdate;
         rdate = icalcomponent_get_next_property(master, ICAL_RDATE_PROPERTY))
        extraDates.append(rdate);
    if (rules.isEmpty() && extraDates.isEmpty()) {
        const QDateTime end = length.endOf(start);
        if (overlaps(start.dateTime, end, windowStart, windowEnd))
            into.append(eventOf(master, uid, start.dateTime, end, start.isDate, calendar));
        return;
    }

    // Exception dates and overridden occurrences, by the moment of the occurrence they replace.
    QSet<qint64> skipped;
    QSet<QDate> skippedDays;
    for (icalproperty* exdate = icalcomponent_get_first_property(master, ICAL_EXDATE_PROPERTY);
         exdate; exdate = icalcomponent_get_next_property(master, ICAL_EXDATE_PROPERTY)) {
        if (const auto moment = momentOf(icalproperty_get_exdate(exdate), tzidOf(exdate), root)) {
            if (moment->isDate)
                skippedDays.insert(moment->dateTime.date());
            else
                skipped.insert(occurrenceKey(*moment));
        }
    }
    for (icalcomponent* override : overrides) {
        icalproperty* recurrenceId =
            icalcomponent_get_first_property(override, ICAL_RECURRENCEID_PROPERTY);
        if (const auto moment =
                momentOf(icalproperty_get_recurrenceid(recurrenceId), tzidOf(recurrenceId), root))
            skipped.insert(occurrenceKey(*moment));
    }

    // Rules and extra dates may give one moment twice: it is one occurrence.
    QSet<qint64> seen;
    const auto add = [&](const Moment& occurrence, const Length& occurrenceLength) {
        const qint64 key = occurrenceKey(occurrence);
        if (skipped.contains(key) || skippedDays.contains(occurrence.dateTime.date()) ||
            seen.contains(key))
            return;
        seen.insert(key);
        const QDateTime end = occurrenceLength.endOf(occurrence);
        if (overlaps(occurrence.dateTime, end, windowStart, windowEnd))
            into.append(eventOf(master, occurrenceId(uid, occurrence.dateTime), occurrence.dateTime,
                                end, occurrence.isDate, calendar));
    };

    icalproperty* startProperty = icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY);
    const icaltimetype first = icalproperty_get_dtstart(startProperty);
    const char* tzid = tzidOf(startProperty);
    // DTSTART is the first occurrence of a set made of extra dates only.
    if (rules.isEmpty())
        add(start, length);
    for (icalproperty* extra : std::as_const(extraDates)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(extra);
        if (!icalperiodtype_is_null_period(value.period)) {
            const auto periodStart = momentOf(value.period.start, tzidOf(extra), root);
            if (!periodStart)
                continue;
            Length periodLength = length;
            if (const auto periodEnd = !icaltime_is_null_time(value.period.end)
                                           ? momentOf(value.period.end, tzidOf(extra), root)
                                           : std::nullopt) {
                periodLength = {
                    0, std::max<qint64>(0, periodStart->dateTime.secsTo(periodEnd->dateTime))};
            } else if (!icaldurationtype_is_null_duration(value.period.duration)) {
                periodLength = {
                    0, std::max<qint64>(0, icaldurationtype_as_int(value.period.duration))};
            }
            add(*periodStart, periodLength);
        } else if (const auto moment = momentOf(value.time, tzidOf(extra), root)) {
            add(*moment, length);
        }
    }

    // An occurrence that began before the window may still run into it.
    const QDateTime reach = windowStart.addDays(-(std::max<qint64>(0, length.days) + 1))
                                .addSecs(-std::max<qint64>(0, length.seconds));
    const icaltimetype from = wallTimeLike(reach, first, tzid, root);
    for (icalproperty* rule : std::as_const(rules)) {
        icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
        // A UTC end is a moment: the iterator would compare it with the event's wall time, so
        // the end is compared here instead, with each occurrence's moment.
        std::optional<QDateTime> until;
        if (tzid && !first.is_date && !icaltime_is_utc(first) &&
            !icaltime_is_null_time(recurrence.until) && icaltime_is_utc(recurrence.until)) {
            if (const auto moment = momentOf(recurrence.until, nullptr, root)) {
                until = moment->dateTime;
                recurrence.until = icaltime_null_time();
            }
        }
        icalrecur_iterator* iterator = iteratorFrom(recurrence, first, from);
        if (!iterator)
            continue;
        for (int count = 0; count < maximumOccurrences; ++count) {
            const icaltimetype next = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(next))
                break;
            const auto occurrence = momentOf(next, tzid, root);
            if (!occurrence)
                continue;
            if (occurrence->dateTime >= windowEnd || (until && occurrence->dateTime > *until))
                break;
            add(*occurrence, length);
        }
        icalrecur_iterator_free(iterator);
    }
}

template<typename Visit>
void forEachComponent(icalcomponent* root, icalcomponent_kind kind, Visit&& visit)
{
    if (!root)
        return;
    if (icalcomponent_isa(root) == kind) {
        visit(root);
        return;
    }
    for (icalcomponent* component = icalcomponent_get_first_component(root, kind); component;
         component = icalcomponent_get_next_component(root, kind))
        visit(component);
}

} // namespace

void sortEvents(QList<EMEvent>& events)
{
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
        if (a.startDate != b.startDate)
            return a.startDate < b.startDate;
        if (a.isAllDay != b.isAllDay)
            return a.isAllDay;
        if (a.endDate != b.endDate)
            return a.endDate < b.endDate;
        const QString titleA = a.titleString.value_or(QString());
        const QString titleB = b.titleString.value_or(QString());
        if (titleA != titleB)
            return titleA < titleB;
        return a.id < b.id;
    });
}

void sortReminders(QList<EMReminder>& reminders)
{
    std::stable_sort(reminders.begin(), reminders.end(), [](const auto& a, const auto& b) {
        if (a.due.has_value() != b.due.has_value())
            return a.due.has_value();
        if (a.due && a.due->dateTime() != b.due->dateTime())
            return a.due->dateTime() < b.due->dateTime();
        const int rankA = a.priority > 0 ? a.priority : 10;
        const int rankB = b.priority > 0 ? b.priority : 10;
        if (rankA != rankB)
            return rankA < rankB;
        if (a.titleString != b.titleString)
            return a.titleString < b.titleString;
        return a.id < b.id;
    });
}

// The roots and their collections, watched for what other programs change. Listing a folder
// and watching it look the path up, which a stuck mount holds: all of it runs on the watch
// thread, and the store hears of it through queued calls.
class IcalFolderStore::FolderWatch : public QObject
{
public:
    explicit FolderWatch(IcalFolderStore* store)
        : m_store(store)
    {}

    // Replaces what is watched by the roots and the collections they hold now, then announces
    // the change: what happened before the watch was in place is read after it. A root that is
    // not there yet is waited for on its nearest folder that is.
    void watch(const QStringList& roots)
    {
        if (!m_watcher) {
            m_watcher = new QFileSystemWatcher(this);
            connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::touched);
            connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &FolderWatch::touched);
        }
        const QStringList watched = m_watcher->directories() + m_watcher->files();
        if (!watched.isEmpty())
            m_watcher->removePaths(watched);
        m_collections.clear();
        m_waits.clear();
        for (const QString& folder : roots) {
            if (folder.isEmpty())
                continue;
            if (QFileInfo(folder).isDir()) {
                m_collections.insert(folder);
                for (const QString& collection : collectionFolders(folder))
                    m_collections.insert(collection);
            } else {
                waitFor(folder);
            }
        }
        QStringList paths(m_collections.begin(), m_collections.end());
        for (auto it = m_waits.cbegin(); it != m_waits.cend(); ++it) {
            if (!m_collections.contains(it.key()))
                paths.append(it.key());
        }
        if (!paths.isEmpty())
            m_watcher->addPaths(paths);
        QMetaObject::invokeMethod(
            m_store, [store = m_store] { Q_EMIT store->changed(); }, Qt::QueuedConnection);
    }

private:
    // The nearest folder on the way to a missing root stands in for it (its parents may be
    // missing too), noting the step below it that leads on.
    void waitFor(const QString& root)
    {
        QString step = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
        QString standIn = QFileInfo(step).path();
        while (!QFileInfo(standIn).isDir()) {
            const QString up = QFileInfo(standIn).path();
            if (up == standIn)
                return;
            step = std::exchange(standIn, up);
        }
        m_waits[standIn].append(step);
    }

    void touched(const QString& path)
    {
        // A stand-in's other entries are not ours: only the next step towards a root (or the
        // stand-in going away) calls for watching anew.
        if (!m_collections.contains(path)) {
            const QStringList steps = m_waits.value(path);
            const bool nearer =
                !QFileInfo(path).isDir() || std::ranges::any_of(steps, [](const QString& step) {
                    return QFileInfo(step).isDir();
                });
            if (!nearer)
                return;
        }
        QMetaObject::invokeMethod(
            m_store, [store = m_store] { store->folderChanged(); }, Qt::QueuedConnection);
    }

    IcalFolderStore* m_store;
    QFileSystemWatcher* m_watcher = nullptr;
    // The roots there and their collections: any change of them is announced.
    QSet<QString> m_collections;
    // Stand-ins for missing roots, with the step below each towards them.
    QHash<QString, QStringList> m_waits;
};

IcalFolderStore::IcalFolderStore(QString eventsRoot, QString remindersRoot, QObject* parent)
    : EventStore(parent)
    , m_eventsRoot(std::move(eventsRoot))
    , m_remindersRoot(std::move(remindersRoot))
    , m_watch(new FolderWatch(this))
{
    m_watch->moveToThread(&m_watchThread);
    connect(&m_watchThread, &QThread::finished, m_watch, &QObject::deleteLater);
    m_watchThread.setObjectName(QStringLiteral("Calendar folders"));
    m_watchThread.start();
    watchFolders();
}

IcalFolderStore::~IcalFolderStore()
{
    // The watch's calls to the store end with its thread.
    m_watchThread.quit();
    m_watchThread.wait();
}

QString IcalFolderStore::defaultEventsRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/calendars");
}

QString IcalFolderStore::defaultRemindersRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/tasks");
}

void IcalFolderStore::setRoots(const QString& eventsRoot, const QString& remindersRoot)
{
    {
        const QMutexLocker lock(&m_mutex);
        if (m_eventsRoot == eventsRoot && m_remindersRoot == remindersRoot)
            return;
        m_eventsRoot = eventsRoot;
        m_remindersRoot = remindersRoot;
    }
    // Announced once the new roots are watched.
    watchFolders();
}

QString IcalFolderStore::root(CalendarEntityType type) const
{
    const QMutexLocker lock(&m_mutex);
    return type == CalendarEntityType::event ? m_eventsRoot : m_remindersRoot;
}

bool IcalFolderStore::isCollection(CalendarEntityType type, const QString& identifier) const
{
    return !identifier.isEmpty() && collectionFolders(root(type)).contains(identifier);
}

QList<EMCalendar> IcalFolderStore::calendars(CalendarEntityType type) const
{
    QList<EMCalendar> result;
    for (const QString& folder : collectionFolders(root(type)))
        result.append(calendarOfFolder(folder));
    return result;
}

QList<EMEvent> IcalFolderStore::eventsOfText(const QByteArray& text, const EMCalendar& calendar,
                                             const QDateTime& start, const QDateTime& end)
{
    const IcalComponent root = parseText(text);
    QList<icalcomponent*> masters;
    QHash<QString, QList<icalcomponent*>> overrides;
    forEachComponent(root.get(), ICAL_VEVENT_COMPONENT, [&](icalcomponent* event) {
        if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
            overrides[uidOf(event)].append(event);
        else
            masters.append(event);
    });
    QList<EMEvent> result;
    QSet<QString> expanded;
    for (icalcomponent* master : std::as_const(masters)) {
        const QString uid = uidOf(master);
        expand(master, overrides.value(uid), root.get(), calendar, start, end, result);
        expanded.insert(uid);
    }
    // Overrides stand as events of their own (also without their master).
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
        for (icalcomponent* override : it.value()) {
            const auto times = timesOf(override, root.get());
            if (!times)
                continue;
            icalproperty* recurrenceId =
                icalcomponent_get_first_property(override, ICAL_RECURRENCEID_PROPERTY);
            const auto original = momentOf(icalproperty_get_recurrenceid(recurrenceId),
                                           tzidOf(recurrenceId), root.get());
            const QDateTime overrideEnd = times->second.endOf(times->first);
            if (!overlaps(times->first.dateTime, overrideEnd, start, end))
                continue;
            result.append(eventOf(
                override,
                occurrenceId(it.key(), original ? original->dateTime : times->first.dateTime),
                times->first.dateTime, overrideEnd, times->first.isDate, calendar));
        }
    }
    return result;
}

QList<EMEvent> IcalFolderStore::events(const QStringList& calendarIdentifiers,
                                       const QDateTime& start, const QDateTime& end) const
{
    QList<EMEvent> result;
    for (const QString& folder : collectionFolders(root(CalendarEntityType::event))) {
        if (!calendarIdentifiers.contains(folder))
            continue;
        const EMCalendar calendar = calendarOfFolder(folder);
        for (const QString& file : itemFiles(folder))
            result += eventsOfText(readItem(file), calendar, start, end);
    }
    sortEvents(result);
    return result;
}

QList<EMReminder> IcalFolderStore::remindersOfText(const QByteArray& text,
                                                   const QString& calendarIdentifier)
{
    const IcalComponent root = parseText(text);
    QList<EMReminder> result;
    forEachComponent(root.get(), ICAL_VTODO_COMPONENT, [&](icalcomponent* task) {
        if (icalcomponent_get_first_property(task, ICAL_RECURRENCEID_PROPERTY))
            return;
        EMReminder reminder;
        reminder.id = uidOf(task);
        reminder.titleString = textOf(task, ICAL_SUMMARY_PROPERTY).value_or(QString());
        reminder.notes = textOf(task, ICAL_DESCRIPTION_PROPERTY);
        reminder.calendarIdentifier = calendarIdentifier;
        const icalproperty_status status = icalcomponent_get_status(task);
        reminder.isCompleted = icalcomponent_get_first_property(task, ICAL_COMPLETED_PROPERTY) ||
                               status == ICAL_STATUS_COMPLETED || status == ICAL_STATUS_CANCELLED;
        if (icalproperty* priority = icalcomponent_get_first_property(task, ICAL_PRIORITY_PROPERTY))
            reminder.priority = std::clamp(icalproperty_get_priority(priority), 0, 9);
        if (icalproperty* due = icalcomponent_get_first_property(task, ICAL_DUE_PROPERTY)) {
            if (const auto moment = momentOf(icalproperty_get_due(due), tzidOf(due), root.get())) {
                const QDateTime local = moment->dateTime.toLocalTime();
                reminder.due = moment->isDate ? ReminderDue{moment->dateTime.date(), std::nullopt}
                                              : ReminderDue{local.date(), local.time()};
            }
        }
        result.append(reminder);
    });
    return result;
}

QList<EMReminder> IcalFolderStore::incompleteReminders(const QString& calendarIdentifier) const
{
    if (!isCollection(CalendarEntityType::reminder, calendarIdentifier))
        return {};
    QList<EMReminder> result;
    for (const QString& file : itemFiles(calendarIdentifier)) {
        for (const EMReminder& reminder : remindersOfText(readItem(file), calendarIdentifier)) {
            if (!reminder.isCompleted)
                result.append(reminder);
        }
    }
    sortReminders(result);
    return result;
}

namespace {

// libical drops the blanks at the end of a line: a title keeps what it can read back.
QString readableTitle(const QString& title)
{
    qsizetype end = title.size();
    while (end > 0 && (title[end - 1] == u' ' || title[end - 1] == u'\t'))
        --end;
    return title.left(end);
}

QString writeAtomically(const QString& path, const QByteArray& bytes, bool isNew)
{
    // Through a link, the file it names is replaced, not the link.
    const QString target = isNew ? path : QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return QStringLiteral("The file is gone");
    const auto written = SafeFile::write(
        target, bytes,
        isNew ? std::optional(QFileDevice::ReadOwner | QFileDevice::WriteOwner) : std::nullopt);
    return written ? QString() : written.error();
}

// Nothing retries a write that failed: the next read shows the list as it was, and the user is
// told which change that undid and that it can be made again.
void tellNotStored(const QString& path, const QString& body)
{
    const QByteArray key = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1);
    StorageNotice::shared().tell(
        QStringLiteral("tirvelle.reminderNotSaved.") + QString::fromLatin1(key.toHex().left(12)),
        QCoreApplication::translate("IcalFolderStore", "Reminder not saved"), body);
}

QString notStoredEdit(const QString& title, const ReminderFile::Edit& edit, const QString& why)
{
    const char* text = nullptr;
    if (edit.title && edit.isCompleted) {
        text = *edit.isCompleted
                   ? QT_TRANSLATE_NOOP("IcalFolderStore",
                                       "Renaming \"%1\" to \"%3\" and ticking it off was not "
                                       "stored: %2. The list shows it as before; do both again "
                                       "once there is room and the file can be written.")
                   : QT_TRANSLATE_NOOP("IcalFolderStore",
                                       "Renaming \"%1\" to \"%3\" and unticking it was not "
                                       "stored: %2. The list shows it as before; do both again "
                                       "once there is room and the file can be written.");
    } else if (edit.title) {
        text = QT_TRANSLATE_NOOP("IcalFolderStore",
                                 "Renaming \"%1\" to \"%3\" was not stored: %2. The list shows "
                                 "it as before; rename it again once there is room and the file "
                                 "can be written.");
    } else {
        text = *edit.isCompleted
                   ? QT_TRANSLATE_NOOP("IcalFolderStore",
                                       "Ticking off \"%1\" was not stored: %2. The list shows it "
                                       "as before; tick it again once there is room and the file "
                                       "can be written.")
                   : QT_TRANSLATE_NOOP("IcalFolderStore",
                                       "Unticking \"%1\" was not stored: %2. The list shows it "
                                       "as before; untick it again once there is room and the "
                                       "file can be written.");
    }
    // In one pass: a title may hold "%1".
    const QString body = QCoreApplication::translate("IcalFolderStore", text);
    return edit.title ? body.arg(title, why, *edit.title) : body.arg(title, why);
}

} // namespace

QString IcalFolderStore::addReminder(const QString& title, const QString& calendarIdentifier)
{
    if (!isCollection(CalendarEntityType::reminder, calendarIdentifier))
        return QStringLiteral("No such list");
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString path = calendarIdentifier + u'/' + uid + QStringLiteral(".ics");
    const QString error =
        writeAtomically(path, ReminderFile::newTask(uid, title, Clock::shared().now()), true);
    if (!error.isEmpty()) {
        Sherlog::error(QStringLiteral("A new task was not written: ") + error);
        tellNotStored(path, QCoreApplication::translate(
                                "IcalFolderStore",
                                "The new reminder \"%1\" was not stored: %2. The list shows the "
                                "reminders as before; add it again once there is room and the "
                                "file can be written.")
                                .arg(title, error));
    }
    return error;
}

QString IcalFolderStore::writeReminder(const ReminderChange& change)
{
    if (!isCollection(CalendarEntityType::reminder, change.calendarIdentifier))
        return QStringLiteral("No such list");
    // The usual name first; otherwise the task is looked for in every file of the list.
    QStringList files = itemFiles(change.calendarIdentifier);
    const QString usual = change.calendarIdentifier + u'/' + change.id + QStringLiteral(".ics");
    if (files.removeOne(usual))
        files.prepend(usual);
    for (const QString& path : std::as_const(files)) {
        const QByteArray original = readItem(path);
        const QList<EMReminder> held = remindersOfText(original, change.calendarIdentifier);
        const auto current = std::ranges::find_if(
            held, [&](const EMReminder& reminder) { return reminder.id == change.id; });
        if (current == held.end())
            continue;
        // Only what differs is set: an unchanged task keeps its file as it is.
        ReminderFile::Edit edit{change.id, std::nullopt, std::nullopt, Clock::shared().now()};
        const QString title = readableTitle(change.titleString);
        if (current->titleString != title)
            edit.title = title;
        if (current->isCompleted != change.isCompleted)
            edit.isCompleted = change.isCompleted;
        if (!edit.title && !edit.isCompleted)
            return {};
        const auto edited = ReminderFile::apply(original, edit);
        // What we write must read back as the task we meant.
        const bool readsBack =
            edited && std::ranges::any_of(remindersOfText(*edited, change.calendarIdentifier),
                                          [&](const EMReminder& reminder) {
                                              return reminder.id == change.id &&
                                                     reminder.isCompleted == change.isCompleted &&
                                                     reminder.titleString == title;
                                          });
        if (!readsBack)
            return QStringLiteral("The task could not be edited");
        const QString error = writeAtomically(path, *edited, false);
        if (!error.isEmpty()) {
            Sherlog::error(QStringLiteral("A task was not written: ") + error);
            tellNotStored(path, notStoredEdit(current->titleString, edit, error));
        }
        return error;
    }
    return QStringLiteral("No such task");
}

std::expected<QString, QString> IcalFolderStore::defaultCalendarForNewReminders()
{
    const QString tasks = root(CalendarEntityType::reminder);
    if (tasks.isEmpty())
        return std::unexpected(QStringLiteral("No folder for reminders is set"));
    if (const QStringList lists = collectionFolders(tasks); !lists.isEmpty())
        return lists.first();
    const auto cannotMake = [&tasks](const QString& why) {
        return std::unexpected(
            QCoreApplication::translate("IcalFolderStore", "no list can be made in %1 (%2)")
                .arg(QDir::toNativeSeparators(tasks), why));
    };
    if (!QDir().mkpath(tasks))
        return cannotMake(QString::fromLocal8Bit(std::strerror(errno)));
    // A fixed name, not one made of anything typed.
    const QString made = QDir::cleanPath(tasks + QStringLiteral("/reminders"));
    QTemporaryDir building(tasks + QStringLiteral("/.new-list-XXXXXX"));
    if (!building.isValid())
        return cannotMake(building.errorString());
    const auto named = SafeFile::write(
        building.filePath(QStringLiteral("displayname")),
        QCoreApplication::translate("IcalFolderStore", "Reminders").toUtf8() + '\n');
    if (!named)
        return cannotMake(named.error());
    // Never over a folder of the same name that another program made meanwhile.
    if (::renameat2(AT_FDCWD, QFile::encodeName(building.path()).constData(), AT_FDCWD,
                    QFile::encodeName(made).constData(), RENAME_NOREPLACE) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        if (const QStringList lists = collectionFolders(tasks); !lists.isEmpty())
            return lists.first();
        return cannotMake(why);
    }
    building.setAutoRemove(false);
    return made;
}

void IcalFolderStore::watchFolders()
{
    // One thread takes the requests in turn: the last roots asked for are the ones watched.
    QMetaObject::invokeMethod(
        m_watch,
        [watch = m_watch,
         roots = QStringList{root(CalendarEntityType::event), root(CalendarEntityType::reminder)}] {
            watch->watch(roots);
        },
        Qt::QueuedConnection);
}

void IcalFolderStore::folderChanged()
{
    // A new collection is watched before the change is announced.
    m_quietTimer = Clock::shared().startSingleShot(folderQuietTime, [this] { watchFolders(); });
}

} // namespace Brannox
