list(APPEND BRANNOX_SOURCES
    Resources/NamedColors.h Resources/NamedColors.cpp
    Resources/NamedImages.h Resources/NamedImages.cpp
    Resources/ColorResource.h Resources/ColorResource.cpp
    Resources/ImageResource.h Resources/ImageResource.cpp
    Resources/FrameworkResources.h Resources/FrameworkResources.cpp
)
# The images are drawn by tools/resource-generator; the colours are data.
file(GLOB _brannox_images RELATIVE ${CMAKE_CURRENT_LIST_DIR}/..
    ${CMAKE_CURRENT_LIST_DIR}/Images/*.svg ${CMAKE_CURRENT_LIST_DIR}/Images/*.png)
list(SORT _brannox_images)
list(APPEND BRANNOX_RESOURCES
    Resources/Colors.json
    ${_brannox_images}
    Resources/Images/NotoColorEmoji-LICENSE.txt
)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/Images/NotoColorEmoji-LICENSE.txt
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
