/*
 * Keeps settings as a map from key to value in memory, guarded by a mutex, and saves them as a
 * versioned JSON document with one value per line and a type tag on each value. A change goes
 * through setObject or removeObject, marks the store dirty and queues one writeSoon per event-loop
 * turn. handOver takes a snapshot, encodes it and passes it to m_writer; each write's Outcome goes
 * through tell, which reports it and, on failure, marks the store dirty again and starts a timed
 * retry. flush waits for writes under way, hands over anything still dirty and waits again. At
 * load a damaged file is copied aside and salvaged line by line, and the keys it cost are tracked
 * so that owners can ask whether a key was lost; a file that could not be read blocks every save.
 */
#include "Brannox/Foundation/UserDefaults.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/MissingBackend.h"
#include "Brannox/Foundation/SafeFile.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/StandardErrorLogSink.h"
#include "Brannox/Foundation/StorageNotice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace Brannox {

namespace {

// Written into the head of every document. decodeDocument rejects any other version, and salvage
// compares the first line against the exact head carrying this number.
constexpr int kDocumentVersion = 1;

// Type tags of the stored document; each value is {"type": tag, "value": ...}.
constexpr auto kBool = QLatin1StringView("bool");
constexpr auto kInteger = QLatin1StringView("integer");
constexpr auto kDouble = QLatin1StringView("double");
constexpr auto kString = QLatin1StringView("string");
constexpr auto kData = QLatin1StringView("data");
constexpr auto kDate = QLatin1StringView("date");
// Arrays and dictionaries hold tagged values in turn, so a value nests to any depth.
constexpr auto kArray = QLatin1StringView("array");
constexpr auto kDictionary = QLatin1StringView("dictionary");

// The process-wide store set through setStandard. The destructor clears it only while it still
// points at the store being destroyed, so a store put in its place later stays set.
std::atomic<UserDefaults*> g_standard{nullptr};

// What the user is told could not be saved.
QString whatIsSaved()
{
    return QCoreApplication::translate("UserDefaults", "Your widgets and settings");
}

// What happens to a save that failed.
QString whatHappensNow()
{
    // The delay shown here is the same retryDelay that retryLater gives its timer, in whole
    // seconds.
    return QCoreApplication::translate("UserDefaults",
                                       "Tirvelle tries again every %1 seconds, and at the quit.")
        .arg(std::chrono::seconds(UserDefaults::retryDelay).count());
}

// Lets QJsonDocument do the escaping by wrapping the text in a one-element array and then dropping
// the brackets. For example, text say "hi" becomes ["say \"hi\""], and mid(1, size - 2) leaves
// "say \"hi\"" with its quotes.
QByteArray jsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray jsonDouble(double value)
{
    // JSON has no NaN or infinities; they are kept as text under the double tag.
    if (std::isnan(value))
        return "\"nan\"";
    if (std::isinf(value))
        return value > 0 ? "\"inf\"" : "\"-inf\"";
    // Always with a point or an exponent, so that other readers see a floating-point number
    // (QJsonDocument would write 2.0 as 2).
    QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    // For example, 2.0 prints as "2" and becomes "2.0". 0.5 and 1e+20 already have a point or an
    // exponent, so they stay as they are.
    if (!text.contains('.') && !text.contains('e'))
        text += ".0";
    return text;
}

// Each value is written as {"type": tag, "value": ...}.
void writeValue(const QVariant& value, QByteArray& out)
{
    auto open = [&out](QLatin1StringView type) {
        out += "{\"type\":\"";
        out += type.latin1();
        out += "\",\"value\":";
    };
    // The value must already be normalized. Any type outside the eight tagged ones reaches
    // Q_UNREACHABLE, which is why setObject normalizes before storing.
    switch (value.typeId()) {
    case QMetaType::Bool:
        open(kBool);
        out += value.toBool() ? "true" : "false";
        break;
    case QMetaType::LongLong:
        open(kInteger);
        out += QByteArray::number(value.toLongLong());
        break;
    case QMetaType::Double:
        open(kDouble);
        out += jsonDouble(value.toDouble());
        break;
    case QMetaType::QString:
        open(kString);
        out += jsonString(value.toString());
        break;
    case QMetaType::QByteArray:
        open(kData);
        // Base64 uses no character that JSON must escape, so the data is quoted directly.
        out += '"' + value.toByteArray().toBase64() + '"';
        break;
    case QMetaType::QDateTime:
        open(kDate);
        // Dates are always written in UTC with milliseconds, the same form that decodeValue parses
        // and normalized produces.
        out += jsonString(value.toDateTime().toUTC().toString(Qt::ISODateWithMs));
        break;
    case QMetaType::QVariantList: {
        open(kArray);
        out += '[';
        const QVariantList list = value.toList();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0)
                out += ',';
            writeValue(list.at(i), out);
        }
        out += ']';
        break;
    }
    case QMetaType::QVariantMap: {
        open(kDictionary);
        out += '{';
        const QVariantMap map = value.toMap();
        // QVariantMap iterates its keys in sorted order. Equal maps therefore encode to equal
        // bytes, and write() relies on that when it compares a document with the file's content.
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it != map.begin())
                out += ',';
            out += jsonString(it.key()) + ':';
            writeValue(it.value(), out);
        }
        out += '}';
        break;
    }
    default:
        Q_UNREACHABLE();
    }
    out += '}';
}

