list(APPEND BRANNOX_SOURCES
    Music/AppleMusicPlayer.h Music/AppleMusicPlayer.cpp
    Music/ArtworkLoader.h Music/ArtworkLoader.cpp
    Music/MusicFormat.h Music/MusicFormat.cpp
    Music/MprisMusicPlayer.h Music/MprisMusicPlayer.cpp
    Music/MusicKinds.cpp
    Music/MusicPlayer.h Music/MusicPlayer.cpp
    Music/MusicPlayerManager.h Music/MusicPlayerManager.cpp
    Music/MusicProviderType.h
    Music/MusicWidget.h Music/MusicWidget.cpp
    Music/PlaybackState.h
    Music/PlayerStatus.h
    Music/SpotifyPlayer.h Music/SpotifyPlayer.cpp
    Music/Track.h
)
list(APPEND BRANNOX_QML_FILES
    Music/MusicWidgetView.qml
    Music/MusicControlButton.qml
    Music/MusicPlayButton.qml
)
