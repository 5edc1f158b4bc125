#pragma once

#include "Brannox/System/Stats.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Brannox {

/// What a statistics view shows, from the shared sampler: each percentage kept within 0 to 100,
/// the amounts and the application list. While `active` (the view is on screen) it keeps the
/// sampler sampling, the application list too while `showsPrograms`; the figures change only
/// when the sampler's do.
class StatsFigures : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(
        bool showsPrograms READ showsPrograms WRITE setShowsPrograms NOTIFY showsProgramsChanged)
    Q_PROPERTY(int cpu READ cpu NOTIFY cpuChanged)
    Q_PROPERTY(int ram READ ram NOTIFY ramChanged)
    Q_PROPERTY(int hd READ hd NOTIFY hdChanged)
    Q_PROPERTY(QString ramLabel READ ramLabel NOTIFY ramChanged)
    Q_PROPERTY(QString hdLabel READ hdLabel NOTIFY hdChanged)
    Q_PROPERTY(QAbstractItemModel* apps READ apps CONSTANT)

public:
    explicit StatsFigures(QObject* parent = nullptr);
    ~StatsFigures() override;

    bool isActive() const { return m_use != nullptr; }
    void setActive(bool active);
    bool showsPrograms() const { return m_showsPrograms; }
    void setShowsPrograms(bool shows);
    int cpu() const;
    int ram() const;
    int hd() const;
    QString ramLabel() const;
    QString hdLabel() const;
    QAbstractItemModel* apps() const;

    /// A percentage kept within 0 to 100.
    static int clamped(int percent);

Q_SIGNALS:
    void activeChanged();
    void showsProgramsChanged();
    void cpuChanged();
    void ramChanged();
    void hdChanged();

private:
    Stats::Shows shows() const;

    Stats& m_stats;
    bool m_showsPrograms = false;
    std::unique_ptr<Stats::Use> m_use;
};

} // namespace Brannox