// The parameter where is the path of the value, used only in the error text, for example
// key[2].name.
std::expected<QVariant, CodingError> decodeValue(const QJsonValue& json, const QString& where)
{
    auto fail = [&where] {
        return std::unexpected(CodingError{QStringLiteral("Unreadable value at %1").arg(where)});
    };
    // A value that is not an object gives an empty object, so its type is empty and every test
    // below fails.
    const QJsonObject object = json.toObject();
    const QString type = object.value(QStringLiteral("type")).toString();
    const QJsonValue value = object.value(QStringLiteral("value"));
    if (type == kBool && value.isBool())
        return QVariant(value.toBool());
    if (type == kInteger && value.isDouble()) {
        constexpr qint64 kNone = std::numeric_limits<qint64>::min();
        // toInteger returns the sentinel for a number that has no exact qint64 form, for example
        // 2.5 or 1e30, and such a value fails.
        const qint64 integer = value.toInteger(kNone);
        if (integer == kNone)
            return fail();
        return QVariant(integer);
    }
    // The double tag is not tested against the JSON type first, because NaN and the infinities
    // arrive as the texts that jsonDouble writes.
    if (type == kDouble) {
        if (value.isDouble())
            return QVariant(value.toDouble());
        const QString text = value.toString();
        if (text == u"nan")
            return QVariant(std::numeric_limits<double>::quiet_NaN());
        if (text == u"inf" || text == u"-inf")
            return QVariant(text == u"inf" ? std::numeric_limits<double>::infinity()
                                           : -std::numeric_limits<double>::infinity());
        return fail();
    }
    if (type == kString && value.isString())
        return QVariant(value.toString());
    if (type == kData && value.isString()) {
        // With AbortOnBase64DecodingErrors, bad base64 fails outright instead of decoding part of
        // the data.
        auto data = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                   QByteArray::AbortOnBase64DecodingErrors);
        if (!data)
            return fail();
        return QVariant(*data);
    }
    if (type == kDate && value.isString()) {
        const QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        if (!date.isValid())
            return fail();
        // Converted to UTC so that a value read back compares equal to the one normalized wrote.
        return QVariant(date.toUTC());
    }
    if (type == kArray && value.isArray()) {
        QVariantList list;
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            auto element = decodeValue(array.at(i), where + u'[' + QString::number(i) + u']');
            if (!element)
                return std::unexpected(element.error());
            list.append(*element);
        }
        return QVariant(list);
    }
    if (type == kDictionary && value.isObject()) {
        QVariantMap map;
        const QJsonObject members = value.toObject();
        for (auto it = members.begin(); it != members.end(); ++it) {
            auto element = decodeValue(it.value(), where + u'.' + it.key());
            if (!element)
                return std::unexpected(element.error());
            map.insert(it.key(), *element);
        }
        return QVariant(map);
    }
    return fail();
}

// Qt's parser reads a backslash before any byte as that byte; JSON has only its own escapes.
// A damaged byte after one of the widget list's many escaped quotes would otherwise read as
// another text instead of as damage.
bool hasOnlyJsonEscapes(QByteArrayView json)
{
    static constexpr std::string_view escapes = "\"\\/bfnrtu";
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') {
            inString = !inString;
        } else if (c == '\\' && inString) {
            if (++i >= json.size() || escapes.find(json[i]) == std::string_view::npos)
                return false;
        }
    }
    return true;
}

} // namespace

// Without a file path the store lives only in memory: scheduleFlush and handOver never write, and
// checkWritable has nothing to check.
UserDefaults::UserDefaults(QObject* parent)
    : QObject(parent)
{}

UserDefaults::UserDefaults(const QString& filePath, QObject* parent)
    : QObject(parent)
    , m_filePath(filePath)
{
    // The file is read synchronously, so every value is present before the first object() call.
    load();
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &UserDefaults::flush);
}

UserDefaults::~UserDefaults()
{
    // The flush waits for the writes under way and hands over the last changes before the writer
    // is stopped.
    flush();
    m_writer.stop();
    UserDefaults* self = this;
    // This clears the global only if it still points at this store. A store set by setStandard
    // after this one stays in place.
    g_standard.compare_exchange_strong(self, nullptr);
}

