#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// The two flags of a popover button: what the user asked for with the button
/// (`shouldShouldPopover`) and whether the popover is shown (`isPopoverPresented`). A popover
/// closed from outside (a press elsewhere, Escape) resets the wish 0.1 s later, so that a
/// click on the button that closed it from outside is absorbed and the next click opens it.
class PopoverButtonState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shouldShouldPopover READ shouldShouldPopover NOTIFY shouldShouldPopoverChanged)
    Q_PROPERTY(bool isPopoverPresented READ isPopoverPresented NOTIFY isPopoverPresentedChanged)

public:
    static constexpr int resetDelayMs = 100;

    using QObject::QObject;

    bool shouldShouldPopover() const { return m_shouldShouldPopover; }
    bool isPopoverPresented() const { return m_isPopoverPresented; }

    /// The button's action.
    Q_INVOKABLE void toggle();
    /// The popover went away by itself (outside press, Escape, its window closed).
    Q_INVOKABLE void popoverDidClose();

Q_SIGNALS:
    /// Told true when the popover opens and false when it closes, before anything else reacts.
    void phaseChanged(bool isPresented);
    void shouldShouldPopoverChanged();
    void isPopoverPresentedChanged();

private:
    void setShouldShouldPopover(bool value);
    void setPopoverPresented(bool value);

    bool m_shouldShouldPopover = false;
    bool m_isPopoverPresented = false;
};

} // namespace Brannox
