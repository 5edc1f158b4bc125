#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Web/TikTokWidgetViewModel.h"

#include <memory>

namespace Brannox {

template<typename Kind>
class StoredProperties;

/// The short-video widget: the site's video feed filling the widget. Stores "isSoundEnabled"
/// (false: the pages stay muted) and "isAutoscrollEnabled" (true: the feed moves on when a video
/// ends). Its one view model drives the page of every window that shows it.
class TikTokWidget : public BaseWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    Q_PROPERTY(
        bool isSoundEnabled READ isSoundEnabled WRITE setSoundEnabled NOTIFY isSoundEnabledChanged)
    Q_PROPERTY(bool isAutoscrollEnabled READ isAutoscrollEnabled WRITE setAutoscrollEnabled NOTIFY
                   isAutoscrollEnabledChanged)
    Q_PROPERTY(Brannox::TikTokWidgetViewModel* viewModel READ viewModel CONSTANT)

public:
    static constexpr QLatin1StringView type{"tiktok"};
    static constexpr QLatin1StringView isSoundEnabledKey{"isSoundEnabled"};
    static constexpr QLatin1StringView isAutoscrollEnabledKey{"isAutoscrollEnabled"};

    /// Sound off, autoscroll on, extra large; the Bool changes nothing.
    explicit TikTokWidget(bool forPreview, QObject* parent = nullptr);
    /// Never fails: a missing or mistyped key takes its default.
    explicit TikTokWidget(const Components& components, QObject* parent = nullptr);
    ~TikTokWidget() override;
    static const StoredProperties<TikTokWidget>& storedProperties();

    Components components() const override;

    bool isSoundEnabled() const { return m_soundEnabled; }
    void setSoundEnabled(bool on);
    bool isAutoscrollEnabled() const { return m_autoscrollEnabled; }
    void setAutoscrollEnabled(bool on);

    /// Made the first time it is asked for, kept for the widget's life.
    TikTokWidgetViewModel* viewModel();

Q_SIGNALS:
    void isSoundEnabledChanged();
    void isAutoscrollEnabledChanged();

private:
    bool m_soundEnabled{};
    bool m_autoscrollEnabled{};
    std::unique_ptr<TikTokWidgetViewModel> m_viewModel;
};

} // namespace Brannox
