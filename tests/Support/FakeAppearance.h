#pragma once

#include "Brannox/Foundation/Appearance.h"

namespace Tirvelle::Test {

/// An appearance the test sets; installs itself as the current one while it lives, then puts
/// back the one it replaced.
class FakeAppearance : public Brannox::Appearance
{
public:
    explicit FakeAppearance(Brannox::ColorScheme scheme = Brannox::ColorScheme::light,
                            QColor accent = QColor(0x12, 0x34, 0x56))
        : m_scheme(scheme)
        , m_accent(accent)
        , m_previous(setCurrent(this))
    {}
    ~FakeAppearance() override { setCurrent(m_previous); }

    Brannox::ColorScheme colorScheme() const override { return m_scheme; }
    QColor accentColor() const override { return m_accent; }

    void set(Brannox::ColorScheme scheme, QColor accent)
    {
        m_scheme = scheme;
        m_accent = accent;
        Q_EMIT changed();
    }

private:
    Brannox::ColorScheme m_scheme;
    QColor m_accent;
    Brannox::Appearance* m_previous;
};

} // namespace Tirvelle::Test
