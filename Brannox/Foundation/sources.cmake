list(APPEND BRANNOX_SOURCES
    Foundation/FrameworkInfo.h Foundation/FrameworkInfo.cpp
)
list(APPEND BRANNOX_SOURCES
    Foundation/RawEnum.h
    Foundation/GridSize.h
    Foundation/WidgetSizeType.h Foundation/WidgetSizeType.cpp
    Foundation/PaletteColor.h Foundation/PaletteColor.cpp
    Foundation/WidgetColor.h Foundation/WidgetColor.cpp
)
