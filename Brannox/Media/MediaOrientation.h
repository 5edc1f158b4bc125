#pragma once

namespace Brannox {

/// The orientation a fetch asks for; a square item is neither portrait nor landscape.
enum class MediaOrientation
{
    portrait,
    landscape,
    any,
};

} // namespace Brannox
