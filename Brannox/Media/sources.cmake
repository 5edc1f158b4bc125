list(APPEND BRANNOX_SOURCES
    Media/MediaOrientation.h
    Media/MediaSourceKind.h
    Media/MediaSourceKeys.h
    Media/MediaAsset.h
    Media/MediaSource.h Media/MediaSource.cpp
    Media/PhotoSource.h
    Media/VideoSource.h
    Media/MediaSourceFactory.h Media/MediaSourceFactory.cpp
    Media/PhotoItem.h Media/PhotoItem.cpp
    Media/VideoItem.h Media/VideoItem.cpp
    Media/PlayerRepeatMode.h
)
