#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Web/WidgetWebViewController.h"

namespace Brannox {

/// The chat widget: the chat service's page filling the widget. It stores nothing of its own.
/// Each window gets its own page (`makeWebView()`), out of sight while a navigation runs and
/// shown once the page has its style (no sideways overflow, no small notice line), or as soon
/// as a navigation fails, so a failed load never leaves the widget blank. Sideways wheel
/// scrolling never reaches the page.
class ChatGPTWidget : public BaseWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    Q_PROPERTY(QString startPage READ startPage CONSTANT)

public:
    static constexpr QLatin1StringView type{"chatGPT"};

    /// Extra large; the Bool changes nothing.
    explicit ChatGPTWidget(bool forPreview, QObject* parent = nullptr);
    /// Only the window's keys; extra large when they name no size.
    explicit ChatGPTWidget(const Components& components, QObject* parent = nullptr);
    ~ChatGPTWidget() override;

    /// What each window loads when it appears.
    static QString startPage();

    /// A new window's page, prepared as above; it goes when its view goes.
    Q_INVOKABLE Brannox::WidgetWebViewController* makeWebView();
    /// Sets up `page` as a chat page (what `makeWebView()` does to each of its own).
    static void prepare(WidgetWebViewController& page);
};

} // namespace Brannox
