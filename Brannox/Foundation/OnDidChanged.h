#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace Brannox {

/// Calls receive with each new value of a property, for observers that react only to changes:
/// the value at subscription is not delivered, consecutive equal values are delivered once,
/// and each delivery happens on a later turn of context's event loop (context lives on the
/// main thread in practice), whichever thread emitted. `getter` reads the value from sender
/// (a member function or a callable taking the sender). The subscription ends with sender or
/// context, or when the returned connection is disconnected.
template<typename Sender, typename Signal, typename Getter, typename Receive>
QMetaObject::Connection onDidChanged(Sender* sender, Signal signal, Getter getter, QObject* context,
                                     Receive receive)
{
    using Value = std::decay_t<std::invoke_result_t<Getter&, Sender*>>;
    struct Last
    {
        std::mutex mutex;
        Value value;
    };
    auto last = std::make_shared<Last>();
    last->value = std::invoke(getter, sender);
    return QObject::connect(
        sender, signal, context,
        [sender, getter, context, last, receive]() mutable {
            Value value = std::invoke(getter, sender);
            {
                std::lock_guard lock(last->mutex);
                if (value == last->value)
                    return;
                last->value = value;
            }
            QMetaObject::invokeMethod(
                context, [receive, value = std::move(value)]() mutable { receive(value); },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

} // namespace Brannox
