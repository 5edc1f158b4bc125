/*
 * Derives the card's visibility from the known version and the skip flag, and emits isShownChanged
 * only when that result flips. Skip flags are kept in user defaults under the prefix plus the
 * version.
 */
#include "Tirvelle/SidePanel/MenuUpdateCard.h"

#include "Brannox/Foundation/UserDefaults.h"

namespace Tirvelle {

MenuUpdateCard::MenuUpdateCard(Brannox::UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{}

void MenuUpdateCard::setAvailableVersion(const std::optional<QString>& version)
{
    if (version == m_availableVersion)
        return;
    // Comparing before and after means that swapping one shown version for another emits nothing.
    const bool wasShown = isShown();
    m_availableVersion = version;
    if (isShown() != wasShown)
        Q_EMIT isShownChanged();
}

void MenuUpdateCard::setUpdateDescription(const std::optional<QString>& description)
{
    if (description == m_updateDescription)
        return;
    m_updateDescription = description;
    Q_EMIT updateDescriptionChanged();
}

void MenuUpdateCard::loadSkipFlag()
{
    if (!m_availableVersion)
        return;
    const QVariant stored = m_defaults.object(kSkippedKeyPrefix + *m_availableVersion);
    // Only a stored boolean true counts. A missing key or a value of any other type clears the
    // flag.
    setSkipped(stored.typeId() == QMetaType::Bool && stored.toBool());
}

void MenuUpdateCard::skip()
{
    setSkipped(true);
    // With no version known, skipping hides the card for this run only and stores nothing.
    if (m_availableVersion)
        m_defaults.setObject(kSkippedKeyPrefix + *m_availableVersion, true);
}

void MenuUpdateCard::setSkipped(bool skipped)
{
    if (skipped == m_skipped)
        return;
    const bool wasShown = isShown();
    m_skipped = skipped;
    if (isShown() != wasShown)
        Q_EMIT isShownChanged();
}

} // namespace Tirvelle
