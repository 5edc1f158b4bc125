/*
 * Converts a shortcut to and from its stored components, derives a display name from its path and
 * builds the key that shortcut lists are sorted by.
 */
#include "Brannox/Apps/Application.h"

namespace Brannox {

namespace {

// The older spelling of one of the first release's default shortcuts, read as the current one.
const QString oldFaceTimePath = QStringLiteral("/System/Applications/Facetime.app");
const QString faceTimePath = QStringLiteral("/System/Applications/FaceTime.app");

} // namespace

QString Application::fallbackName() const
{
    // The last component, then the text before its final dot: "/a/foo.bar.desktop" gives
    // "foo.bar"; a name whose only dot leads, such as ".x", stays whole.
    QString name = path.section(u'/', -1);
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot > 0)
        name.truncate(dot);
    return name;
}

Components Application::components() const
{
    return {{pathKey, path}};
}

Application Application::fromComponents(const Components& components)
{
    QString path = componentString(components.value(pathKey)).value_or(QString());
    if (path == oldFaceTimePath)
        path = faceTimePath;
    return {path};
}

std::u32string Application::sortKey(const QString& name)
{
    const QList<uint> scalars = name.normalized(QString::NormalizationForm_D).toUcs4();
    return std::u32string(scalars.begin(), scalars.end());
}

} // namespace Brannox
