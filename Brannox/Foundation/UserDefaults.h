#pragma once

#include "Brannox/Foundation/JsonCoding.h"
#include "Brannox/Foundation/NewestWriter.h"

#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>

namespace Brannox {

class ClockTimer;

/// The settings store: one typed document of key/value pairs per application. Values keep
/// their kind apart - Boolean, integer, double, string, data, date, array and dictionary
/// (QVariant types bool, qint64, double, QString, QByteArray, QDateTime, QVariantList,
/// QVariantMap) - so a flag never reads back as a number or text.
///
/// A store made with a file path keeps the document as JSON in that file. Changes made in one
/// event-loop turn are written once, after the turn, atomically (`SafeFile`): a crash leaves
/// the previous file whole. The file is written on a thread of the store's own, so the thread
/// that changes a value never waits for the disk; its outcome (written, saveFailed) comes back
/// on the store's thread. The store also writes when the application quits and when it is
/// destroyed (flush, which waits). A store made without a path lives in memory only (tests).
///
/// Reads and writes may come from any thread.
class UserDefaults : public QObject
{
    Q_OBJECT

public:
    /// An empty store in memory.
    explicit UserDefaults(QObject* parent = nullptr);
    /// A store kept in filePath, read from it at once. A damaged file (one that does not
    /// parse, or holds values that cannot be read) is copied aside whole, to filePath +
    /// ".corrupt", or ".corrupt.2" and on when that exists (earlier copies are never removed),
    /// logged, and what can still be read is kept: every value on a line that reads. When no
    /// copy can be made, the file is never written over. A file that exists but cannot be read
    /// at all (no permission, an I/O error) is logged and never written over: the store then
    /// lives in memory. Temporary files that an interrupted save left next to the file (or,
    /// for a link, next to its target) are removed.
    explicit UserDefaults(const QString& filePath, QObject* parent = nullptr);
    ~UserDefaults() override;

    /// The application's store, as installed with setStandard (the app's is a file store at
    /// standardFilePath()). Ends the process when none is installed.
    static UserDefaults& standard();
    /// Makes store the application's store (the composition root, tests) and returns the one
    /// it replaces. The caller keeps ownership and must keep it alive while it is installed; a
    /// store that is destroyed uninstalls itself.
    static UserDefaults* setStandard(UserDefaults* store);
    /// $XDG_CONFIG_HOME/tirvelle/<application id>.json.
    static QString standardFilePath();

    /// The value under key, or an invalid QVariant when the key holds nothing.
    QVariant object(const QString& key) const;
    /// Stores value under key; an invalid QVariant removes the key. Integers of any width
    /// become qint64, floats become double, a QStringList a list, a QVariantHash a map. Returns
    /// false (and stores nothing) for kinds the store cannot keep.
    bool setObject(const QString& key, const QVariant& value);
    void removeObject(const QString& key);
    bool contains(const QString& key) const;
    QStringList keys() const;

    /// The value stored under key as JSON data, decoded; none when the key holds no data.
    template<typename T>
    std::expected<std::optional<T>, CodingError> codable(const QString& key) const
    {
        const QVariant stored = object(key);
        if (stored.typeId() != QMetaType::QByteArray)
            return std::optional<T>();
        auto decoded = JsonCoding<T>::decodeData(stored.toByteArray());
        if (!decoded)
            return std::unexpected(decoded.error());
        return std::optional<T>(std::move(*decoded));
    }
    /// Stores value as compact JSON data under key; on an encoding error nothing is stored.
    template<typename T>
    std::expected<void, CodingError> setCodable(const T& value, const QString& key)
    {
        auto encoded = JsonCoding<T>::encodeData(value);
        if (!encoded)
            return std::unexpected(encoded.error());
        setObject(key, *encoded);
        return {};
    }

