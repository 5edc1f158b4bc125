#pragma once

#include "Brannox/Music/MusicPlayer.h"
#include "Brannox/Music/MusicWidget.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// What one music widget view shows and commands: the shared player of its widget's
/// application. While the view is `active` (on screen) it counts as one live view of that
/// player, so the player polls exactly while some view shows it, and two views never take
/// turns.
class MusicPlayerManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Brannox::MusicWidget* widget READ widget WRITE setWidget NOTIFY widgetChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(Brannox::MusicPlayer* player READ player NOTIFY playerChanged)
    Q_PROPERTY(
        bool needsPermissionPrompt READ needsPermissionPrompt NOTIFY needsPermissionPromptChanged)

public:
    explicit MusicPlayerManager(QObject* parent = nullptr);
    ~MusicPlayerManager() override;

    MusicWidget* widget() const { return m_widget; }
    void setWidget(MusicWidget* widget);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    MusicPlayer* player() const { return m_player; }
    bool needsPermissionPrompt() const;

    /// The picker's entries, asked afresh: one map per provider in order, with "type" (the raw
    /// value), "name", "installed" and "installURL".
    Q_INVOKABLE QVariantList providers() const;
    /// Follows another application: stored with the widget.
    Q_INVOKABLE void selectProvider(const QString& type);
    /// The prompt's "Enable": forget the player's failures and read it again.
    Q_INVOKABLE void enable();

Q_SIGNALS:
    void widgetChanged();
    void activeChanged();
    void playerChanged();
    void needsPermissionPromptChanged();

private:
    void update();

    QPointer<MusicWidget> m_widget;
    bool m_active = false;
    QPointer<MusicPlayer> m_player;
    // The player this view counts as a live view of.
    QPointer<MusicPlayer> m_viewing;
    bool m_needsPrompt = false;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace Brannox