UserDefaults& UserDefaults::standard()
{
    UserDefaults* store = g_standard.load();
    if (!store)
        missingBackend("UserDefaults::standard()", "UserDefaults::setStandard()");
    return *store;
}

UserDefaults* UserDefaults::setStandard(UserDefaults* store)
{
    // Returns the store set before, so a caller can put it back.
    return g_standard.exchange(store);
}

QString UserDefaults::standardFilePath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask. For
    // example, XDG_CONFIG_HOME=cfg falls back to the .config folder in the home directory.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/tirvelle/") + StandardErrorLogSink::applicationIdentifier() +
           QStringLiteral(".json");
}

// Maps each accepted variant onto one of the eight stored types and returns nullopt for anything
// else. For example, an int 5 becomes qint64 5, a float becomes a double, an unsigned 2^63 is
// refused, and a QStringList becomes a list of string variants. Lists and maps are normalized
// member by member, and one member that is refused refuses the whole value.
std::optional<QVariant> UserDefaults::normalized(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    // A map passes the switch, and its members are normalized after it.
    case QMetaType::QVariantMap:
        break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return QVariant(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong unsignedValue = value.toULongLong();
        // Only values up to the largest qint64 fit the integer tag. For example, 2^63 is refused
        // rather than wrapping to a negative number.
        if (unsignedValue > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return QVariant(qint64(unsignedValue));
    }
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QDateTime:
        if (!value.toDateTime().isValid())
            return std::nullopt;
        return QVariant(value.toDateTime().toUTC());
    case QMetaType::QStringList:
        return QVariant(QVariant(value.toStringList()).toList());
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& element : value.toList()) {
            auto normal = normalized(element);
            if (!normal)
                return std::nullopt;
            list.append(*normal);
        }
        return QVariant(list);
    }
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            map.insert(it.key(), it.value());
        // The hash is copied into a map, and the recursion then normalizes its members through the
        // map case.
        return normalized(QVariant(map));
    }
    default:
        return std::nullopt;
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            auto normal = normalized(it.value());
            if (!normal)
                return std::nullopt;
            it.value() = *normal;
        }
        return QVariant(map);
    }
    return value;
}

// Returns an invalid QVariant for a key that holds nothing. m_lostAsked ensures that
// lostKeysChanged fires at most once for each key.
QVariant UserDefaults::object(const QString& key) const
{
    QVariant value;
    bool newlyLost = false;
    {
        std::lock_guard lock(m_mutex);
        value = m_values.value(key);
        // What the damage cost is known by name only once something asks for it.
        if (!value.isValid() && m_damaged && !m_lostAsked.contains(key) &&
            lostToDamageLocked(key)) {
            m_lostAsked.append(key);
            newlyLost = true;
        }
    }
    // Emitted after the lock is released, so a slot that reads the store again does not find the
    // mutex held.
    if (newlyLost)
        Q_EMIT const_cast<UserDefaults*>(this)->lostKeysChanged();
    return value;
}

bool UserDefaults::setObject(const QString& key, const QVariant& value)
{
    // An invalid variant stands for "no value", so setting it removes the key.
    if (!value.isValid()) {
        removeObject(key);
        return true;
    }
    // Normalizing first means m_values only ever holds the types that writeValue can write.
    auto normal = normalized(value);
    if (!normal) {
        Sherlog::error(QStringLiteral("Settings cannot keep a value of type %1 under \"%2\"")
                           .arg(QString::fromLatin1(value.metaType().name()), key));
        return false;
    }
    {
        std::lock_guard lock(m_mutex);
        m_values.insert(key, *normal);
        // A fresh value replaces one whose owner could not read it, so the key no longer counts as
        // lost.
        m_notRead.remove(key);
        m_dirty = true;
    }
    scheduleFlush();
    return true;
}

void UserDefaults::removeObject(const QString& key)
{
    {
        std::lock_guard lock(m_mutex);
        m_notRead.remove(key);
        // Removing a key that is not there marks nothing dirty and schedules no write.
        if (m_values.remove(key) == 0)
            return;
        m_dirty = true;
    }
    scheduleFlush();
}

