#pragma once

#include <QByteArray>

#include <ctime>

namespace Tirvelle::Test {

/// The process's local zone (TZ) set for a scope, and the one before it back at its end.
class ZoneScope
{
public:
    explicit ZoneScope(const QByteArray& zone)
        : m_previous(qgetenv("TZ"))
        , m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope()
    {
        if (m_wasSet)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    QByteArray m_previous;
    bool m_wasSet;
};

} // namespace Tirvelle::Test
