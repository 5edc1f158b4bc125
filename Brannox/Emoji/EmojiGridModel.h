#pragma once

#include "Brannox/Emoji/EmojiStore.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// The emoji grid as rows for a lazy list view: each group of the store is a header row, then
/// its emoji `columns` to a row. Rebuilt when the store's groups or the column count change.
class EmojiGridModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Brannox::EmojiStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)

public:
    enum Role
    {
        isHeaderRole = Qt::UserRole + 1,
        titleRole,
        groupTypeRole,
        emojisRole
    };

    explicit EmojiGridModel(QObject* parent = nullptr);

    EmojiStore* store() const { return m_store; }
    void setStore(EmojiStore* store);
    int columns() const { return m_columns; }
    void setColumns(int columns);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// The header row of the group with this raw type; -1 when none.
    Q_INVOKABLE int rowOfGroup(const QString& type) const;

Q_SIGNALS:
    void storeChanged();
    void columnsChanged();

private:
    // A span of one group's emoji (or its header), so that a grid holds no copy of them: the
    // cells' values are made only for the rows a view asks for.
    struct GridRow
    {
        qsizetype group = 0;
        bool isHeader = false;
        qsizetype first = 0;
        qsizetype count = 0;
    };

    void rebuild();
    QVariantList emojisOf(const GridRow& row) const;

    QPointer<EmojiStore> m_store;
    int m_columns = 8;
    // The store's groups as last listed: the lists are shared with the store, not copied.
    QList<EmojiGroup> m_groups;
    QList<GridRow> m_rows;
};

} // namespace Brannox
