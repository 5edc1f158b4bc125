#pragma once

#include "Brannox/Notes/TextAttributes.h"

#include <QTextCursor>

#include <optional>

class QTextDocument;

namespace Brannox {

/// One kind of list marker in a note's document: makes a paragraph an item of its kind,
/// recognises such items, turns marker text typed at a paragraph's start into a marker, and
/// takes the marker away again. The operations edit the paragraph that holds `position`
/// through `cursor`, as one edit, and answer whether they changed it.
class ListFormatter
{
public:
    virtual ~ListFormatter() = default;

    virtual TextFont font() const = 0;
    bool format(QTextCursor& cursor, int position) const;
    /// The item's value: 1 for a marker of this kind (to-dos: 2 when ticked; numbers: the
    /// item number); none when the paragraph is no item of this kind.
    virtual std::optional<qint64> itemValue(const QTextDocument* document, int position) const = 0;
    /// The item number of a numbered line pasted as plain text ("\t3.\tword").
    virtual std::optional<qint64> pastedItemNumber(const QString&) const { return std::nullopt; }
    bool convertTypedMarker(QTextCursor& cursor, int position) const;
    bool removeFormat(QTextCursor& cursor, int position) const;

    /// The marker `format` puts at the start of the paragraph that holds `position`.
    virtual TextAttachment newMarker(const QTextDocument* document, int position) const = 0;

protected:
    /// The typed marker text at the paragraph's start (how many characters) and the marker
    /// it becomes; none when the paragraph does not start with one.
    virtual std::optional<std::pair<int, TextAttachment>> typedMarker(const QString&) const
    {
        return std::nullopt;
    }
    /// Puts the marker before the paragraph's text and gives the paragraph the list's indent
    /// and font.
    void prependMarker(QTextCursor& cursor, int start, int removed,
                       const TextAttachment& marker) const;
};

class TodoListFormatter final : public ListFormatter
{
public:
    TodoListFormatter(TextFont font, TextColor color);
    TextFont font() const override { return m_font; }
    std::optional<qint64> itemValue(const QTextDocument* document, int position) const override;
    TextAttachment newMarker(const QTextDocument* document, int position) const override;

private:
    TextFont m_font;
    TextColor m_color;
};

class MarkerListFormatter final : public ListFormatter
{
public:
    MarkerListFormatter(QString marker, QString listMarker, TextFont font);
    TextFont font() const override { return m_font; }
    QString marker() const { return m_marker; }
    std::optional<qint64> itemValue(const QTextDocument* document, int position) const override;
    TextAttachment newMarker(const QTextDocument* document, int position) const override;

protected:
    std::optional<std::pair<int, TextAttachment>> typedMarker(const QString& text) const override;

private:
    QString m_marker;
    QString m_listMarker;
    TextFont m_font;
};

class DigitListFormatter final : public ListFormatter
{
public:
    explicit DigitListFormatter(TextFont font);
    TextFont font() const override { return m_font; }
    std::optional<qint64> itemValue(const QTextDocument* document, int position) const override;
    std::optional<qint64> pastedItemNumber(const QString& line) const override;
    TextAttachment newMarker(const QTextDocument* document, int position) const override;
    TextAttachment marker(qint64 number) const;

protected:
    std::optional<std::pair<int, TextAttachment>> typedMarker(const QString& text) const override;

private:
    TextFont m_font;
};

} // namespace Brannox
