/*
 * Gives every source a fresh identifier and builds its stored components from the kind's own keys
 * plus the kind text.
 */
#include "Brannox/Media/MediaSource.h"

#include "Brannox/Media/MediaSourceKeys.h"

namespace Brannox {

MediaSource::MediaSource()
    : m_id(QUuid::createUuid())
{}

MediaSource::~MediaSource() = default;

Components MediaSource::components() const
{
    Components result = subcomponents();
    if (const auto sourceKind = kind())
        result.insert(MediaSourceKeys::photoSource, toRaw(*sourceKind));
    return result;
}

} // namespace Brannox
