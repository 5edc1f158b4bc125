list(APPEND TIRVELLE_RESOURCES
    Resources/AppIcon.svg
)
list(APPEND TIRVELLE_RESOURCES
    Resources/Colors.json
    Resources/Images/1.svg
    Resources/Images/2.svg
    Resources/Images/3.svg
    Resources/Images/4.svg
    Resources/Images/QuelvarFullLogo.svg
    Resources/Images/SettingsIcon.svg
    Resources/Images/SonomaGridBackground.svg
    Resources/Images/SonomaGridForeground.svg
    Resources/Images/TeamAvatar.svg
    Resources/Images/Welcome01.svg
    Resources/Images/Welcome02.svg
    Resources/Images/Welcome03.svg
    Resources/Images/browser-l.svg
    Resources/Images/browser-xl.svg
    Resources/Images/chatgpt-l.svg
    Resources/Images/chatgpt-xl.svg
    Resources/Images/macOS.svg
    Resources/Images/music-widget-large.svg
    Resources/Images/music-widget-medium.svg
    Resources/Images/music-widget-small.svg
    Resources/Images/status-icon.svg
    Resources/Images/tiktok-l.svg
    Resources/Images/tiktok-xl.svg
    Resources/Images/welcome-back.svg
    Resources/Images/welcome-done.svg
    Resources/Images/welcome-next.svg
)
# The gallery's preview movies, made by tools/preview-media/make-preview-media.
list(APPEND TIRVELLE_RESOURCES
    Resources/Movies/pelvor.mov
    Resources/Movies/tundal.mov
)
