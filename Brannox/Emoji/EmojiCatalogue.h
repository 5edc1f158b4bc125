#pragma once

#include "Brannox/Emoji/Emoji.h"
#include "Brannox/Foundation/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <expected>

namespace Brannox {

/// The emoji catalogue: a JSON array of records with the keys "emoji", "description",
/// "category" (texts), "aliases" and "tags" (arrays of texts), all required; other keys are
/// ignored. One record that lacks a key or holds another type spoils the whole file.
namespace EmojiCatalogue {

/// The catalogue compiled into the library (made by tools/emoji-catalogue).
QString resourcePath();

/// The system groups of the file at `path` in group order, every emoji that takes a tone in
/// `tone`; a group no record feeds is left out. Records of another category belong to none.
std::expected<QList<EmojiGroup>, Error> load(const QString& path, SkinTone tone);
std::expected<QList<EmojiGroup>, Error> decode(const QByteArray& json, SkinTone tone);

} // namespace EmojiCatalogue

} // namespace Brannox
