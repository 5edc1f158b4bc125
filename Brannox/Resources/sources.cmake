list(APPEND BRANNOX_SOURCES
    Resources/ColorResource.h Resources/ColorResource.cpp
)
list(APPEND BRANNOX_RESOURCES
    Resources/Colors.json
)
