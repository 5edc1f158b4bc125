#pragma once

#include <QQmlEngine>

#include <memory>

class QQuickItem;

namespace Tirvelle {

class OptionsContext;
class SettingsContext;

/// The QML engine of the settings window, the intro screens and the feature notice: the
/// application's module with `SettingsContext` installed, and the options context the shared
/// colour picker reads.
class SettingsQmlEngine : public QQmlEngine
{
    Q_OBJECT

public:
    explicit SettingsQmlEngine(SettingsContext& context, QObject* parent = nullptr);
    ~SettingsQmlEngine() override;

    /// A view of this folder ("PreferencesView") made with `properties`; none, with
    /// the error logged, when it does not build.
    std::unique_ptr<QQuickItem> make(const QString& type, const QVariantMap& properties = {});

private:
    std::unique_ptr<OptionsContext> m_options;
};

} // namespace Tirvelle
