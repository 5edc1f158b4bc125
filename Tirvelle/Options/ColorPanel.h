#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace Brannox {
class PopoverWindow;
}

namespace Tirvelle {

/// The application's one colour panel, opacity included, lent to whichever swatch opened it
/// last. A swatch gets `colorPicked` for every colour the user sets in the panel while it holds
/// it; the panel closes when that swatch goes away (its popover closed) or calls `close()`.
/// The panel itself is `ColorPanelHost::shared()`. A popover the swatch is in stays open while
/// the panel it opened is up, though the panel is another program's window.
class ColorPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)

public:
    explicit ColorPanel(QObject* parent = nullptr);
    ~ColorPanel() override;

    bool isOpen() const;
    /// Shows the panel at `initial` for this swatch.
    Q_INVOKABLE void open(const QColor& initial);
    /// Closes the panel when this swatch holds it.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void colorPicked(const QColor& color);
    void isOpenChanged();

private:
    void holdPopover();
    void releasePopover();

    QMetaObject::Connection m_picked;
    QPointer<Brannox::PopoverWindow> m_popover;
    QMetaObject::Connection m_closed;
};

} // namespace Tirvelle
