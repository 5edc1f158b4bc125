#pragma once

#include "Brannox/Foundation/DefaultsValue.h"
#include "Brannox/Foundation/UserDefaults.h"

#include <QString>

#include <optional>
#include <utility>

namespace Brannox {

/// One setting: a key with a default, read from and written to a settings store on every
/// access; it keeps no copy, so two of them with one key always agree. A key that holds
/// nothing, or a value that does not convert to Value (DefaultsValue), reads as the default.
/// With Value = std::optional<T> an absent key reads as none, and writing none removes it.
/// The store must outlive the setting (the standard store lives for the process).
template<typename Value>
class UserDefault
{
public:
    UserDefault(QString key, Value defaultValue, UserDefaults& container = UserDefaults::standard())
        : m_key(std::move(key))
        , m_defaultValue(std::move(defaultValue))
        , m_container(&container)
    {}

    Value value() const
    {
        const QVariant stored = m_container->object(m_key);
        if constexpr (detail::kIsOptional<Value>) {
            if (!stored.isValid())
                return std::nullopt;
            if (auto converted = DefaultsValue<typename Value::value_type>::fromStored(stored))
                return Value(std::move(*converted));
        } else {
            if (!stored.isValid())
                return m_defaultValue;
            if (auto converted = DefaultsValue<Value>::fromStored(stored))
                return std::move(*converted);
        }
        return m_defaultValue;
    }

    void setValue(const Value& value)
    {
        if constexpr (detail::kIsOptional<Value>) {
            if (!value) {
                m_container->removeObject(m_key);
                return;
            }
            m_container->setObject(m_key,
                                   DefaultsValue<typename Value::value_type>::toStored(*value));
        } else {
            m_container->setObject(m_key, DefaultsValue<Value>::toStored(value));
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
