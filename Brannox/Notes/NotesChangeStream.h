#pragma once

#include "Brannox/Notes/NoteChange.h"

#include <QObject>

namespace Brannox {

/// The process-wide stream of the notes store's changes. Each arrives synchronously, inside the
/// save or delete that sends it and before the file is touched; there is no history.
class NotesChangeStream : public QObject
{
    Q_OBJECT

public:
    static NotesChangeStream& shared();

    void send(const NoteChange& change) { Q_EMIT changed(change); }

Q_SIGNALS:
    void changed(const Brannox::NoteChange& change);
};

} // namespace Brannox
