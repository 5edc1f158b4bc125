// Runs shared controls on a real desktop for the desktop tests, and reports on stdout.
//
//   controls-probe focus      two windows "focus-probe-A" and "focus-probe-B", each with its
//                             WindowFocusStatus; prints "A true", "B false", ... on every change
//   controls-probe confetti   shows the confetti window at once; prints "shown X Y W H" or
//                             "no confetti", then "closed" when it has gone; quits 2 s later
//   controls-probe popover    a window on the left monitor moved to the right one, and at once
//                             a popover beside it; prints "popover X Y W H", then quits

#include "Brannox/Controls/ConfettiWindow.h"
#include "Brannox/Controls/ModalWindow.h"
#include "Brannox/Controls/PopoverWindow.h"
#include "Brannox/Controls/WindowFocusStatus.h"
#include "Brannox/Platform/SystemClock.h"
#include "tests/Support/ProbeBackends.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

int focus()
{
    std::vector<std::unique_ptr<QQuickWindow>> windows;
    std::vector<std::unique_ptr<Brannox::WindowFocusStatus>> statuses;
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B")}) {
        auto window = std::make_unique<QQuickWindow>();
        window->setTitle(QStringLiteral("focus-probe-") + name);
        window->setGeometry(name == QLatin1String("A") ? 100 : 500, 100, 300, 200);
        window->setColor(Qt::darkCyan);
        auto status = std::make_unique<Brannox::WindowFocusStatus>(window.get());
        QObject::connect(
            status.get(), &Brannox::WindowFocusStatus::isKeyWindowChanged,
            [name, s = status.get()] {
                say(name + (s->isKeyWindow() ? QStringLiteral(" true") : QStringLiteral(" false")));
            });
        window->show();
        windows.push_back(std::move(window));
        statuses.push_back(std::move(status));
    }
    say(QStringLiteral("ready"));
    return QGuiApplication::exec();
}

int confetti()
{
    Brannox::ConfettiWindow& confetti = Brannox::ConfettiWindow::shared();
    QObject::connect(&confetti, &Brannox::ConfettiWindow::currentWindowChanged, [&confetti] {
        if (confetti.currentWindow())
            return;
        say(QStringLiteral("closed"));
        QTimer::singleShot(2000, qGuiApp, &QCoreApplication::quit);
    });
    QTimer::singleShot(0, &confetti, [&confetti] {
        confetti.show();
        const Brannox::ModalWindow* window = confetti.currentWindow();
        if (!window) {
            say(QStringLiteral("no confetti"));
            QTimer::singleShot(500, qGuiApp, &QCoreApplication::quit);
            return;
        }
        const QRect frame = window->geometry();
        say(QStringLiteral("shown %1 %2 %3 %4")
                .arg(frame.x())
                .arg(frame.y())
                .arg(frame.width())
                .arg(frame.height()));
    });
    return QGuiApplication::exec();
}

// The popover opens in the same turn of the event loop as the move, before the window system's
// news of the window's new screen is handled.
int popover()
{
    QQuickWindow window;
    window.setTitle(QStringLiteral("popover-probe"));
    window.setGeometry(100, 100, 300, 200);
    window.setColor(Qt::darkCyan);
    window.show();
    Brannox::PopoverWindow popover;
    popover.setContentSize(QSizeF(200, 120));
    popover.setPlacement(Brannox::PopoverWindow::Placement::Beside);
    popover.setAnchorItem(window.contentItem());
    QTimer::singleShot(1000, &window, [&] {
        window.setPosition(2500, 300);
        popover.setPresented(true);
        const QRect frame = popover.geometry();
        say(QStringLiteral("popover %1 %2 %3 %4")
                .arg(frame.x())
                .arg(frame.y())
                .arg(frame.width())
                .arg(frame.height()));
        QTimer::singleShot(500, qGuiApp, &QCoreApplication::quit);
    });
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QSG_RENDER_LOOP", "basic");
    Brannox::SystemClock clock;
    Brannox::Clock::setShared(&clock);
    QGuiApplication app(argc, argv);
    const Tirvelle::Test::ProbeBackends backends;
    const QString mode = app.arguments().value(1);
    if (mode == QLatin1String("focus"))
        return focus();
    if (mode == QLatin1String("confetti"))
        return confetti();
    if (mode == QLatin1String("popover"))
        return popover();
    std::fprintf(stderr, "usage: controls-probe focus|confetti|popover\n");
    return 2;
}
