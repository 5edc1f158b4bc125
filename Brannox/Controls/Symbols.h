#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace Brannox {

/// The one table from the symbol names the code uses ("music.note", "xmark.circle.fill") to
/// glyphs of the Material Icons font (Debian package fonts-material-design-icons-iconfont).
/// A name not in the table has no glyph; add it here rather than spelling a codepoint anywhere
/// else.
class Symbols : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

public:
    using QObject::QObject;

    static QString fontFamily() { return QStringLiteral("Material Icons"); }
    static std::optional<char32_t> codepoint(QStringView name);
    /// Every name of the table, in table order.
    static QStringList names();

    /// The glyph as text for the symbol font; empty for an unknown name.
    Q_INVOKABLE static QString glyph(const QString& name);
};

} // namespace Brannox
