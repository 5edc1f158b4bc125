#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace Brannox {

/// A text thrown as an error: its description for the user is the text itself, nothing added.
class TextError : public std::exception
{
public:
    explicit TextError(QString text)
        : m_text(std::move(text))
        , m_utf8(m_text.toUtf8())
    {}

    QString errorDescription() const { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

} // namespace Brannox
