#include "Brannox/Emoji/EmojiGridModel.h"

#include "Brannox/Emoji/EmojiStore.h"

namespace Brannox {

EmojiGridModel::EmojiGridModel(QObject* parent)
    : QAbstractListModel(parent)
{}

void EmojiGridModel::setStore(EmojiStore* store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &EmojiStore::groupsChanged, this, &EmojiGridModel::rebuild);
    rebuild();
    Q_EMIT storeChanged();
}

void EmojiGridModel::setColumns(int columns)
{
    columns = std::max(columns, 1);
    if (m_columns == columns)
        return;
    m_columns = columns;
    rebuild();
    Q_EMIT columnsChanged();
}

void EmojiGridModel::rebuild()
{
    QList<GridRow> rows;
    if (m_store) {
        for (const EmojiGroup& group : m_store->groups()) {
            rows.append({true,
                         EmojiGroupTypes::title(group.type).toUpper(),
                         EmojiGroupTypes::rawValue(group.type),
                         {}});
            for (qsizetype start = 0; start < group.emojis.size(); start += m_columns) {
                GridRow row{false, {}, EmojiGroupTypes::rawValue(group.type), {}};
                const qsizetype end = std::min(start + m_columns, group.emojis.size());
                for (qsizetype i = start; i < end; ++i) {
                    const Emoji& emoji = group.emojis.at(i);
                    row.emojis.append(
                        QVariantMap{{QStringLiteral("id"), emoji.id.toString(QUuid::WithoutBraces)},
                                    {QStringLiteral("symbol"), emoji.symbol}});
                }
                rows.append(std::move(row));
            }
        }
    }
    // Only the rows that differ change, so the view keeps its place while the recents move.
    const auto same = [](const GridRow& a, const GridRow& b) {
        return a.isHeader == b.isHeader && a.groupType == b.groupType && a.title == b.title &&
               a.emojis == b.emojis;
    };
    qsizetype prefix = 0;
    while (prefix < m_rows.size() && prefix < rows.size() &&
           same(m_rows.at(prefix), rows.at(prefix)))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < m_rows.size() - prefix && suffix < rows.size() - prefix &&
           same(m_rows.at(m_rows.size() - 1 - suffix), rows.at(rows.size() - 1 - suffix)))
        ++suffix;
    const qsizetype oldMiddle = m_rows.size() - prefix - suffix;
    const qsizetype newMiddle = rows.size() - prefix - suffix;
    const qsizetype changed = std::min(oldMiddle, newMiddle);
    for (qsizetype i = 0; i < changed; ++i)
        m_rows[prefix + i] = rows.at(prefix + i);
    if (changed > 0)
        Q_EMIT dataChanged(index(int(prefix)), index(int(prefix + changed - 1)));
    if (newMiddle > oldMiddle) {
        const qsizetype first = prefix + changed;
        beginInsertRows({}, int(first), int(first + newMiddle - oldMiddle - 1));
        for (qsizetype i = first; i < first + newMiddle - oldMiddle; ++i)
            m_rows.insert(i, rows.at(i));
        endInsertRows();
    } else if (oldMiddle > newMiddle) {
        const qsizetype first = prefix + changed;
        beginRemoveRows({}, int(first), int(first + oldMiddle - newMiddle - 1));
        m_rows.remove(first, oldMiddle - newMiddle);
        endRemoveRows();
    }
}

int EmojiGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EmojiGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const GridRow& row = m_rows.at(index.row());
    switch (role) {
    case isHeaderRole:
        return row.isHeader;
    case titleRole:
        return row.title;
    case groupTypeRole:
        return row.groupType;
    case emojisRole:
        return row.emojis;
    default:
        return {};
    }
}

QHash<int, QByteArray> EmojiGridModel::roleNames() const
{
    return {{isHeaderRole, "isHeader"},
            {titleRole, "title"},
            {groupTypeRole, "groupType"},
            {emojisRole, "emojis"}};
}

int EmojiGridModel::rowOfGroup(const QString& type) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).isHeader && m_rows.at(i).groupType == type)
            return int(i);
    }
    return -1;
}

} // namespace Brannox
