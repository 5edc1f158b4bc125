#pragma once

#include <QString>

#include <functional>

class QObject;

namespace Brannox {

/// Hands one of our own folders to the desktop's opener (`xdg-open`, by an argument list) and
/// awaits its answer: the opener starts even where nothing opens folders, and only its exit
/// tells. Its output is kept out of ours. Main thread.
class FolderOpener
{
public:
    /// `failed` runs once the opener failed or is missing, unless `context` went first.
    static void open(const QString& folder, QObject* context, std::function<void()> failed);
};

} // namespace Brannox
