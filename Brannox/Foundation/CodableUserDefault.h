#pragma once

#include "Brannox/Foundation/JsonCoding.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/UserDefaults.h"

#include <QString>

#include <optional>
#include <utility>

namespace Brannox {

/// One setting kept as JSON data (JsonCoding) in a settings store, the standard one unless
/// given. A stored value that is no such data, or data that does not decode (of another type,
/// outside the type's set), reads as the default, stays in the store untouched and is told to
/// the store as not read (`UserDefaults::valueNotRead`); a value that cannot be encoded is not
/// written (the old data stays). With Value =
/// std::optional<T>, writing none removes the key. The store must outlive the setting.
template<typename Value>
class CodableUserDefault
{
public:
    CodableUserDefault(QString key, Value defaultValue,
                       UserDefaults& container = UserDefaults::standard())
        : m_key(std::move(key))
        , m_defaultValue(std::move(defaultValue))
        , m_container(&container)
    {}

    Value value() const
    {
        auto stored = m_container->codable<Value>(m_key);
        if (stored && *stored)
            return std::move(**stored);
        if (!stored || m_container->contains(m_key))
            m_container->valueNotRead(m_key);
        return m_defaultValue;
    }

    void setValue(const Value& value)
    {
        if constexpr (detail::kIsOptional<Value>) {
            if (!value) {
                m_container->removeObject(m_key);
                return;
            }
        }
        if (auto written = m_container->setCodable(value, m_key); !written) {
            Sherlog::error(
                QStringLiteral("Could not encode setting %1: %2").arg(m_key, written.error().text));
        }
    }

    /// An in-place change: one read, the change, one write (also when nothing changed).
    template<typename Change>
    void modify(Change&& change)
    {
        Value current = value();
        std::forward<Change>(change)(current);
        setValue(current);
    }

    const QString& key() const { return m_key; }
    const Value& defaultValue() const { return m_defaultValue; }
    UserDefaults& container() const { return *m_container; }

private:
    QString m_key;
    Value m_defaultValue;
    UserDefaults* m_container;
};

} // namespace Brannox
