#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <string>
#include <utility>

namespace Brannox {

/// One application shortcut as an apps widget keeps it: the desktop file ID of its entry
/// ("org.example.Editor.desktop"), stored under "path". An ID that names no installed entry
/// (another machine's, a removed program's) is kept as it is and shown as missing.
struct Application
{
    static constexpr QLatin1StringView pathKey{"path"};
    /// The entry that opens the user's home folder when the desktop has no folder handler.
    static constexpr QLatin1StringView homeFolderId{"~"};

    QString path;

    bool operator==(const Application&) const = default;

    /// The name shown when no entry gives one: the last path component without its extension.
    QString fallbackName() const;

    Components components() const;
    /// Never fails: a missing or mistyped "path" is the empty text.
    static Application fromComponents(const Components& components);

    /// Sorted by name the way the list is: case-sensitive order of the Unicode scalars after
    /// canonical decomposition, stable for equal names.
    template<typename T, typename Name>
    static void sortByName(QList<T>& list, Name&& nameOf);
    /// The canonical decomposition's scalars, the sort key.
    static std::u32string sortKey(const QString& name);
};

template<typename T, typename Name>
void Application::sortByName(QList<T>& list, Name&& nameOf)
{
    QList<std::pair<std::u32string, T>> keyed;
    keyed.reserve(list.size());
    for (T& item : list)
        keyed.append({sortKey(nameOf(item)), std::move(item)});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    list.clear();
    for (auto& [key, item] : keyed)
        list.append(std::move(item));
}

} // namespace Brannox