bool UserDefaults::contains(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

QStringList UserDefaults::keys() const
{
    std::lock_guard lock(m_mutex);
    return m_values.keys();
}

QString UserDefaults::filePath() const
{
    return m_filePath;
}

void UserDefaults::scheduleFlush()
{
    if (m_filePath.isEmpty())
        return;
    {
        std::lock_guard lock(m_mutex);
        // For example, three setObject calls in one slot queue a single writeSoon.
        if (m_flushScheduled)
            return;
        m_flushScheduled = true;
    }
    // Every change of this event-loop turn lands in the one write after it.
    QMetaObject::invokeMethod(this, &UserDefaults::writeSoon, Qt::QueuedConnection);
}

void UserDefaults::writeSoon()
{
    // The refusal has already been reported inside handOver. Only flush passes it on to its
    // caller.
    bool refused = false;
    (void)handOver(&refused);
}

// Returns the job number the writer gives the document, or nullopt when nothing is dirty, there is
// no path, or the file was unreadable. m_flushScheduled is cleared under the lock before the
// snapshot, so a change made after it schedules another turn.
std::optional<quint64> UserDefaults::handOver(bool* refused)
{
    QVariantMap snapshot;
    {
        std::lock_guard lock(m_mutex);
        m_flushScheduled = false;
        if (!m_dirty || m_filePath.isEmpty())
            return std::nullopt;
        if (!m_unreadable) {
            // The snapshot is taken under the lock, and encoding happens outside it. When the file
            // is unreadable, m_dirty stays true, so the next change or flush tries again and
            // reports again.
            snapshot = m_values;
            m_dirty = false;
        }
    }
    if (m_unreadable) {
        Sherlog::error(QStringLiteral("Settings not saved: the file could not be read (%1)")
                           .arg(*m_unreadable));
        const QString why = QStringLiteral("the file could not be read (%1)").arg(*m_unreadable);
        Q_EMIT saveFailed(why);
        StorageNotice::shared().saveFailed(
            whatIsSaved(), why,
            QCoreApplication::translate("UserDefaults",
                                        "Tirvelle tries again at the next change."));
        *refused = true;
        return std::nullopt;
    }
    // A document still waiting is older than this one: only the newest is written.
    return m_writer.handOver(encodeDocument(snapshot));
}

UserDefaults::Outcome UserDefaults::lastOutcome() const
{
    const auto last = m_writer.lastOutcome();
    // Without any outcome yet, this is a default Outcome.
    return last ? last->second : Outcome{};
}

// Returns true when nothing needed writing or the write succeeded. It returns false when the save
// was refused because the file was unreadable, or when the write failed.
bool UserDefaults::flush()
{
    // What is under way first: a write that failed is handed over again below.
    m_writer.waitForWrites();
    (void)tell(lastOutcome());
    bool refused = false;
    // nullopt with refused still false means nothing was dirty, which counts as success.
    if (!handOver(&refused))
        return !refused;
    m_writer.waitForWrites();
    return tell(lastOutcome());
}

// Uses fstat on an open descriptor, such as the one load has just read from, and stat by path
// otherwise. Device and inode identify the file itself, so a file replaced by a rename changes the
// stamp even when its size and content match.
std::optional<UserDefaults::FileStamp> UserDefaults::stampOf(const QString& path, int descriptor)
{
    struct stat status = {};
    const int result = descriptor >= 0 ? ::fstat(descriptor, &status)
                                       : ::stat(QFile::encodeName(path).constData(), &status);
    if (result != 0)
        return std::nullopt;
    return FileStamp{qint64(status.st_dev), qint64(status.st_ino), qint64(status.st_size),
                     qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
                     qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec};
}

// The job number travels back in the Outcome so that tell can put the reports in order.
UserDefaults::Outcome UserDefaults::write(quint64 job, const QByteArray& json)
{
    // Changes that came back to what the file holds (a value set again, one added and taken
    // out) leave nothing to write, and nothing to fail; but only while the file is still the
    // one this store left: one removed or replaced since is written again.
    if (json == m_fileContent && m_fileStamp && stampOf(m_filePath) == m_fileStamp)
        return {job, Outcome::Kind::unchanged, {}};
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath())) {
        return {job, Outcome::Kind::failed,
                QStringLiteral("cannot create %1").arg(info.absolutePath())};
    }
    // The file is written readable and writable by its owner only, and the error text of a failed
    // save becomes the outcome's reason.
    if (auto saved =
            SafeFile::write(m_filePath, json, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        !saved)
        return {job, Outcome::Kind::failed, saved.error()};
    // Remembering the bytes and the stamp lets the next identical document be skipped.
    m_fileContent = json;
    m_fileStamp = stampOf(m_filePath);
    return {job, Outcome::Kind::written, {}};
}

