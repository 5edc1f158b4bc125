#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Tirvelle {

/// The side panel's visibility as its content sees it. Both flags start true.
class MenuVisibility : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the side panel's controller")
    /// From the end of a closing slide until the next opening begins: the content collapses.
    Q_PROPERTY(bool isHidden READ isHidden NOTIFY isHiddenChanged)
    /// From the start of a closing slide until the next opening begins: popovers go away.
    Q_PROPERTY(bool willBeHidden READ willBeHidden NOTIFY willBeHiddenChanged)

public:
    using QObject::QObject;

    bool isHidden() const { return m_isHidden; }
    void setHidden(bool hidden);
    bool willBeHidden() const { return m_willBeHidden; }
    void setWillBeHidden(bool willBeHidden);

Q_SIGNALS:
    void isHiddenChanged();
    void willBeHiddenChanged();

private:
    bool m_isHidden = true;
    bool m_willBeHidden = true;
};

} // namespace Tirvelle
