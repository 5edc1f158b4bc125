#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Web/BrowserWidgetViewModel.h"

#include <QString>

#include <memory>

namespace Brannox {

template<typename Kind>
class StoredProperties;

/// The browser widget: one web page chosen by the user, filling the widget. Stores "url" (the
/// page, rewritten to wherever the user browses), "refreshEnabled" and "refresh" (a periodic
/// reload and its period in seconds), "desktopVersion" (a change reloads the pages) and
/// "showToolbar" (the toolbar on hover). Its one view model drives the web view of every window
/// that shows it.
///
/// "url" is also the key of a web-address photo background, which no browser has: a stored
/// browser comes back without a window background unless "photoSource" names one.
class BrowserWidget : public BaseWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(bool desktopVersion READ desktopVersion WRITE setDesktopVersion NOTIFY
                   desktopVersionChanged)
    Q_PROPERTY(bool refreshEnabled READ refreshEnabled WRITE setRefreshEnabled NOTIFY
                   refreshEnabledChanged)
    Q_PROPERTY(double refresh READ refresh WRITE setRefresh NOTIFY refreshChanged)
    Q_PROPERTY(bool showToolbar READ showToolbar WRITE setShowToolbar NOTIFY showToolbarChanged)
    Q_PROPERTY(Brannox::BrowserWidgetViewModel* viewModel READ viewModel CONSTANT)

public:
    static constexpr QLatin1StringView type{"browser"};
    static constexpr QLatin1StringView urlKey{"url"};
    static constexpr QLatin1StringView refreshEnabledKey{"refreshEnabled"};
    static constexpr QLatin1StringView refreshKey{"refresh"};
    static constexpr QLatin1StringView desktopVersionKey{"desktopVersion"};
    static constexpr QLatin1StringView showToolbarKey{"showToolbar"};
    /// Seconds between automatic reloads unless set.
    static constexpr double defaultRefresh = 300;
    static QString defaultAddress();

    /// The default page, extra large, refreshing off every 300 s, desktop version and toolbar
    /// off; the Bool changes nothing.
    explicit BrowserWidget(bool forPreview, QObject* parent = nullptr);
    /// Never fails: a missing or mistyped key takes its default; a missing or mistyped "url" is
    /// the empty text (no page until the user types one), not the default page.
    explicit BrowserWidget(const Components& components, QObject* parent = nullptr);
    ~BrowserWidget() override;
    static const StoredProperties<BrowserWidget>& storedProperties();

    Components components() const override;

    QString url() const { return m_url; }
    void setUrl(const QString& url);
    bool desktopVersion() const { return m_desktopVersion; }
    void setDesktopVersion(bool on);
    bool refreshEnabled() const { return m_refreshEnabled; }
    void setRefreshEnabled(bool on);
    double refresh() const { return m_refresh; }
    void setRefresh(double seconds);
    bool showToolbar() const { return m_showToolbar; }
    void setShowToolbar(bool show);

    /// Made the first time it is asked for, kept for the widget's life.
    BrowserWidgetViewModel* viewModel();

Q_SIGNALS:
    void urlChanged();
    void desktopVersionChanged();
    void refreshEnabledChanged();
    void refreshChanged();
    void showToolbarChanged();

private:
    QString m_url;
    bool m_desktopVersion{};
    bool m_refreshEnabled{};
    double m_refresh{};
    bool m_showToolbar{};
    std::unique_ptr<BrowserWidgetViewModel> m_viewModel;
};

} // namespace Brannox