// Each job is reported once. m_told is the highest job already reported. For example, with m_told
// at 4, a failed job 3 returns false and is not told again.
bool UserDefaults::tell(const Outcome& outcome)
{
    if (outcome.job <= m_told)
        return outcome.kind != Outcome::Kind::failed;
    m_told = outcome.job;
    if (outcome.kind != Outcome::Kind::failed) {
        StorageNotice::shared().saved(whatIsSaved());
        if (outcome.kind == Outcome::Kind::written)
            Q_EMIT written();
        return true;
    }
    Sherlog::error(QStringLiteral("Could not save settings: %1").arg(outcome.why));
    {
        std::lock_guard lock(m_mutex);
        // Dirty again, so the retry or the next flush hands the document over once more.
        m_dirty = true;
    }
    Q_EMIT saveFailed(outcome.why);
    StorageNotice::shared().saveFailed(whatIsSaved(), outcome.why, whatHappensNow());
    // Still waiting: the end of the process tells it when no later save has written it.
    StorageNotice::shared().stillUnsaved(whatIsSaved(), whatIsSaved(), outcome.why);
    retryLater();
    return false;
}

void UserDefaults::retryLater()
{
    // The timer lives on the store's thread, as the hand-overs do; one at a time.
    QMetaObject::invokeMethod(this, [this] {
        // m_retry holds a timer while a retry is pending, so repeated failures never stack timers.
        if (m_retry)
            return;
        m_retry = Clock::shared().startSingleShot(retryDelay, [this] {
            // Cleared before writeSoon runs, so that if this write also fails, tell can start
            // another timer.
            m_retry.reset();
            writeSoon();
        });
    });
}

// Only the constructor with a path calls this. A missing file leaves the store empty without an
// error; a file that cannot be read sets m_unreadable, which blocks every save.
void UserDefaults::load()
{
    // Temporary copies left by a save that was killed are removed before reading.
    removeStaleTemporaryFiles();
    QFile file(m_filePath);
    if (!file.exists())
        return;
    QByteArray json;
    if (file.open(QIODevice::ReadOnly))
        json = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        // Whatever it holds, a later save would replace it with what little this run knows.
        m_unreadable = file.errorString();
        Sherlog::error(QStringLiteral("Could not read settings (%1); they will not be saved over")
                           .arg(*m_unreadable));
        return;
    }
    // The stamp comes from the open descriptor, so it describes the very file that was read.
    m_fileStamp = stampOf(m_filePath, file.handle());
    file.close();
    m_fileContent = json;
    QStringList unreadable;
    auto values = decodeDocument(json, &unreadable);
    // Qt's parser accepts escapes that JSON does not have, so a document it parsed can still be
    // damaged.
    if (values && !hasOnlyJsonEscapes(json))
        values = std::unexpected(CodingError{QStringLiteral("an invalid escape")});
    if (values && unreadable.isEmpty()) {
        m_values = std::move(*values);
        return;
    }
    // The next save drops what could not be read: the file as it was stays beside it, and so
    // does every earlier such copy.
    m_damaged = true;
    const std::optional<QString> aside = keepDamagedCopy();
    m_damagedCopy = aside.value_or(QString());
    // Without a copy kept aside, saving is blocked so that the damaged original is not replaced.
    if (!aside) {
        m_unreadable = QStringLiteral("damaged, and no copy could be kept");
        Sherlog::error(QStringLiteral("Settings file is damaged and could not be copied aside; "
                                      "it will not be saved over"));
    }
    // The document parsed, but some values did not decode. The readable values are kept and the
    // unreadable keys are named.
    if (values) {
        m_values = std::move(*values);
        m_damage.keys = QSet<QString>(unreadable.cbegin(), unreadable.cend());
        Sherlog::error(QStringLiteral("Settings kept a copy at %1; unreadable values: %2")
                           .arg(aside.value_or(QString()), unreadable.join(QStringLiteral(", "))));
    } else {
        // The document did not parse as a whole, so it is salvaged line by line.
        m_values = salvage(json, &m_damagedTexts, &m_damage);
        // A key read whole elsewhere in the file lost nothing.
        m_damage.keys.removeIf([this](const QString& key) { return m_values.contains(key); });
        Sherlog::error(QStringLiteral("Settings file was damaged (%1); kept a copy at %2 and "
                                      "read %3 values from it")
                           .arg(values.error().text, aside.value_or(QString()))
                           .arg(m_values.size()));
    }
}

