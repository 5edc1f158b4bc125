#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QColorDialog;

namespace Tirvelle {

/// The process's one colour panel, opacity included, lent to whichever swatch opened it last.
/// A swatch gets `colorPicked` for every colour the user sets in the panel while it holds it;
/// the panel closes when that swatch goes away (its popover closed) or calls `close()`.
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

    /// The shared panel, made on first use; none before.
    static QColorDialog* dialog();

Q_SIGNALS:
    void colorPicked(const QColor& color);
    void isOpenChanged();

private:
    bool holdsPanel() const;

    QMetaObject::Connection m_picked;
    QMetaObject::Connection m_finished;
};

} // namespace Tirvelle
