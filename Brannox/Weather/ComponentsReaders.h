#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"

#include <QStringList>

#include <optional>

namespace Brannox {

/// Typed reads of a components dictionary that never fail.

/// The stored text, else the default (missing key, or a value of another kind).
QString valueString(const Components& components, const QString& key, const QString& defaultValue);
/// The stored text; none when the key is missing; the default for a value of another kind.
std::optional<QString> valueOptionalString(const Components& components, const QString& key,
                                           const std::optional<QString>& defaultValue);
/// The stored list when every element is a text; none when the key is missing; the default
/// for anything else.
std::optional<QStringList> valueOptionalStringArray(const Components& components,
                                                    const QString& key,
                                                    const std::optional<QStringList>& defaultValue);
/// The stored list when every element is a text, else the default.
QStringList valueStringArray(const Components& components, const QString& key,
                             const QStringList& defaultValue);

} // namespace Brannox