// Tries name.corrupt, then name.corrupt.2 up to name.corrupt.9999, and returns nullopt when a copy
// fails or every name is taken. Existing names are skipped, and isSymLink also catches a dangling
// link, which exists() reports as absent.
std::optional<QString> UserDefaults::keepDamagedCopy() const
{
    const QString base = m_filePath + QStringLiteral(".corrupt");
    for (int number = 1; number < 10000; ++number) {
        const QString aside = number == 1 ? base : base + u'.' + QString::number(number);
        if (QFileInfo::exists(aside) || QFileInfo(aside).isSymLink())
            continue;
        if (!QFile::copy(m_filePath, aside))
            return std::nullopt;
        QFile::setPermissions(aside, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return aside;
    }
    return std::nullopt;
}

namespace {

// How many bytes at the start of text are whole, valid UTF-8.
qsizetype validUtf8Length(QByteArrayView text)
{
    qsizetype at = 0;
    while (at < text.size()) {
        const uchar lead = uchar(text[at]);
        // C0, C1, bytes from F5 up and bare continuation bytes (80 to BF) start no character, so
        // they give a length of 0.
        const int length = lead < 0x80                   ? 1
                           : lead >= 0xC2 && lead < 0xE0 ? 2
                           : lead >= 0xE0 && lead < 0xF0 ? 3
                           : lead >= 0xF0 && lead < 0xF5 ? 4
                                                         : 0;
        if (length == 0 || at + length > text.size())
            return at;
        for (int i = 1; i < length; ++i) {
            if ((uchar(text[at + i]) & 0xC0) != 0x80)
                return at;
        }
        // Decoding also catches overlong forms and encoded surrogates, which pass the byte checks
        // but decode to the replacement character. For example, "ab\xC3\xA9\xC3" gives 4: a, b and
        // é are whole, and the last byte is cut.
        const QString decoded = QString::fromUtf8(text.sliced(at, length));
        if (decoded.contains(QChar::ReplacementCharacter))
            return at;
        at += length;
    }
    return at;
}

// The characters of a JSON string's text up to its end or the first damage: a cut, a bad
// escape, a raw control character, a byte that is no UTF-8.
QString readableStringPrefix(QByteArrayView text)
{
    QString out;
    QByteArray run;
    bool damaged = false;
    auto takeRun = [&] {
        const qsizetype valid = validUtf8Length(run);
        out += QString::fromUtf8(run.first(valid));
        damaged = damaged || valid < run.size();
        run.clear();
        return !damaged;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || uchar(c) < 0x20)
            break;
        if (c != '\\') {
            run += c;
            continue;
        }
        if (++i >= text.size())
            break;
        const char escaped = text[i];
        static constexpr std::string_view simple = "\"\\/bfnrt";
        static constexpr std::string_view meaning = "\"\\/\b\f\n\r\t";
        if (const auto at = simple.find(escaped); at != std::string_view::npos) {
            run += meaning[at];
            continue;
        }
        if (escaped != 'u' || i + 4 >= text.size())
            break;
        bool ok = false;
        const ushort unit = text.sliced(i + 1, 4).toByteArray().toUShort(&ok, 16);
        if (!ok || !takeRun())
            break;
        out += QChar(unit);
        i += 4;
    }
    takeRun();
    // A surrogate cut from its pair is no character.
    if (!out.isEmpty() && out.back().isHighSurrogate())
        out.chop(1);
    return out;
}

// The key a damaged value line begins with, when it is whole.
std::optional<QString> lineKey(QByteArrayView line)
{
    // The line starts with the key's opening quote, as salvage has checked. The scan stops at the
    // first quote that is not escaped, and a colon must follow it directly.
    qsizetype end = 1;
    for (; end < line.size() && line[end] != '"'; ++end) {
        if (line[end] == '\\')
            ++end;
    }
    if (end + 1 >= line.size() || line[end + 1] != ':')
        return std::nullopt;
    const QByteArrayView quoted = line.first(end + 1);
    if (!hasOnlyJsonEscapes(quoted))
        return std::nullopt;
    QJsonParseError error{};
    // Parsed inside an array so that JSON decodes the escapes. For example, "a\"b" gives the key
    // a"b.
    const QJsonDocument key = QJsonDocument::fromJson('[' + quoted.toByteArray() + ']', &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return key.array().at(0).toString();
}

} // namespace

// The readable start of a text value whose line was damaged, as salvage kept it for the key's
// owner.
std::optional<QString> UserDefaults::damagedText(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    if (const auto found = m_damagedTexts.constFind(key); found != m_damagedTexts.cend())
        return *found;
    return std::nullopt;
}

bool UserDefaults::lostToDamage(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return lostToDamageLocked(key);
}

// A key counts as lost when its owner could not read its stored value, or, after damage, when it
// is absent and either named by the damage or lying inside a stretch. Stretch bounds are
// exclusive, and a missing bound is open. For example, the stretch (a, c) covers b but not a or c.
bool UserDefaults::lostToDamageLocked(const QString& key) const
{
    if (m_notRead.contains(key))
        return true;
    if (!m_damaged || m_values.contains(key))
        return false;
    if (m_damage.keys.contains(key))
        return true;
    return std::any_of(m_damage.stretches.cbegin(), m_damage.stretches.cend(),
                       [&key](const auto& stretch) {
                           return (!stretch.first || *stretch.first < key) &&
                                  (!stretch.second || key < *stretch.second);
                       });
}

QStringList UserDefaults::lostKeys() const
{
    std::lock_guard lock(m_mutex);
    // The keys named by the damage, together with those found lost when asked for, sorted and
    // without duplicates.
    QSet<QString> keys = m_damage.keys;
    for (const QString& key : m_lostAsked)
        keys.insert(key);
    QStringList lost(keys.cbegin(), keys.cend());
    lost.sort();
    return lost;
}

// An owner calls this when the stored value does not convert to its type. The value stays in
// m_values, so it is written back unchanged, and only the first report for a key logs. setObject
// or removeObject for the key ends this state.
void UserDefaults::valueNotRead(const QString& key) const
{
    bool newlyNamed = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_values.contains(key) || m_notRead.contains(key))
            return;
        m_notRead.insert(key);
        newlyNamed = !m_lostAsked.contains(key) && !m_damage.keys.contains(key);
        if (newlyNamed)
            m_lostAsked.append(key);
    }
    Sherlog::error(QStringLiteral("The setting \"%1\" holds a value it cannot read; it reads as "
                                  "its default and the value is kept")
                       .arg(key));
    if (newlyNamed)
        Q_EMIT const_cast<UserDefaults*>(this)->lostKeysChanged();
}

