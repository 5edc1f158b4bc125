/*
 * Turns the store's groups into list rows: a header for each group, then fixed-width spans of its
 * emoji. On each rebuild it tells the view only which rows changed. Rows hold indexes into a kept
 * copy of the groups, and data() makes a row's cell values only when they are asked for. A rebuild
 * compares the old rows against the old groups, then swaps in the new groups and reports a common
 * prefix and suffix as kept and the middle as changed, inserted or removed.
 */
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
    // Every connection from the old store to this model goes, so the old store's later changes no
    // longer rebuild it.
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
    // Zero or negative counts become 1, so the row loop below always advances.
    columns = std::max(columns, 1);
    if (m_columns == columns)
        return;
    m_columns = columns;
    rebuild();
    Q_EMIT columnsChanged();
}

void EmojiGridModel::rebuild()
{
    QList<EmojiGroup> groups = m_store ? m_store->groups() : QList<EmojiGroup>();
    QList<GridRow> rows;
    for (qsizetype group = 0; group < groups.size(); ++group) {
        rows.append({group, true, 0, 0});
        const qsizetype size = groups.at(group).emojis.size();
        // For example, 8 columns and 20 emoji give rows starting at 0, 8 and 16, holding 8, 8 and
        // 4 emoji.
        for (qsizetype first = 0; first < size; first += m_columns)
            rows.append({group, false, first, std::min<qsizetype>(m_columns, size - first)});
    }
    // Only the rows that differ change, so the view keeps its place while the recents move.
    const auto same = [&](const GridRow& a, const GridRow& b) {
        // a is an old row, so it reads m_groups before they are replaced below; the comparison
        // must run before that move.
        const EmojiGroup& groupA = m_groups.at(a.group);
        const EmojiGroup& groupB = groups.at(b.group);
        if (a.isHeader != b.isHeader || groupA.type != groupB.type || a.count != b.count)
            return false;
        for (qsizetype i = 0; i < a.count; ++i) {
            const Emoji& emojiA = groupA.emojis.at(a.first + i);
            const Emoji& emojiB = groupB.emojis.at(b.first + i);
            // Both id and symbol are compared, so a re-toned emoji or one with a new identity
            // repaints its row.
            if (emojiA.id != emojiB.id || emojiA.symbol != emojiB.symbol)
                return false;
        }
        return true;
    };
    qsizetype prefix = 0;
    while (prefix < m_rows.size() && prefix < rows.size() &&
           same(m_rows.at(prefix), rows.at(prefix)))
        ++prefix;
    qsizetype suffix = 0;
    // Bounded by what the prefix left, so the prefix and suffix never count the same row twice.
    while (suffix < m_rows.size() - prefix && suffix < rows.size() - prefix &&
           same(m_rows.at(m_rows.size() - 1 - suffix), rows.at(rows.size() - 1 - suffix)))
        ++suffix;
    // From here on the rows read the new groups; the unchanged ones show the same emoji.
    m_groups = std::move(groups);
    const qsizetype oldMiddle = m_rows.size() - prefix - suffix;
    const qsizetype newMiddle = rows.size() - prefix - suffix;
    // For example, 10 old rows and 12 new ones with a prefix of 3 and a suffix of 5 give middles
    // of 2 and 4: rows 3 and 4 are reported changed, and rows 5 and 6 are inserted.
    const qsizetype changed = std::min(oldMiddle, newMiddle);
    for (qsizetype i = 0; i < prefix; ++i)
        m_rows[i] = rows.at(i);
    for (qsizetype i = 0; i < suffix; ++i)
        m_rows[m_rows.size() - 1 - i] = rows.at(rows.size() - 1 - i);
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
        // The overwrites have already filled the prefix, the changed part and the suffix, so the
        // rows removed here are the surplus of the old middle.
        m_rows.remove(first, oldMiddle - newMiddle);
        endRemoveRows();
    }
}

QVariantList EmojiGridModel::emojisOf(const GridRow& row) const
{
    QVariantList emojis;
    emojis.reserve(row.count);
    const EmojiGroup& group = m_groups.at(row.group);
    for (qsizetype i = row.first; i < row.first + row.count; ++i) {
        const Emoji& emoji = group.emojis.at(i);
        emojis.append(QVariantMap{{QStringLiteral("id"), emoji.id.toString(QUuid::WithoutBraces)},
                                  {QStringLiteral("symbol"), emoji.symbol}});
    }
    return emojis;
}

int EmojiGridModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: no index has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EmojiGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const GridRow& row = m_rows.at(index.row());
    // Rows on their way out (between a rebuild and the removal it announces) may span more
    // than the new lists hold: they show nothing.
    if (row.group >= m_groups.size() ||
        row.first + row.count > m_groups.at(row.group).emojis.size())
        return {};
    const EmojiGroupType type = m_groups.at(row.group).type;
    switch (role) {
    case isHeaderRole:
        return row.isHeader;
    case titleRole:
        // Headers show the title in capitals; other rows have no title.
        return row.isHeader ? EmojiGroupTypes::title(type).toUpper() : QString();
    case groupTypeRole:
        return EmojiGroupTypes::rawValue(type);
    case emojisRole:
        return row.isHeader ? QVariantList() : emojisOf(row);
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
        // Only header rows match, and the type is compared as its raw case name, such as "flags".
        if (m_rows.at(i).isHeader &&
            EmojiGroupTypes::rawValue(m_groups.at(m_rows.at(i).group).type) == type)
            return int(i);
    }
    return -1;
}

} // namespace Brannox
