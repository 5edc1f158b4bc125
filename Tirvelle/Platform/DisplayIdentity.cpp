#include "Tirvelle/Platform/DisplayIdentity.h"

#include <QUuid>

namespace Tirvelle {

namespace {

// Namespaces of our own; changing them would change every stored screen and Space identifier.
const QUuid kDisplayNamespace(QStringLiteral("b216827d-39a6-4345-93d2-89ec23856c06"));
const QUuid kSpaceNamespace(QStringLiteral("444a1269-d35a-433b-b73b-08d062981df3"));

QString canonical(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

QString DisplayIdentity::displayUuid(const QString& maker, const QString& model,
                                     const QString& serial, const QString& connectorName)
{
    // Line feeds cannot occur in EDID texts, so they keep the fields apart.
    const QString name = serial.trimmed().isEmpty()
                             ? QStringLiteral("output\n") + connectorName
                             : QStringLiteral("edid\n") + maker.trimmed() + u'\n' +
                                   model.trimmed() + u'\n' + serial.trimmed();
    return canonical(QUuid::createUuidV5(kDisplayNamespace, name));
}

QString DisplayIdentity::spaceUuid(int desktopIndex)
{
    return canonical(QUuid::createUuidV5(kSpaceNamespace, QString::number(desktopIndex)));
}

} // namespace Tirvelle