// Checks only that the folder can be made and written to. With no path there is nothing to check.
// Each failure is also passed to StorageNotice.
std::expected<void, QString> UserDefaults::checkWritable() const
{
    auto told = [](const QString& why) {
        StorageNotice::shared().saveFailed(whatIsSaved(), why, whatHappensNow());
        return std::unexpected(why);
    };
    if (m_filePath.isEmpty())
        return {};
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder))
        return told(QStringLiteral("the folder %1 cannot be made").arg(folder));
    // access() tests write permission with the process's real user and group.
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0) {
        return told(QStringLiteral("the folder %1 cannot be written (%2)")
                        .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    }
    return {};
}

QVariantMap UserDefaults::salvage(const QByteArray& json, QHash<QString, QString>* cutTexts,
                                  Damage* damage)
{
    // The store writes each value on a line of its own ("key":{...},), so a cut, a bad byte
    // or a value nested too deep costs only its own line.
    QVariantMap values;
    // Since the last line that read (or the start), a line of a key that is unknown, or more
    // than one key, was lost: the keys are written in order, so it lies before the next one.
    std::optional<QString> lastRead;
    bool lostSince = false;
    // Closes a pending stretch at next and makes next the last key read. For example, a read key
    // a, a line of garbage and then a read key c give the stretch (a, c).
    auto lostUpTo = [&](const std::optional<QString>& next) {
        if (lostSince)
            damage->stretches.append({lastRead, next});
        lostSince = false;
        lastRead = next;
    };
    const QList<QByteArray> lines = json.split('\n');
    bool ended = false;
    // The line before was a whole value with no other after it (no comma) and its line ended:
    // only the document's closing braces can have followed it.
    bool lastValueEnded = false;
    for (qsizetype number = 0; number < lines.size(); ++number) {
        QByteArray line = lines[number].trimmed();
        // encodeDocument puts the comma that separates values at the end of a value's line, so it
        // is dropped before the line is parsed.
        const bool moreFollowed = line.endsWith(',');
        if (moreFollowed)
            line.chop(1);
        const bool lastEnded = std::exchange(lastValueEnded, false);
        if (number == 0 && line.startsWith('{')) {
            // The document's head; anything more on its line is values that cannot be split.
            lostSince =
                line != "{\"version\":" + QByteArray::number(kDocumentVersion) + ",\"values\":{";
            continue;
        }
        if (line.isEmpty()) {
            lastValueEnded = lastEnded;
            continue;
        }
        // The closing line as encodeDocument writes it. A lone } counts as the end only directly
        // after a final value.
        if (line == "}}" || (line == "}" && lastEnded)) {
            ended = true;
            continue;
        }
        if (!line.startsWith('"')) {
            lostSince = true;
            continue;
        }
        QJsonParseError error{};
        // Wrapped in braces, a whole value line parses as an object with one member.
        const QJsonDocument member = QJsonDocument::fromJson('{' + line + '}', &error);
        if (error.error != QJsonParseError::NoError || member.object().size() != 1 ||
            !hasOnlyJsonEscapes(line)) {
            // When the key is readable, the loss is named by that key, and the key also closes any
            // pending stretch.
            if (const auto key = lineKey(line)) {
                damage->keys.insert(*key);
                lostUpTo(*key);
            } else {
                lostSince = true;
            }
            // A long text (the widget list) can hold most of the file: what comes before the
            // damage is kept for its owner to read what it can.
            static constexpr QByteArrayView textValue = R"(":{"type":"string","value":")";
            const qsizetype keyEnd = line.indexOf(textValue);
            if (cutTexts && keyEnd > 0) {
                const QString key =
                    readableStringPrefix(QByteArrayView(line).sliced(1, keyEnd - 1));
                // The key is used only if encoding it again gives exactly the raw bytes. For
                // example, "notes":{"type":"string","value":"Hello wor yields the key notes with
                // the text Hello wor.
                if (jsonString(key) == line.left(keyEnd + 1))
                    cutTexts->insert(key, readableStringPrefix(QByteArrayView(line).sliced(
                                              keyEnd + textValue.size())));
            }
            continue;
        }
        const QJsonObject object = member.object();
        if (auto value = decodeValue(object.begin().value(), object.begin().key()))
            values.insert(object.begin().key(), *value);
        else
            damage->keys.insert(object.begin().key());
        lostUpTo(object.begin().key());
        // The last value counts as ended only when no comma followed it and a newline came after
        // it.
        lastValueEnded = !moreFollowed && number + 1 < lines.size();
    }
    // Cut: what followed the last line is gone, unless that was only the closing braces.
    lostSince = lostSince || (!ended && !lastValueEnded);
    lostUpTo(std::nullopt);
    return values;
}

void UserDefaults::removeStaleTemporaryFiles()
{
    const QFileInfo store(m_filePath);
    // The store's own folder is always searched, and so is the link target's folder when the store
    // is a link to another file.
    removeStaleTemporaryFiles(store);
    // QSaveFile writes a link's target, so its temporary copy lies beside the target.
    if (store.isSymLink()) {
        const QFileInfo target(store.canonicalFilePath());
        if (target.exists() && target.absoluteFilePath() != store.absoluteFilePath())
            removeStaleTemporaryFiles(target);
    }
}

void UserDefaults::removeStaleTemporaryFiles(const QFileInfo& store)
{
    // A save killed between writing its temporary copy and renaming it leaves that copy
    // behind: QSaveFile names it after the file plus a dot and six random letters.
    const QString prefix = store.fileName() + u'.';
    // Compared by hand: a name filter or pattern would load the regular expression engine
    // at every start for this alone.
    const auto isTemporary = [&prefix](const QString& name) {
        // Requires exactly six letters after the prefix. For example, settings.json.AbCdEf
        // matches, while settings.json.corrupt (seven letters) and settings.json.corrupt.2 never
        // do.
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
            return false;
        return std::all_of(name.cbegin() + prefix.size(), name.cend(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        });
    };
    // Links are left out, so a link whose name looks like a temporary copy is never removed.
    const QFileInfoList candidates = store.absoluteDir().entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& candidate : candidates) {
        if (!isTemporary(candidate.fileName()))
            continue;
        if (QFile::remove(candidate.absoluteFilePath())) {
            Sherlog::info(QStringLiteral("Removed a stale temporary settings file"));
        } else {
            Sherlog::warning(QStringLiteral("Could not remove the stale temporary settings file %1")
                                 .arg(candidate.fileName()));
        }
    }
}