    /// The file behind the store; empty for a store in memory.
    QString filePath() const;
    /// Whether the file was damaged at load: what was lost with it is no first run.
    bool wasDamaged() const { return m_damaged; }
    /// Where the damaged file was copied aside at load; empty when it was not.
    QString damagedCopy() const { return m_damagedCopy; }
    /// What could still be read of a text value that the damage cut or spoiled (its value is
    /// not in the store): the characters before the damage. None for any other key.
    std::optional<QString> damagedText(const QString& key) const;
    /// Whether the damage at load may have cost key its value: the store holds none, and the
    /// key was on a damaged line or sorts where the damage took lines whose keys are unknown
    /// (a cut takes every key after the last line that reads; keys are written in order). Also
    /// while key holds a value its setting could not read (`valueNotRead`).
    bool lostToDamage(const QString& key) const;
    /// The keys whose values the damage cost, as far as it is known: those named on a damaged
    /// line, those asked for since load that `lostToDamage` held for, and those whose values
    /// did not read; sorted. A key once named stays named, also once it is stored again.
    QStringList lostKeys() const;
    /// Told by a setting that the value stored under key is not of its type or outside its
    /// set: it reads as its default, and key counts as lost (`lostToDamage`, `lostKeys`) until
    /// it is stored again. The value itself stays, for a build that can read it.
    void valueNotRead(const QString& key) const;
    /// Whether the file's folder can be made and written; when not, the user is told why
    /// (`StorageNotice`), and the error says it.
    std::expected<void, QString> checkWritable() const;
    /// Writes pending changes now, and waits until every write asked for is done (the quit,
    /// the end of the store). Returns false when the file could not be written (the previous
    /// file stays whole, the error is logged and sent as saveFailed, and the write is tried
    /// again `retryDelay` later on the shared `Clock`, and at every change, until it works) or
    /// was not readable at load.
    bool flush();
    static constexpr std::chrono::seconds retryDelay{10};

    /// Whether value is of a kind the store keeps, after the conversions of setObject.
    static std::optional<QVariant> normalized(const QVariant& value);

    /// The document's JSON form, and back; exposed for tools and tests.
    static QByteArray encodeDocument(const QVariantMap& values);
    /// Unreadable values fail the whole document unless unreadable collects their keys.
    static std::expected<QVariantMap, CodingError>
    decodeDocument(const QByteArray& json, QStringList* unreadable = nullptr);

Q_SIGNALS:
    /// The file was written.
    void written();
    /// A save failed, for the reason given; the old file is whole.
    void saveFailed(const QString& why);
    /// `lostKeys()` gained a key: something asked for a setting the damage cost.
    void lostKeysChanged();

private:
    void load();
    std::optional<QString> keepDamagedCopy() const;
    /// Where a damaged document lost values: the keys read on its damaged lines, and the
    /// stretches of key order, each between two keys (none: the document's start or end),
    /// that damaged lines of unknown keys or a cut took.
    struct Damage
    {
        QSet<QString> keys;
        QList<std::pair<std::optional<QString>, std::optional<QString>>> stretches;
    };
    /// The values of a damaged document's lines that still read; cut texts go to cutTexts.
    static QVariantMap salvage(const QByteArray& json, QHash<QString, QString>* cutTexts,
                               Damage* damage);
    bool lostToDamageLocked(const QString& key) const;
    void removeStaleTemporaryFiles();
    void removeStaleTemporaryFiles(const QFileInfo& store);
    void scheduleFlush();
    void retryLater();

    /// A file as it was left: when it still is, it holds what this store last read or wrote.
    struct FileStamp
    {
        qint64 device = 0, inode = 0, size = 0, modified = 0, changed = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static std::optional<FileStamp> stampOf(const QString& path, int descriptor = -1);
    struct Outcome
    {
        quint64 job = 0;
        enum class Kind
        {
            written,
            unchanged,
            failed
        } kind = Kind::unchanged;
        QString why;
    };
    /// Hands the document to the writing thread when there are changes; returns at once.
    void writeSoon();
    /// The job number of the document handed over; none when nothing was. A file that was
    /// unreadable at load is never written over: refused is set and it is told at once.
    std::optional<quint64> handOver(bool* refused);
    Outcome lastOutcome() const;
    /// On the writing thread.
    Outcome write(quint64 job, const QByteArray& json);
    /// On the store's thread; an outcome older than one already told is dropped.
    bool tell(const Outcome& outcome);

    mutable std::mutex m_mutex;
    QVariantMap m_values;
    QString m_filePath;
    bool m_dirty = false;
    bool m_flushScheduled = false;
    /// Why the file could not be read; while set, nothing is written over it.
    std::optional<QString> m_unreadable;
    bool m_damaged = false;
    QString m_damagedCopy;
    QHash<QString, QString> m_damagedTexts;
    Damage m_damage;
    /// Keys named as lost: asked for while the damage had cost them, or not read.
    mutable QStringList m_lostAsked;
    /// Keys whose values their settings could not read, while they still hold them.
    mutable QSet<QString> m_notRead;
    std::unique_ptr<ClockTimer> m_retry;

    /// The writing thread: only the newest document waiting is written.
    NewestWriter<QByteArray, Outcome> m_writer{
        this, [this](quint64 job, QByteArray json) { return write(job, json); },
        [this](quint64, const Outcome& outcome) { (void)tell(outcome); }};
    /// On the store's thread: the newest outcome told.
    quint64 m_told = 0;
    /// Only the writing thread touches these once it runs: what the file holds, as read or
    /// last written, and how it was left then.
    QByteArray m_fileContent;
    std::optional<FileStamp> m_fileStamp;
};

} // namespace Brannox
