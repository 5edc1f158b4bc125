/*
 * Carries out a share button's press. share() does nothing while an earlier press is still being
 * prepared or without a valid item. Otherwise it prepares the item's file on the picture-reading
 * pool, off the calling thread, and for a copy of a picture also decodes the image. The watcher's
 * finished handler runs on this object's thread: it clears the busy and loading flags and passes
 * the result to hand(), which gives the file to the desktop and reports through finished().
 * m_isBusy is what keeps presses from overlapping; m_isLoading only mirrors the part worth
 * showing.
 */
#include "Brannox/Media/MediaShare.h"

#include "Brannox/Media/DesktopShare.h"
#include "Brannox/Media/PictureFile.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace Brannox {

void MediaShare::setItem(const ShareItem& item)
{
    if (m_item == item)
        return;
    m_item = item;
    Q_EMIT itemChanged();
}

void MediaShare::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void MediaShare::share(Action action)
{
    if (m_isBusy || !m_item.isValid())
        return;
    // Set before any work starts, so a second press before the watcher finishes returns at once;
    // only the finished handler clears it.
    m_isBusy = true;
    // Only writing a file takes long enough to show; a file of the user's goes on at once.
    setLoading(m_item.needsExport());
    // Only a copy of a picture needs the decoded image; every other action, and a copy of anything
    // else, hands on the path alone.
    const bool wantsPicture = action == Action::copy && m_item.isPicture();
    struct Prepared
    {
        std::optional<QString> path;
        QImage picture;
    };
    // Watched by an object of ours, so a button that goes meanwhile is simply not called.
    auto* watcher = new QFutureWatcher<Prepared>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, action] {
        watcher->deleteLater();
        const Prepared prepared = watcher->future().result();
        m_isBusy = false;
        setLoading(false);
        hand(action, prepared.path, prepared.picture);
    });
    // The item is captured by copy, so a setItem while the export runs does not change what is
    // shared.
    watcher->setFuture(QtConcurrent::run(&PictureFile::readPool(), [item = m_item, wantsPicture] {
        Prepared prepared{item.exportFile(), {}};
        if (prepared.path && wantsPicture)
            prepared.picture = PictureFile::readImage(*prepared.path, 0, true);
        return prepared;
    }));
}

void MediaShare::hand(Action action, const std::optional<QString>& path, const QImage& picture)
{
    // No path means the file could not be made: finished reports false and the desktop is never
    // asked.
    if (!path) {
        Q_EMIT finished(action, false);
        return;
    }
    DesktopShare& desktop = DesktopShare::shared();
    switch (action) {
    case Action::copy:
        desktop.copy(*path, picture);
        break;
    case Action::open:
        desktop.open(*path);
        break;
    case Action::showInFolder:
        // The desktop may call back after this object is gone; the QPointer turns that late call
        // into nothing.
        desktop.showInFolder(*path, [share = QPointer(this)] {
            if (share)
                Q_EMIT share->folderNotShown(tr("No file manager could open the folder"));
        });
        break;
    case Action::email:
        desktop.email(*path);
        break;
    }
    Q_EMIT finished(action, true);
}

} // namespace Brannox