QByteArray UserDefaults::encodeDocument(const QVariantMap& values)
{
    // Each member starts on a new line, the layout that salvage depends on. For example,
    // {"a":true} is written as {"version":1,"values":{, then "a":{"type":"bool","value":true},
    // then }}. An empty map gives the head line followed by }}.
    QByteArray out = "{\"version\":" + QByteArray::number(kDocumentVersion) + ",\"values\":{";
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it != values.begin())
            out += ',';
        out += "\n" + jsonString(it.key()) + ':';
        writeValue(it.value(), out);
    }
    out += "\n}}\n";
    return out;
}

// Parses the whole document. When unreadable is given, bad values are listed there and skipped;
// without it, the first bad value fails the whole decode.
std::expected<QVariantMap, CodingError> UserDefaults::decodeDocument(const QByteArray& json,
                                                                     QStringList* unreadable)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(CodingError{error.errorString()});
    const QJsonObject root = document.object();
    // A missing version reads as 0 and is rejected, and a document that is not an object yields an
    // empty root.
    if (!document.isObject() || root.value(QStringLiteral("version")).toInt() != kDocumentVersion ||
        !root.value(QStringLiteral("values")).isObject()) {
        return std::unexpected(CodingError{QStringLiteral("not a settings document")});
    }
    QVariantMap values;
    const QJsonObject encoded = root.value(QStringLiteral("values")).toObject();
    for (auto it = encoded.begin(); it != encoded.end(); ++it) {
        auto value = decodeValue(it.value(), it.key());
        if (value)
            values.insert(it.key(), *value);
        else if (unreadable)
            unreadable->append(it.key());
        else
            return std::unexpected(value.error());
    }
    return values;
}

} // namespace Brannox
