#pragma once

#include <QLatin1StringView>

/// The keys media sources write, flat in the owning widget's components beside the window's
/// and the widget kind's own keys.
namespace Brannox::MediaSourceKeys {

/// The kind text (`MediaSourceKind`).
inline constexpr QLatin1StringView photoSource{"photoSource"};
/// Web-address source: the address as an absolute text.
inline constexpr QLatin1StringView url{"url"};
/// File source: Base64 of the saved reference to the chosen file or folder.
inline constexpr QLatin1StringView bookmark{"bookmark"};
/// File source: whether the chosen item is a folder.
inline constexpr QLatin1StringView folder{"folder"};
/// Album source: the album's identifier; absent for the whole library.
inline constexpr QLatin1StringView album{"album"};
/// Embedded-data source: Base64 of the picture or video.
inline constexpr QLatin1StringView psImage{"psImage"};
/// Built-in pictures source: always true.
inline constexpr QLatin1StringView psCats{"psCats"};

} // namespace Brannox::MediaSourceKeys
