/*
 * Connects one view to its widget's player. setWidget and setActive both lead into update, and the
 * widget's provider type, preview flag and destruction also re-run it. update works out the player
 * from the widget, moves the listener for execution errors onto that player, moves this view's
 * count from the old viewed player to the new one, and refreshes the prompt flag. It emits only on
 * change, so extra calls do no harm. The destructor gives back the count still held on m_viewing.
 */
#include "Brannox/Music/MusicPlayerManager.h"

namespace Brannox {

MusicPlayerManager::MusicPlayerManager(QObject* parent)
    : QObject(parent)
{}

MusicPlayerManager::~MusicPlayerManager()
{
    // The count taken in update has to be returned, or the player keeps counting a view that no
    // longer exists.
    if (m_viewing)
        m_viewing->removeView();
}

void MusicPlayerManager::setWidget(MusicWidget* widget)
{
    if (m_widget == widget)
        return;
    // Removes every link from the old widget to this manager, so its signals stop re-running
    // update.
    if (m_widget)
        disconnect(m_widget, nullptr, this, nullptr);
    m_widget = widget;
    if (m_widget) {
        connect(m_widget, &MusicWidget::musicProviderTypeChanged, this,
                &MusicPlayerManager::update);
        connect(m_widget, &BaseWidget::isPreviewChanged, this, &MusicPlayerManager::update);
        // Lets update drop the player and give back the view count once the widget is gone.
        connect(m_widget, &QObject::destroyed, this, &MusicPlayerManager::update);
    }
    Q_EMIT widgetChanged();
    // Runs even when only the widget changed, because the player, the viewed player and the prompt
    // all come from it.
    update();
}

void MusicPlayerManager::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    // Going inactive makes viewing null in update, which gives back the count; going active takes
    // one.
    update();
}

bool MusicPlayerManager::needsPermissionPrompt() const
{
    return m_needsPrompt;
}

void MusicPlayerManager::update()
{
    MusicPlayer* player = m_widget ? &m_widget->player() : nullptr;
    if (player != m_player) {
        // m_connections only ever holds the link on the current player; if it stayed on an old
        // player, that player's errors would keep running update.
        for (const auto& connection : std::as_const(m_connections))
            disconnect(connection);
        m_connections.clear();
        m_player = player;
        if (m_player)
            m_connections.append(connect(m_player, &MusicPlayer::executionErrorsChanged, this,
                                         &MusicPlayerManager::update));
        Q_EMIT playerChanged();
    }
    // Only an active view counts. For example, with player P active, setActive(false) makes
    // viewing null, so P->removeView runs once and m_viewing is cleared.
    MusicPlayer* viewing = m_active ? player : nullptr;
    if (viewing != m_viewing) {
        // Counted on the new player before leaving the old, so a shared player never stops
        // and starts again when two views swap.
        if (viewing)
            viewing->addView();
        if (m_viewing)
            m_viewing->removeView();
        m_viewing = viewing;
    }
    // Rechecked on every call because the widget's flag depends on its preview state and on the
    // player's authorization, which changes with execution errors.
    const bool needsPrompt = m_widget && m_widget->needsPermissionPrompt();
    if (needsPrompt != m_needsPrompt) {
        m_needsPrompt = needsPrompt;
        Q_EMIT needsPermissionPromptChanged();
    }
}

QVariantList MusicPlayerManager::providers() const
{
    QVariantList list;
    // Entries follow the order of allCases; each one reads the shared player, so name and
    // installed state are current.
    for (const MusicProviderType provider : allCases<MusicProviderType>()) {
        const MusicPlayer& player = MusicPlayer::shared(provider);
        list.append(QVariantMap{{QStringLiteral("type"), toRaw(provider)},
                                {QStringLiteral("name"), player.name()},
                                {QStringLiteral("installed"), player.isInstalled()},
                                {QStringLiteral("installURL"), player.installURL()}});
    }
    return list;
}

void MusicPlayerManager::selectProvider(const QString& type)
{
    // The widget ignores a text that matches no provider.
    if (m_widget)
        m_widget->setMusicProviderTypeText(type);
}

void MusicPlayerManager::enable()
{
    // Any change this makes to the execution errors comes back to update through the link made
    // there.
    if (m_player)
        m_player->retry();
}

} // namespace Brannox
