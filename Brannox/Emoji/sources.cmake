list(APPEND BRANNOX_SOURCES
    Emoji/Emoji.h Emoji/Emoji.cpp
    Emoji/EmojiCatalogue.h Emoji/EmojiCatalogue.cpp
    Emoji/EmojiGridModel.h Emoji/EmojiGridModel.cpp
    Emoji/EmojiGroupIcon.h Emoji/EmojiGroupIcon.cpp
    Emoji/EmojiKinds.cpp
    Emoji/EmojiStore.h Emoji/EmojiStore.cpp
    Emoji/EmojiWidget.h Emoji/EmojiWidget.cpp
    Emoji/Pasteboard.h Emoji/Pasteboard.cpp
    Emoji/SkinTone.h Emoji/SkinTone.cpp
)
list(APPEND BRANNOX_QML_FILES
    Emoji/EmojiWidgetView.qml
    Emoji/EmojiView.qml
    Emoji/TonePicker.qml
)
# The catalogue is made by tools/emoji-catalogue from a package under its own licence.
list(APPEND BRANNOX_RESOURCES
    Emoji/emojis.json
    Emoji/emojis-LICENSE.txt
)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/emojis-LICENSE.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})
