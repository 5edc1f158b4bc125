#pragma once

#include "Tirvelle/Platform/HotKeyService.h"

namespace Tirvelle {

/// HotKeyService where global shortcuts cannot be had (no X11 display): names and stored
/// choices work, nothing is ever grabbed.
class InertHotKeyService : public HotKeyService
{
    Q_OBJECT

public:
    /// `reason` is logged once, at the first grab.
    explicit InertHotKeyService(QString reason, QObject* parent = nullptr);

protected:
    GrabResult grab(QKeyCombination shortcut) override;
    void ungrab(QKeyCombination) override {}

private:
    QString m_reason;
};

} // namespace Tirvelle
