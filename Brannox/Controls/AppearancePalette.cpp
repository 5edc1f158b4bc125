#include "Brannox/Controls/AppearancePalette.h"

#include "Brannox/Resources/ColorResource.h"

#include <QGuiApplication>
#include <QQuickWindow>

namespace Brannox {

AppearancePalette::AppearancePalette(Appearance& appearance, QObject* parent)
    : QObject(parent)
    , m_appearance(appearance)
{
    connect(&appearance, &Appearance::changed, this, &AppearancePalette::apply);
    apply();
    qGuiApp->installEventFilter(this);
}

QPalette AppearancePalette::paletteFor(ColorScheme scheme, const QColor& accent)
{
    const bool dark = scheme == ColorScheme::dark;
    const QColor window = dark ? QColor(0x32, 0x32, 0x32) : QColor(0xEC, 0xEC, 0xEC);
    const QColor text = ColorResource{QStringLiteral("Text")}.color(scheme);
    const QColor base = dark ? QColor(0x1E, 0x1E, 0x1E) : QColor(Qt::white);
    QPalette palette(text, window, window.lighter(130), window.darker(160), window.darker(120),
                     text, text, base, window);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText,
                     ColorResource{QStringLiteral("Primary60")}.color(scheme));
    return palette;
}

void AppearancePalette::apply()
{
    const QPalette palette = paletteFor(m_appearance.colorScheme(), m_appearance.accentColor());
    if (palette == QGuiApplication::palette())
        return;
    Appearance::keepDesktopPalette();
    QGuiApplication::setPalette(palette);
}

bool AppearancePalette::eventFilter(QObject* watched, QEvent* event)
{
    // Before the window handles its show, so its first frame has it. A control resolves its
    // palette against its window's, and takes the roles that palette does not set from the
    // platform's: the window's own palette (made on first read) sets none until it inherits the
    // application's at a change. Inherited, not assigned: later changes still reach it, and
    // colours a window sets itself stay.
    if (event->type() == QEvent::Show) {
        if (auto* window = qobject_cast<QQuickWindow*>(watched)) {
            (void)window->property("palette");
            QEvent change(QEvent::ApplicationPaletteChange);
            QCoreApplication::sendEvent(window, &change);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Brannox
