#pragma once

#include <QList>
#include <QQuickItem>
#include <QString>

namespace Tirvelle::Test {

/// Every item below `root` (itself included) with that object name, searched through the visual
/// tree: delegates of repeaters, lists and loaders are not always QObject children.
inline QList<QQuickItem*> findItems(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> found;
    if (!root)
        return found;
    if (root->objectName() == name)
        found.append(root);
    for (QQuickItem* child : root->childItems())
        found.append(findItems(child, name));
    return found;
}

inline QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    const QList<QQuickItem*> found = findItems(root, name);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace Tirvelle::Test
