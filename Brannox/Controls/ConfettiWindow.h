#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace Brannox {

class CompositingManager;
class ModalWindow;

/// A one-call celebration: `show()` opens a transparent, input-transparent window over the
/// screen under the mouse, fires one burst of confetti in it and closes it 10 s later. At most
/// one confetti window is open; a new one replaces the old. Without a compositing manager a
/// transparent window would paint the screen black, so then nothing is shown.
class ConfettiWindow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr std::chrono::milliseconds defaultCloseDelay{10'000};
    /// The area used when no screen holds the mouse.
    static constexpr QSize fallbackSize{1920, 1080};

    /// The first of `screens` (in order) that contains `mouse`, as an index.
    static std::optional<qsizetype> screenUnderMouse(const QList<QRect>& screens, QPoint mouse);
    /// The confetti window's frame: the screen under the mouse, or the fallback size centred on
    /// `mainScreen`.
    static QRect frameFor(const QList<QRect>& screens, QPoint mouse, const QRect& mainScreen);

    /// `engine` builds the confetti view (none: an engine of its own, made on first use).
    ConfettiWindow(const CompositingManager& compositing, std::chrono::milliseconds closeDelay,
                   QQmlEngine* engine = nullptr, QObject* parent = nullptr);
    ~ConfettiWindow() override;

    /// The process's confetti window, made on first use with the installed compositing manager.
    static ConfettiWindow& shared();
    /// QML's `ConfettiWindow` is the shared one.
    static ConfettiWindow* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE void show();
    Q_INVOKABLE void close();

    /// The window open now, if any.
    ModalWindow* currentWindow() const { return m_current; }

Q_SIGNALS:
    void currentWindowChanged();

private:
    QQmlEngine* engine();
    void forget(ModalWindow* window);

    const CompositingManager& m_compositing;
    std::chrono::milliseconds m_closeDelay;
    QPointer<QQmlEngine> m_engine;
    bool m_ownsEngine = false;
    QPointer<ModalWindow> m_current;
};

} // namespace Brannox
