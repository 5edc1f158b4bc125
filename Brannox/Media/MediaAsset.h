#pragma once

#include <QString>
#include <QUrl>

namespace Brannox {

/// One item of the photo library: its identifier there and the file that holds it.
struct MediaAsset
{
    QString localIdentifier;
    QUrl url;

    friend bool operator==(const MediaAsset&, const MediaAsset&) = default;
};

/// A live photo: a picture and the short movie taken with it.
struct LivePhoto
{
    QUrl photo;
    QUrl movie;

    friend bool operator==(const LivePhoto&, const LivePhoto&) = default;
};

} // namespace Brannox
