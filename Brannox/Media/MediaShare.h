#pragma once

#include "Brannox/Media/ShareItem.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Brannox {

/// The share button's actions for the item a media widget shows: copy, open with the default
/// program, show in the file manager, e-mail. An item that is no file of the user's (embedded
/// bytes, a downloaded picture) is first written to the private temporary folder; meanwhile
/// `isLoading` is true and further presses do nothing. The desktop does the rest
/// (`DesktopShare`).
class MediaShare : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Brannox::ShareItem item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool hasItem READ hasItem NOTIFY itemChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)

public:
    enum class Action
    {
        copy,
        open,
        showInFolder,
        email,
    };
    Q_ENUM(Action)

    using QObject::QObject;

    ShareItem item() const { return m_item; }
    void setItem(const ShareItem& item);
    bool hasItem() const { return m_item.isValid(); }
    bool isLoading() const { return m_isLoading; }

    /// Nothing without an item or while a file is being written.
    Q_INVOKABLE void share(Brannox::MediaShare::Action action);

Q_SIGNALS:
    void itemChanged();
    void isLoadingChanged();
    /// The action was handed to the desktop (with the file), or could not be (no file).
    void finished(Brannox::MediaShare::Action action, bool handedOn);
    /// What to tell the user of a "Show in Folder" that nothing on the desktop could show.
    void folderNotShown(const QString& message);

private:
    void hand(Action action, const std::optional<QString>& path, const QImage& picture);
    void setLoading(bool loading);

    ShareItem m_item;
    bool m_isLoading = false;
    bool m_isBusy = false;
};

} // namespace Brannox
