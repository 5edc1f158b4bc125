list(APPEND BRANNOX_SOURCES
    Web/BrowserWidget.h Web/BrowserWidget.cpp
    Web/BrowserWidgetViewModel.h Web/BrowserWidgetViewModel.cpp
    Web/ChatGPTWidget.h Web/ChatGPTWidget.cpp
    Web/TikTokWidget.h Web/TikTokWidget.cpp
    Web/TikTokWidgetViewModel.h Web/TikTokWidgetViewModel.cpp
    Web/WebSites.h Web/WebSites.cpp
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
    Web/ChatGPTWidgetView.qml
    Web/TikTokToolbarButton.qml
    Web/TikTokWebView.qml
    Web/TikTokWidgetView.qml
    Web/WidgetWebView.qml
)
