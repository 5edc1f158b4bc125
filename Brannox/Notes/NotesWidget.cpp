#include "Brannox/Notes/NotesWidget.h"

#include "Brannox/Notes/DocumentsManager.h"
#include "Brannox/Notes/NotesArchive.h"

#include <QUuid>

namespace Brannox {

NotesWidget::NotesWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
{
    if (!forPreview)
        m_id = freshIdentifier();
}

NotesWidget::NotesWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{
    if (const auto id = componentString(components.value(idKey))) {
        m_id = *id;
        return;
    }
    m_id = freshIdentifier();
    saveNote(*m_id, legacyNote(components));
}

AttributedText NotesWidget::legacyNote(const Components& components)
{
    if (const auto encoded = componentString(components.value(attributedContentKey))) {
        const QByteArray text = encoded->toLatin1();
        auto bytes = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        // Strict Base64: only the alphabet, padded to whole groups.
        if (bytes && text.size() % 4 == 0 && *encoded == QString::fromLatin1(text)) {
            if (const auto decoded = NotesArchive::decode(*bytes); decoded && *decoded)
                return **decoded;
        }
    }
    return AttributedText(componentString(components.value(contentKey)).value_or(QString()));
}

QString NotesWidget::title() const
{
    return QStringLiteral("Sticky Notes");
}

QString NotesWidget::subtitle() const
{
    return QStringLiteral("Notes you can stick… to your desktop.");
}

QList<WidgetSizeType> NotesWidget::supportedSizeTypes() const
{
    return allSizeTypes();
}

Components NotesWidget::components() const
{
    return appending(BaseWidget::components(), QString(idKey), m_id);
}

void NotesWidget::setId(std::optional<QString> id)
{
    setPublished(this, m_id, std::move(id), &NotesWidget::idChanged);
}

void NotesWidget::setIdText(const QString& id)
{
    setId(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
}

void NotesWidget::newNote()
{
    setId(freshIdentifier());
}

void NotesWidget::save(const AttributedText& content)
{
    if (m_id)
        store(*m_id, content, this);
}

QString NotesWidget::freshIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void NotesWidget::saveNote(const QString& id, const AttributedText& content)
{
    store(id, content, nullptr);
}

void NotesWidget::store(const QString& id, const AttributedText& content, const QObject* sender)
{
    const auto archive = NotesArchive::encode(content);
    if (!archive)
        return;
    // Errors are dropped: the editor keeps the text and the next save tries again.
    (void)DocumentsManager::save(*archive, id, content.firstLine(), sender,
                                 sender ? nullptr : &NotesWidget::staticMetaObject);
}

std::optional<AttributedText> NotesWidget::loadNote(const QString& id)
{
    const auto document = DocumentsManager::load(id);
    if (!document)
        return std::nullopt;
    const auto text = NotesArchive::decode(document->content);
    if (!text)
        return std::nullopt;
    return *text;
}

QList<FileHeader> NotesWidget::notes()
{
    return DocumentsManager::headers();
}

void NotesWidget::deleteNote(const QString& id)
{
    DocumentsManager::remove(id);
}

} // namespace Brannox
