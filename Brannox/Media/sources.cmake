list(APPEND BRANNOX_SOURCES
    Media/MediaOrientation.h
    Media/MediaSourceKind.h
    Media/MediaSourceKeys.h
    Media/MediaAsset.h
    Media/MediaSource.h Media/MediaSource.cpp
    Media/PhotoSource.h Media/PhotoSource.cpp
    Media/VideoSource.h
    Media/MediaSourceFactory.h Media/MediaSourceFactory.cpp
    Media/PhotoItem.h Media/PhotoItem.cpp
    Media/VideoItem.h Media/VideoItem.cpp
    Media/PlayerRepeatMode.h
    Media/FileBookmark.h Media/FileBookmark.cpp
    Media/FilesSource.h Media/FilesSource.cpp
    Media/MediaTemporaryFolder.h Media/MediaTemporaryFolder.cpp
    Media/PictureFile.h Media/PictureFile.cpp
    Media/LocalURLSource.h Media/LocalURLSource.cpp
    Media/LibraryAsset.h
    Media/LibraryManager.h Media/LibraryManager.cpp
    Media/LibraryAlbumSource.h Media/LibraryAlbumSource.cpp
    Media/RemoteURLSource.h Media/RemoteURLSource.cpp
    Media/DataSource.h Media/DataSource.cpp
    Media/CatsSource.h Media/CatsSource.cpp
    Media/ShareItem.h Media/ShareItem.cpp
    Media/DesktopShare.h Media/DesktopShare.cpp
    Media/FreedesktopShare.h Media/FreedesktopShare.cpp
    Media/MediaShare.h Media/MediaShare.cpp
    Media/MediaWidget.h Media/MediaWidget.cpp
    Media/PhotosWidget.h Media/PhotosWidget.cpp
    Media/MediaHistory.h
    Media/PhotoSequence.h Media/PhotoSequence.cpp
    Media/PhotoKeyMonitor.h Media/PhotoKeyMonitor.cpp
    Media/VideoWidget.h Media/VideoWidget.cpp
    Media/MediaPlayerModule.h Media/MediaPlayerModule.cpp
    Media/MediaKinds.cpp
)
list(APPEND BRANNOX_QML_FILES
    Media/LibraryPermissionPrompt.qml
    Media/PhotosWidgetView.qml
    Media/ShareMediaButton.qml
    Media/VideoWidgetView.qml
)
# The video kind's sample clip, made by scripts/make-video-sample.
list(APPEND BRANNOX_RESOURCES
    Media/SampleClip.mp4
)
