/*
 * Shows one stopwatch model per offered size in a window built from a QML component. With mirror,
 * a second window shows the last model again. It reports what the views show on stdout so a test
 * outside the process can follow them. After 600 ms it walks each window's item tree for frames
 * named by size. It attaches text reporters to each frame's time and button items, wires lap
 * reports for the main window only, and prints button centres. It then prints "ready" and, with a
 * screenshot, saves the first window and exits.
 */
#include "StopwatchHost.h"

#include "Brannox/Time/StopwatchWidget.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Brannox::StopwatchWidget;
using Brannox::WidgetSizeType;

// Each line is flushed at once, so a reader on a pipe sees it as it happens rather than when a
// buffer fills.
void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Prints one line whenever a shown text of a view changes, read from the view's own item, so
// a test sees what the window shows rather than what the model holds.
class TextReporter : public QObject
{
    Q_OBJECT

public:
    // The reporter is parented to the window, so it lives as long as the window does. Its first
    // report runs here, giving the view's starting state.
    TextReporter(QQuickItem* item, QString prefix, QObject* parent)
        : QObject(parent)
        , m_item(item)
        , m_prefix(std::move(prefix))
    {
        QQmlProperty(item, QStringLiteral("text")).connectNotifySignal(this, SLOT(report()));
        QQmlProperty(item, QStringLiteral("enabled")).connectNotifySignal(this, SLOT(report()));
        report();
    }

public Q_SLOTS:
    void report()
    {
        // The line is the prefix, a space, then the item's text, with " disabled" appended when
        // the item is disabled.
        QString line = m_prefix + QLatin1Char(' ') + m_item->property("text").toString();
        if (!m_item->isEnabled())
            line += QStringLiteral(" disabled");
        // One change can fire both signals, or leave the line as it was. Comparing with the last
        // line prints each distinct state once.
        if (line != m_last)
            say(line);
        m_last = line;
    }

private:
    QQuickItem* m_item;
    QString m_prefix;
    QString m_last;
};

// Repeater and loader delegates are found through the visual tree, not as QObject children.
QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    // Depth-first in child order; returns the root itself when it matches, the first match below
    // it otherwise, and null for a null root or no match.
    if (!root || root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The laps as the model lists them, oldest first.
void reportLaps(const QString& name, const StopwatchWidget* widget)
{
    // The laps are joined by commas. An empty list prints the prefix followed by nothing.
    say(name + QStringLiteral(" laps ") + widget->lapTexts().join(QLatin1Char(',')));
}

// The screen centre of each button, for clicks from outside.
void reportButtons(QQuickWindow* window, QQuickItem* frame, const QString& name)
{
    for (const char* button : {"leftButton", "rightButton"}) {
        auto* item = findItem(frame, QLatin1String(button));
        if (!item)
            continue;
        // The item's centre is mapped to scene coordinates, then to the screen; toPoint rounds it
        // to whole pixels.
        const QPointF local = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        const QPoint global = window->mapToGlobal(local.toPoint());
        say(QStringLiteral("%1 button %2 %3 %4")
                .arg(name, QLatin1String(button))
                .arg(global.x())
                .arg(global.y()));
    }
}

// A created window together with the prefix its reports carry.
struct HostWindow
{
    std::unique_ptr<QQuickWindow> window;
    QString name; // prefix of the frames' names: "" or "mirror-"
};

// Creates one window from the shared component, with the models as a QObject list and a title. If
// the root is not a window, unique_ptr deletes it and null is returned.
std::unique_ptr<QQuickWindow> makeWindow(QQmlEngine& engine, QQmlComponent& component,
                                         const QList<StopwatchWidget*>& widgets,
                                         const QString& title)
{
    QVariantList list;
    for (StopwatchWidget* widget : widgets)
        list.append(QVariant::fromValue(static_cast<QObject*>(widget)));
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("widgets"), list}, {QStringLiteral("titleText"), title}}));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window)
        return nullptr;
    // Ownership of a valid window moves from root to the returned pointer.
    root.release();
    Q_UNUSED(engine);
    return std::unique_ptr<QQuickWindow>(window);
}

} // namespace

int runStopwatchHost(const QString& screenshot, bool mirror)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/widget-host/StopwatchSizes.qml")));
    if (!component.isReady()) {
        qWarning("%s", qPrintable(component.errorString()));
        return 1;
    }

    std::vector<std::unique_ptr<StopwatchWidget>> models;
    QList<StopwatchWidget*> widgets;
    // A temporary stopwatch supplies the offered sizes, and one model is made per size in that
    // order.
    for (const WidgetSizeType size : StopwatchWidget(false).supportedSizeTypes()) {
        auto widget = std::make_unique<StopwatchWidget>(false);
        widget->editWindow([size](Brannox::WidgetWindow& window) { window.setSizeType(size); });
        widget->setPreview(false);
        widgets.append(widget.get());
        models.push_back(std::move(widget));
    }

    std::vector<HostWindow> windows;
    windows.push_back(
        {makeWindow(engine, component, widgets, QStringLiteral("widget-host: stopwatch")),
         QString()});
    if (mirror) {
        // The mirror shares the last model in offered order and shows only that one frame.
        StopwatchWidget* large = widgets.last();
        windows.push_back({makeWindow(engine, component, {large},
                                      QStringLiteral("widget-host: stopwatch mirror")),
                           QStringLiteral("mirror-")});
    }
    // Both windows are created before either is checked; a null window returns 1.
    for (const HostWindow& host : windows) {
        if (!host.window) {
            qWarning("The stopwatch sizes are not a window");
            return 1;
        }
    }

    // Windows are placed left to right at y = 40 with 40 px between them.
    int x = 40;
    for (const HostWindow& host : windows) {
        host.window->setPosition(x, 40);
        host.window->show();
        x += host.window->width() + 40;
    }

    // Once mapped and laid out: the reports a test reads, then the screenshot.
    QTimer::singleShot(600, [&windows, &widgets, screenshot] {
        for (const HostWindow& host : windows) {
            for (StopwatchWidget* widget : widgets) {
                const QString frameName = QStringLiteral("frame-") + widget->sizeTypeText();
                // A window with no frame for this size, such as the mirror for every other size,
                // is skipped.
                auto* frame = findItem(host.window->contentItem(), frameName);
                if (!frame)
                    continue;
                const QString name = host.name + widget->sizeTypeText();
                const std::pair<const char*, const char*> shownItems[] = {
                    {"timeText", "time"}, {"leftButton", "left"}, {"rightButton", "right"}};
                for (const auto& [item, what] : shownItems) {
                    if (auto* shown = findItem(frame, QLatin1String(item)))
                        new TextReporter(shown, name + QLatin1Char(' ') + QLatin1String(what),
                                         host.window.get());
                }
                // Laps come from the model, which the mirror shares, so they are reported once,
                // from the main window.
                if (host.name.isEmpty()) {
                    QObject::connect(widget, &StopwatchWidget::lapTextsChanged, widget,
                                     [name, widget] { reportLaps(name, widget); });
                    reportLaps(name, widget);
                }
                // Button centres are printed for every window, the mirror included, so a test can
                // click either.
                reportButtons(host.window.get(), frame, name);
            }
        }
        // "ready" follows every first report, since each reporter prints as it is constructed.
        say(QStringLiteral("ready"));
        if (!screenshot.isEmpty()) {
            // Only the first window is grabbed.
            QQuickWindow* window = windows.front().window.get();
            QCoreApplication::exit(window->grabWindow().save(screenshot) ? 0 : 1);
        }
    });
    return QGuiApplication::exec();
}

#include "StopwatchHost.moc"
