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
    /// Makes the change on the calling thread, outside the order of `changeLater` (tools,
    /// tests); the error carries a text for the log, and the state is then unchanged.
    virtual std::expected<void, QString> setEnabled(bool enabled) = 0;

    /// How an ask ended: `result` is a success only once the state asked for is the one
    /// made. `replaced`: a later ask for the other state came before it was made, so it never
    /// will be (and `result` is an error).
    using ChangeDone =
        std::function<void(const std::expected<void, QString>& result, bool replaced)>;
    /// Asks for `enabled` without waiting: asks are made in the order they come, so the last
    /// one wins whatever the disk does. `done` gets the outcome on this object's thread, and
    /// enabledChanged() follows every outcome. By default at once, through `setEnabled`; a
    /// change that writes a file does it off the UI thread.
    virtual void changeLater(bool enabled, ChangeDone done);

    /// For toggles: the change is made by `changeLater`; a failure of the ask is reported
    /// through failed(), and the toggle shows the real state when the outcome is in.
    void toggle(bool enabled);

Q_SIGNALS:
    void enabledChanged();
    void failed(const QString& message);
};

} // namespace Tirvelle
