#pragma once

#include "Brannox/Foundation/BaseWidget.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Tirvelle {

/// Shows a gallery preview's own widget view (`makeWidgetView()`), made once with the
/// host's engine and stretched over the host. The view follows its widget by itself; the wheel
/// over it scrolls the list the host lies in (the gallery), never a list inside the view.
class WidgetPreviewHost : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Brannox::BaseWidget* widget READ widget WRITE setWidget NOTIFY widgetChanged)
    Q_PROPERTY(bool hasView READ hasView NOTIFY widgetChanged)

public:
    explicit WidgetPreviewHost(QQuickItem* parent = nullptr);
    ~WidgetPreviewHost() override;

    Brannox::BaseWidget* widget() const { return m_widget; }
    void setWidget(Brannox::BaseWidget* widget);
    bool hasView() const { return m_view != nullptr; }

Q_SIGNALS:
    void widgetChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeView();
    QQuickItem* scrollingAncestor() const;

    QPointer<Brannox::BaseWidget> m_widget;
    std::unique_ptr<QQuickItem> m_view;
    QPointer<QQuickWindow> m_filteredWindow;
};

} // namespace Tirvelle
