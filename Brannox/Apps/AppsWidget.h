#pragma once

#include "Brannox/Foundation/BaseWidget.h"

#include <QStringList>

namespace Brannox {

template<typename Kind>
class StoredProperties;

/// The apps widget: a grid of application shortcuts, kept in grid order as desktop file IDs
/// under "apps" (a list of one-key dictionaries, "path"). An ID that names no installed entry
/// is kept and shown as missing.
class AppsWidget : public BaseWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    Q_PROPERTY(QStringList apps READ apps WRITE setApps NOTIFY appsChanged)
    Q_PROPERTY(int columnCount READ columnCount NOTIFY windowChanged)
    Q_PROPERTY(double imageSize READ imageSize NOTIFY windowChanged)

public:
    static constexpr QLatin1StringView type{"apps"};
    static constexpr QLatin1StringView appsKey{"apps"};

    /// The grid's rows that fit a height and the padding above and below them.
    struct GridLayout
    {
        int rows = 0;
        double padding = 0;
        bool operator==(const GridLayout&) const = default;
    };

    explicit AppsWidget(bool forPreview, QObject* parent = nullptr);
    /// Never fails: a missing or malformed "apps" gives the default list.
    explicit AppsWidget(const Components& components, QObject* parent = nullptr);
    static const StoredProperties<AppsWidget>& storedProperties();

    /// The first list: for each of the usual kinds of program (software centre, web browser,
    /// mail, contacts, music, messages, camera, notes, the file manager, settings) the first
    /// of its usual Debian entries that is installed; read once per process.
    static const QStringList& defaultApps();
    /// The candidates behind `defaultApps()`, slot by slot (the file manager's slot empty: it
    /// is the folder handler).
    static const QList<QStringList>& defaultCandidates();

    bool hasSonomaSupport() const override { return true; }
    Components components() const override;

    const QStringList& apps() const { return m_apps; }
    void setApps(QStringList apps);
    /// Appends an application, or removes every shortcut of it when it is one already.
    Q_INVOKABLE void toggleApp(const QString& id);

    int columnCount() const;
    double imageSize() const;
    static GridLayout gridLayout(double height, double imageSize);
    Q_INVOKABLE int rowsThatFit(double height) const
    {
        return gridLayout(height, imageSize()).rows;
    }
    Q_INVOKABLE double verticalPadding(double height) const
    {
        return gridLayout(height, imageSize()).padding;
    }

Q_SIGNALS:
    void appsChanged();

private:
    QStringList m_apps;
};

} // namespace Brannox
