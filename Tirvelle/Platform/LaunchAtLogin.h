#pragma once

#include <QObject>
#include <QString>

#include <expected>
#include <functional>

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

    /// For toggles: the change is made by `changeLater`; once its outcome is in, a failure is
    /// reported through failed(), and enabledChanged() is emitted either way so that a toggle
    /// shows the real state again.
    void toggle(bool enabled);

protected:
    using ChangeDone = std::function<void(const std::expected<void, QString>&)>;
    /// Makes the change and hands its outcome to `done` on this object's thread. By default at
    /// once, through `setEnabled`; a change that writes a file does it off the UI thread.
    virtual void changeLater(bool enabled, ChangeDone done);

Q_SIGNALS:
    void enabledChanged();
    void failed(const QString& message);
};

} // namespace Tirvelle
