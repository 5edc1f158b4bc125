#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace Brannox {
class BaseWidget;
}

namespace Tirvelle {

/// The gallery's catalogue: one preview instance per cell, made once and kept for the process,
/// so the size picked in a cell stays picked. Any change of a preview is announced as the
/// container's `changed()`.
class WidgetsContainer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the side panel")
    Q_PROPERTY(QList<QObject*> widgets READ widgetObjects CONSTANT)

public:
    /// One preview per gallery cell of the registry's rows, in the cells' places (the countdown
    /// gives two); a cell that only shows outside a sandbox is left out of a sandboxed build.
    static std::vector<std::unique_ptr<Brannox::BaseWidget>> galleryWidgets(bool sandboxed);

    explicit WidgetsContainer(std::vector<std::unique_ptr<Brannox::BaseWidget>> widgets,
                              QObject* parent = nullptr);
    ~WidgetsContainer() override;

    QList<Brannox::BaseWidget*> widgets() const;
    QList<QObject*> widgetObjects() const;

    /// Forwards every preview's change; called once by the initialiser, again to start over.
    void observeWidgets();

Q_SIGNALS:
    void changed();

private:
    std::vector<std::unique_ptr<Brannox::BaseWidget>> m_widgets;
    QList<QMetaObject::Connection> m_subscriptions;
};

} // namespace Tirvelle
