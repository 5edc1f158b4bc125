list(APPEND TIRVELLE_SOURCES
    SidePanel/MenuVisibility.h SidePanel/MenuVisibility.cpp
    SidePanel/MenuUpdateCard.h SidePanel/MenuUpdateCard.cpp
    SidePanel/TapDebounce.h SidePanel/TapDebounce.cpp
    SidePanel/WidgetsContainer.h SidePanel/WidgetsContainer.cpp
    SidePanel/WidgetPreviewHost.h SidePanel/WidgetPreviewHost.cpp
    SidePanel/MenuContext.h SidePanel/MenuContext.cpp
    SidePanel/MenuWindowController.h SidePanel/MenuWindowController.cpp
)
list(APPEND TIRVELLE_QML_FILES
    SidePanel/MenuView.qml
    SidePanel/MenuUpdateCardView.qml
    SidePanel/MenuWidgetCell.qml
    SidePanel/MenuContextMenu.qml
    SidePanel/ImagePreviewView.qml
    SidePanel/VideoPreviewView.qml
)
