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
list(APPEND BRANNOX_SOURCES
    Foundation/LogLevel.h Foundation/LogSink.h
    Foundation/JournalLogSink.h Foundation/JournalLogSink.cpp
    Foundation/Sherlog.h Foundation/Sherlog.cpp
)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBSYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
list(APPEND BRANNOX_PRIVATE_LINK PkgConfig::LIBSYSTEMD)
list(APPEND BRANNOX_SOURCES
    Foundation/JsonCoding.h Foundation/DefaultsValue.h
    Foundation/UserDefaults.h Foundation/UserDefaults.cpp
    Foundation/UserDefault.h Foundation/CodableUserDefault.h
)
