#pragma once

#include "Brannox/Controls/WindowFocusStatus.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace Brannox {

/// Hands a `WindowFocusStatus` down the item tree: an item that sets
/// `WindowFocusEnvironment.status` provides it to every item inside it, and any item reads the
/// nearest provided one (itself included) from the same attached property.
class WindowFocusEnvironment : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("WindowFocusEnvironment is only available as an attached property")
    QML_ATTACHED(WindowFocusEnvironment)
    Q_PROPERTY(Brannox::WindowFocusStatus* status READ status WRITE setStatus NOTIFY statusChanged)

public:
    explicit WindowFocusEnvironment(QObject* parent = nullptr);

    static WindowFocusEnvironment* qmlAttachedProperties(QObject* object);

    /// The status this item provides, else the nearest ancestor's; none outside any provider.
    WindowFocusStatus* status() const;
    void setStatus(WindowFocusStatus* status);

Q_SIGNALS:
    void statusChanged();

private:
    QPointer<WindowFocusStatus> m_provided;
    QPointer<QQuickItem> m_item;
    QList<QMetaObject::Connection> m_ancestorConnections;

    void watchAncestors();
};

} // namespace Brannox
