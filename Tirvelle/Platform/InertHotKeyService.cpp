/*
 * Grabs nothing: the first grab logs the stored reason once, by taking it out of `m_reason`, and
 * every grab reports failure; ungrab does nothing.
 */
#include "Tirvelle/Platform/InertHotKeyService.h"

#include "Brannox/Foundation/Sherlog.h"

namespace Tirvelle {

InertHotKeyService::InertHotKeyService(QString reason, QObject* parent)
    : HotKeyService(parent)
    , m_reason(std::move(reason))
{}

HotKeyService::GrabResult InertHotKeyService::grab(QKeyCombination)
{
    if (!m_reason.isEmpty())
        Brannox::Sherlog::warning(std::exchange(m_reason, QString()));
    return GrabResult::failed;
}

} // namespace Tirvelle
