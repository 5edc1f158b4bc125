#pragma once

#include <QObject>
#include <QRectF>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QQuickItem;

namespace Brannox {
class Clock;
class ClockTimer;
class ModalWindow;
class UserDefaults;
} // namespace Brannox

namespace Tirvelle {

class DesktopServer;
class SettingsContext;
class SettingsQmlEngine;

/// The once-only card that offers the Sonoma grid: 30 s after `start()` it appears 16 points
/// inside the top-right corner of the screen that was under the mouse at the start, unless it
/// was closed at an earlier launch or the grid is already `sonoma`. Closing it (its close
/// button, or its switch) records its identifier under "shownFeatureIDs", so it never comes
/// again; a card left open at quitting comes again at a later launch.
class FeatureNotice : public QObject
{
    Q_OBJECT

public:
    static constexpr auto kShownFeatureIDsKey = QLatin1StringView("shownFeatureIDs");
    static constexpr auto kSonomaGridID = QLatin1StringView("sonoma-grid");
    static constexpr auto kDelay = std::chrono::seconds(30);
    static constexpr QSizeF kSize{344, 164};

    struct Environment
    {
        SettingsContext& context;
        const DesktopServer& desktop;
        Brannox::UserDefaults& defaults;
        Brannox::Clock& clock;
    };

    explicit FeatureNotice(Environment environment, QObject* parent = nullptr);
    ~FeatureNotice() override;

    /// Notes the screen under the mouse and starts the wait; without a screen there is no
    /// notice this launch.
    void start();

    /// The card's frame in desktop coordinates for a screen's visible frame.
    static QRectF frame(const QRectF& visibleFrame);
    /// The identifiers of the notices already closed.
    QList<QString> shownFeatureIDs() const;

    /// The open card's window; none when no card is open.
    Brannox::ModalWindow* window() const { return m_window.get(); }

Q_SIGNALS:
    void shown();
    void closed();

private:
    void showIfNeeded();
    void finish();

    Environment m_environment;
    std::optional<QRectF> m_frame;
    std::unique_ptr<Brannox::ClockTimer> m_wait;
    std::unique_ptr<SettingsQmlEngine> m_engine;
    std::unique_ptr<QQuickItem> m_view;
    std::unique_ptr<Brannox::ModalWindow> m_window;
};

} // namespace Tirvelle
