list(APPEND BRANNOX_SOURCES
    Web/BrowserWidget.h Web/BrowserWidget.cpp
    Web/BrowserWidgetViewModel.h Web/BrowserWidgetViewModel.cpp
    Web/WebEngineStart.h Web/WebEngineStart.cpp
    Web/WebKinds.cpp
    Web/WidgetWebEngine.h Web/WidgetWebEngine.cpp
    Web/WidgetWebProfile.h Web/WidgetWebProfile.cpp
    Web/WidgetWebViewController.h Web/WidgetWebViewController.cpp
)
list(APPEND BRANNOX_QML_FILES
    Web/BrowserControlView.qml
    Web/BrowserSymbolButton.qml
    Web/BrowserWidgetView.qml
    Web/WidgetWebView.qml
)
