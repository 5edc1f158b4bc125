/*
 * Holds the sampled applications for QML as a flat list model: setApps sorts them by processor
 * share and resets the model only when the sorted list differs, and data() maps each role to one
 * field of a row.
 */
#include "Brannox/System/RunningAppsModel.h"

#include <QUrl>

#include <algorithm>

namespace Brannox {

void RunningAppsModel::setApps(QList<RunningApp> apps)
{
    // Sorted before the comparison, so the same applications in the same order compare equal to
    // the stored, already sorted list and cause no reset.
    std::ranges::stable_sort(apps, std::ranges::greater(), &RunningApp::cpu);
    if (apps == m_apps)
        return;
    beginResetModel();
    m_apps = std::move(apps);
    endResetModel();
}

int RunningAppsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_apps.size());
}

QVariant RunningAppsModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end and unknown roles give an invalid QVariant.
    if (!index.isValid() || index.row() >= m_apps.size())
        return {};
    const RunningApp& app = m_apps.at(index.row());
    switch (role) {
    case PidRole:
        return app.pid;
    case NameRole:
        return app.name.value_or(QString());
    case IconRole:
        // PNG data as a data URL, which an Image can show; none without data.
        return app.iconData
                   ? QString::fromLatin1("data:image/png;base64," + app.iconData->toBase64())
                   : QString();
    case CpuRole:
        return app.cpu;
    case RamRole:
        return app.ram;
    default:
        return {};
    }
}

QHash<int, QByteArray> RunningAppsModel::roleNames() const
{
    return {{PidRole, "pid"},
            {NameRole, "name"},
            {IconRole, "icon"},
            {CpuRole, "cpu"},
            {RamRole, "ram"}};
}

} // namespace Brannox
