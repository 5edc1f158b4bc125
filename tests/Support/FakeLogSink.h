/*
 * Keeps log lines in memory behind one mutex, so a test can read them while other threads write.
 * isEnabled reports false for disabled levels, but write keeps whatever it is handed.
 */
#pragma once

#include "Brannox/Foundation/LogSink.h"

#include <QList>

#include <mutex>

namespace Tirvelle::Test {

/// Keeps every line `Sherlog` writes, for tests to read; levels can be switched off.
class FakeLogSink : public Brannox::LogSink
{
public:
    struct Line
    {
        Brannox::LogLevel level;
        QString text;
        Brannox::LogOrigin origin;
    };

    bool isEnabled(Brannox::LogLevel level) const override
    {
        std::lock_guard lock(m_mutex);
        return !m_disabled.contains(level);
    }
    void write(Brannox::LogLevel level, const QString& text,
               const Brannox::LogOrigin& origin) override
    {
        std::lock_guard lock(m_mutex);
        m_lines.append({level, text, origin});
    }

    void disable(Brannox::LogLevel level)
    {
        std::lock_guard lock(m_mutex);
        m_disabled.append(level);
    }
    QList<Line> lines() const
    {
        std::lock_guard lock(m_mutex);
        // Returns a copy made under the lock, so the caller reads it without holding the mutex.
        return m_lines;
    }
    QStringList texts() const
    {
        QStringList result;
        // Goes through lines(), so the lock is held only while copying, not while building the
        // texts.
        for (const Line& line : lines())
            result.append(line.text);
        return result;
    }

private:
    mutable std::mutex m_mutex;
    QList<Line> m_lines;
    QList<Brannox::LogLevel> m_disabled;
};

} // namespace Tirvelle::Test
