/*
 * Keeps a process-wide table of logged lines and hands each line to one replaceable sink. Errors,
 * warnings and infos are counted per message, origin and level in a list ordered by last
 * recording, with a hash index to its nodes. All table and sink access goes through one mutex, and
 * both are made on first use and never freed.
 */
#include "Brannox/Foundation/Sherlog.h"

#include "Brannox/Foundation/StandardErrorLogSink.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <list>
#include <mutex>
#include <unordered_map>

namespace Brannox {

namespace {

struct Key
{
    QString message;
    QString file;
    QString function;
    qint64 line = 0;
    LogLevel level = LogLevel::Info;

    bool operator==(const Key&) const = default;
};

struct KeyHash
{
    size_t operator()(const Key& key) const noexcept
    {
        return qHashMulti(0, key.message, key.file, key.function, key.line, int(key.level));
    }
};

// The table keeps its entries in recording order, so the report needs no sort and the least
// recently recorded entry is the first to go when the table is full.
struct Table
{
    std::mutex mutex;
    std::list<Sherlog::Entry> order;
    // Points into order; std::list iterators stay valid across splice and erasure of other nodes,
    // so index entries stay correct while nodes move.
    std::unordered_map<Key, std::list<Sherlog::Entry>::iterator, KeyHash> index;
    std::shared_ptr<LogSink> sink;
};

Table& table()
{
    // Never destroyed: code that runs at exit (the settings store's last write) may still log.
    static Table* instance = new Table;
    return *instance;
}

std::shared_ptr<LogSink> currentSink()
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // First use installs the standard-error sink; creating it under the lock keeps two threads
    // from making two.
    if (!t.sink)
        t.sink = std::make_shared<StandardErrorLogSink>();
    return t.sink;
}

void record(LogLevel level, const QString& text, const LogOrigin& origin)
{
    Table& t = table();
    Key key{text, origin.file, origin.function, origin.line, level};
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::lock_guard lock(t.mutex);
    if (auto found = t.index.find(key); found != t.index.end()) {
        auto entry = found->second;
        entry->date = now;
        ++entry->count;
        // A repeat moves its node to the end, so order stays by last recording and the repeat
        // becomes the last to be evicted.
        t.order.splice(t.order.end(), t.order, entry);
        return;
    }
    t.order.push_back(Sherlog::Entry{level, text, origin, now, 1});
    t.index.emplace(std::move(key), std::prev(t.order.end()));
    // With kCapacity 1000, the 1001st distinct entry drops the front one; its key is rebuilt from
    // the entry's fields to erase it from the index.
    while (qsizetype(t.order.size()) > Sherlog::kCapacity) {
        const Sherlog::Entry& oldest = t.order.front();
        t.index.erase(Key{oldest.message, oldest.origin.file, oldest.origin.function,
                          oldest.origin.line, oldest.level});
        t.order.pop_front();
    }
}

QString shortFunction(const char* pretty)
{
    const QString text = QString::fromUtf8(pretty);
    const qsizetype open = text.indexOf(u'(');
    const qsizetype nameEnd = open < 0 ? text.size() : open;
    // The return type ends at the last blank before the name outside template brackets.
    qsizetype start = 0;
    int depth = 0;
    for (qsizetype i = 0; i < nameEnd; ++i) {
        const QChar c = text.at(i);
        if (c == u'<')
            ++depth;
        else if (c == u'>')
            --depth;
        else if (c == u' ' && depth == 0)
            start = i + 1;
    }
    QString result = text.mid(start);
    for (const QString& prefix : {QStringLiteral("Brannox::"), QStringLiteral("Tirvelle::")}) {
        if (result.startsWith(prefix))
            result.remove(0, prefix.size());
    }
    return result;
}

} // namespace

void Sherlog::log(LogLevel level, const QString& text, const LogOrigin& origin)
{
    if (level != LogLevel::Debug)
        record(level, text, origin);
    // The sink is copied out under the lock and used without it, so a concurrent setSink cannot
    // free it mid-write.
    const std::shared_ptr<LogSink> sink = currentSink();
    if (sink->isEnabled(level))
        sink->write(level, text, origin);
}

bool Sherlog::isEnabled(LogLevel level)
{
    return currentSink()->isEnabled(level);
}

QString Sherlog::generateReport()
{
    QList<Entry> newest;
    {
        Table& t = table();
        std::lock_guard lock(t.mutex);
        auto it = t.order.end();
        // Steps back at most kReportLength nodes from the end, then copies forward, giving the
        // newest entries oldest first; formatting happens after the lock is released.
        for (qsizetype n = 0; n < kReportLength && it != t.order.begin(); ++n)
            --it;
        for (; it != t.order.end(); ++it)
            newest.append(*it);
    }
    QStringList lines;
    lines.reserve(newest.size());
    for (const Entry& entry : newest) {
        lines.append(toRaw(entry.level) + u' ' + entry.origin.file + u' ' + entry.origin.function +
                     u' ' + QString::number(entry.origin.line) + QStringLiteral(": ") +
                     entry.message + QStringLiteral(" [") + QString::number(entry.count) + u']');
    }
    return lines.join(u'\n');
}

QList<Sherlog::Entry> Sherlog::entries()
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return QList<Entry>(t.order.begin(), t.order.end());
}

std::shared_ptr<LogSink> Sherlog::setSink(std::shared_ptr<LogSink> sink)
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    std::swap(t.sink, sink);
    // After the swap this holds the previous sink, null if nothing had logged yet.
    return sink;
}

void Sherlog::clear()
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.index.clear();
    t.order.clear();
}

LogOrigin Sherlog::originOf(const std::source_location& where)
{
    const QString path = QString::fromUtf8(where.file_name());
    const QFileInfo info(path);
    QString module = info.dir().dirName();
    const QStringList parts = path.split(u'/');
    // Searches from the folder nearest the file upward, so the innermost Brannox or Tirvelle
    // folder wins; without one the module stays the file's parent folder. Example:
    // "/src/Brannox/Foundation/Sherlog.cpp" gives "Brannox/Sherlog".
    for (qsizetype i = parts.size() - 2; i >= 0; --i) {
        if (parts.at(i) == u"Brannox" || parts.at(i) == u"Tirvelle") {
            module = parts.at(i);
            break;
        }
    }
    return {module + u'/' + info.completeBaseName(), shortFunction(where.function_name()),
            qint64(where.line())};
}

} // namespace Brannox
