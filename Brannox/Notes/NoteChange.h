#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

namespace Brannox {

/// One announcement of the notes store: a note is about to be saved or deleted.
struct NoteChange
{
    enum class Type
    {
        update,
        remove,
    };

    QString id;
    Type type = Type::update;
    /// For a save: the widget that saved, or none when `objectClass` names the class that did.
    const QObject* object = nullptr;
    const QMetaObject* objectClass = nullptr;

    friend bool operator==(const NoteChange&, const NoteChange&) = default;
};

} // namespace Brannox

Q_DECLARE_METATYPE(Brannox::NoteChange)
