/*
 * Gives every caller one shared stream, built on first use and kept until exit.
 */
#include "Brannox/Notes/NotesChangeStream.h"

namespace Brannox {

NotesChangeStream& NotesChangeStream::shared()
{
    static NotesChangeStream stream;
    return stream;
}

} // namespace Brannox
