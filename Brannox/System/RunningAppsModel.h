#pragma once

#include "Brannox/System/RunningApp.h"

#include <QAbstractListModel>
#include <QList>

namespace Brannox {

/// The application list of the statistics views: the sampler's programs, most processor first;
/// equal shares keep the sampler's order.
class RunningAppsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        PidRole = Qt::UserRole + 1,
        NameRole,
        IconRole,
        CpuRole,
        RamRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setApps(QList<RunningApp> apps);
    const QList<RunningApp>& apps() const { return m_apps; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<RunningApp> m_apps;
};

} // namespace Brannox
