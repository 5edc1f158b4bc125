#include "Brannox/Notes/NotesLinks.h"

#include <QRegularExpression>
#include <QUrl>

namespace Brannox::NotesLinks {

QList<Match> find(const QString& text)
{
    // A web address with its scheme or starting "www.", or a mail address; closing
    // punctuation is the sentence's, not the address's.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<![\w@.])(?:(?:https?://|www\.)[^\s<>"]+[^\s<>".,;:!?'()\[\]{}]|)"
                       R"([\w.%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QList<Match> result;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString found = match.captured();
        QString address = found;
        if (found.startsWith(u"www.", Qt::CaseInsensitive))
            address = QStringLiteral("http://") + found;
        else if (!found.contains(u"://"))
            address = QStringLiteral("mailto:") + found;
        if (!QUrl(address, QUrl::StrictMode).isValid())
            continue;
        result.append({match.capturedStart(), match.capturedLength(), address});
    }
    return result;
}

bool opens(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

} // namespace Brannox::NotesLinks
