#pragma once

#include <QObject>
#include <QString>

#include <expected>

namespace Tirvelle {

/// Whether the application starts when the user logs in. The settings page and the last intro
/// page bind their toggle to `enabled`; the preferences reset turns it off.
class LaunchAtLogin : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE toggle NOTIFY enabledChanged)

public:
    using QObject::QObject;
    ~LaunchAtLogin() override;

    virtual bool isEnabled() const = 0;
    /// The error carries a text for the log; the state is then unchanged.
    virtual std::expected<void, QString> setEnabled(bool enabled) = 0;

    /// For toggles: a failure is reported through failed(), and enabledChanged() is emitted
    /// either way so that a toggle shows the real state again.
    void toggle(bool enabled);

Q_SIGNALS:
    void enabledChanged();
    void failed(const QString& message);
};

} // namespace Tirvelle
