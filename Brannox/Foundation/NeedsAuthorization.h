#pragma once

namespace Brannox {

/// A widget kind that needs a permission only the user can grant (calendars, reminders, the
/// photo library, controlling the music players). Kinds derive from it beside `BaseWidget`;
/// views ask through `dynamic_cast`.
class NeedsAuthorization
{
public:
    virtual ~NeedsAuthorization() = default;

    /// Whether the permission is granted now.
    virtual bool isAuthorized() const = 0;
};

} // namespace Brannox
