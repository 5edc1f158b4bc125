list(APPEND TIRVELLE_SOURCES
    Options/OptionsPage.h
    Options/CustomOptionsWidget.h Options/CustomOptionsWidget.cpp
    Options/BackgroundPhotoRowModel.h Options/BackgroundPhotoRowModel.cpp
    Options/FileSourceImport.h Options/FileSourceImport.cpp
    Options/PhotoLibraryAccess.h Options/PhotoLibraryAccess.cpp
    Options/PhotoPickerModel.h Options/PhotoPickerModel.cpp
)
list(APPEND TIRVELLE_QML_FILES
    Options/BackgroundPhotoRow.qml
    Options/BackgroundPhotoParametersRow.qml
    Options/FileSourceRow.qml
    Options/FileSourceDialog.qml
    Options/AlbumSourceRow.qml
    Options/PhotoSourceRow.qml
    Options/PhotoPicker.qml
    Options/PhotoPermissionRow.qml
)
