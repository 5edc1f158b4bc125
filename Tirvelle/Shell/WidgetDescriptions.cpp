/*
 * Builds the text forms of widget positions and widgets for log messages, using GeometryText for
 * the last four characters of the IDs and for the origin.
 */
#include "Tirvelle/Shell/WidgetDescriptions.h"

#include "Tirvelle/Shell/GeometryText.h"

#include "Brannox/Foundation/BaseWidget.h"

#include <QHash>
#include <QStringList>

namespace Tirvelle {

QString WidgetDescriptions::position(const Brannox::WidgetPosition& position)
{
    const QString screen =
        position.screenID ? GeometryText::lastFour(*position.screenID) : QStringLiteral("NULL");
    const QString space =
        position.spaceID ? GeometryText::lastFour(*position.spaceID) : QStringLiteral("NULL");
    return QStringLiteral("Position: [Screen: %1 Space: %2 Origin: %3]")
        .arg(screen, space, GeometryText::point(position.origin));
}

QString WidgetDescriptions::widget(const Brannox::BaseWidget& widget)
{
    // The address hash is masked to a non-negative value, so hash % 1000 + 1000 is always a
    // four-digit number from 1000 to 1999 that stays the same while the object keeps that address.
    const auto hash = qint64(qHash(quintptr(&widget)) & 0x7fffffffffffffff);
    QString text = QStringLiteral("%1(%2)\n")
                       .arg(QString::fromLatin1(widget.metaObject()->className()).section(u':', -1))
                       .arg(hash % 1000 + 1000);
    for (const auto& position : widget.window().positions())
        text += QStringLiteral("  ") + WidgetDescriptions::position(position) + u'\n';
    return text;
}

} // namespace Tirvelle
