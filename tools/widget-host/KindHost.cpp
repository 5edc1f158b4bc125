/*
 * Shows every size of one widget kind in a light and a dark pane of a KindSizes.qml window, with
 * an optional mirror window, and reports on standard output what the views show, for a test to
 * read. runKind makes one widget model per pane and size, hands them to QML through makeWindow
 * and, after a delay, attaches a ViewReporter to each view it finds by object name. Reporters
 * print a text or a button position again only when it changes after a drawn frame. printKinds
 * instead prints every kind's sample components as one compact JSON object.
 */
#include "KindHost.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/WidgetRegistry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace WidgetHost {

namespace {

using Brannox::BaseWidget;
using Brannox::WidgetSizeType;

void say(const QString& line)
{
    // Flushes each line, because standard output to a pipe is buffered and the test reads lines as
    // they come.
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Reports what one view shows, read from its items after every frame the window draws, so a
// test sees what is on screen rather than what the model holds.
class ViewReporter : public QObject
{
public:
    // Parented to the view, so the reporter is deleted together with it.
    ViewReporter(QQuickWindow* window, QQuickItem* view, QString name)
        : QObject(view)
        , m_window(window)
        , m_view(view)
        , m_name(std::move(name))
    {
        // A queued connection runs scan from the reporter's event loop, not wherever the window
        // emits the signal.
        connect(window, &QQuickWindow::frameSwapped, this, &ViewReporter::scan,
                Qt::QueuedConnection);
        // The first scan reports the state before any frame is drawn.
        scan();
    }

private:
    void collect(QQuickItem* item, QMap<QString, QStringList>& texts,
                 QMap<QString, QPoint>& buttons)
    {
        // An invisible item hides its whole subtree, so its children are not visited.
        if (!item->isVisible())
            return;
        const QString name = item->objectName();
        // Only named items report, and the view itself is left out even though it has a name,
        // which serves as the report's prefix.
        if (!name.isEmpty() && item != m_view) {
            // Items sharing a name have their texts joined in tree order; a disabled one is
            // marked, as in "Start,Reset disabled".
            if (item->metaObject()->indexOfProperty("text") >= 0) {
                QString text = item->property("text").toString();
                if (!item->isEnabled())
                    text += QStringLiteral(" disabled");
                texts[name].append(text);
            }
            // A button's centre is mapped through the scene to screen coordinates, a point a test
            // can click.
            if (name.endsWith(QLatin1String("Button"))) {
                const QPointF centre =
                    item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
                buttons[name] = m_window->mapToGlobal(centre.toPoint());
            }
        }
        for (QQuickItem* child : item->childItems())
            collect(child, texts, buttons);
    }

    void scan()
    {
        QMap<QString, QStringList> texts;
        QMap<QString, QPoint> buttons;
        collect(m_view, texts, buttons);
        // A name no longer shown reports an empty text once.
        for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
            if (!texts.contains(it.key()))
                texts.insert(it.key(), {});
        }
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            const QString shown = it.value().join(QLatin1Char(','));
            // Only a new name or a changed text is printed.
            if (m_texts.contains(it.key()) && m_texts.value(it.key()) == shown)
                continue;
            m_texts.insert(it.key(), shown);
            say(QStringLiteral("%1 %2 %3").arg(m_name, it.key(), shown));
        }
        for (auto it = buttons.cbegin(); it != buttons.cend(); ++it) {
            // value() returns QPoint() for a missing key, so a new button at (0, 0) would match
            // without the contains check.
            if (m_buttons.value(it.key()) == it.value() && m_buttons.contains(it.key()))
                continue;
            m_buttons.insert(it.key(), it.value());
            say(QStringLiteral("%1 button %2 %3 %4")
                    .arg(m_name, it.key())
                    .arg(it.value().x())
                    .arg(it.value().y()));
        }
    }

    QQuickWindow* m_window;
    QQuickItem* m_view;
    QString m_name;
    // The last text reported per name; m_buttons likewise keeps positions, and a button that
    // vanishes is never reported as gone.
    QMap<QString, QString> m_texts;
    QMap<QString, QPoint> m_buttons;
};

// Repeater delegates are found through the visual tree, not as QObject children.
QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    // A depth-first search in tree order returns the first match; a null root gives null.
    if (!root || root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// One column of the window: its theme, the prefix added to each view's object name, and the
// widgets it shows.
struct Pane
{
    bool dark = false;
    QString prefix;
    QList<BaseWidget*> widgets;
};

std::unique_ptr<QQuickWindow> makeWindow(QQmlComponent& component, const QList<Pane>& panes,
                                         const QString& title)
{
    // Each pane becomes a QVariantMap with its widgets as QObject pointers, the form passed to QML
    // as panes.
    QVariantList list;
    for (const Pane& pane : panes) {
        QVariantList widgets;
        for (BaseWidget* widget : pane.widgets)
            widgets.append(QVariant::fromValue(static_cast<QObject*>(widget)));
        list.append(QVariantMap{{QStringLiteral("dark"), pane.dark},
                                {QStringLiteral("prefix"), pane.prefix},
                                {QStringLiteral("widgets"), widgets}});
    }
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("panes"), list}, {QStringLiteral("titleText"), title}}));
    // When the root is not a window, or creation failed, null is returned and the unique_ptr
    // deletes any object made.
    if (!qobject_cast<QQuickWindow*>(root.get()))
        return nullptr;
    return std::unique_ptr<QQuickWindow>(qobject_cast<QQuickWindow*>(root.release()));
}

} // namespace

int runKind(const QString& type, std::optional<WidgetSizeType> size, bool mirror,
            const QString& screenshot, const Brannox::Components& components, int delay,
            std::optional<int> hideAfter)
{
    // An unknown type lists the registered kinds and returns 2, as does a size the kind does not
    // offer.
    const auto kind = Brannox::WidgetRegistry::kind(type);
    if (!kind) {
        QStringList types;
        for (const Brannox::WidgetKind& known : Brannox::WidgetRegistry::kinds())
            types.append(known.type);
        qWarning("No widget kind \"%s\"; the kinds are: %s", qPrintable(type),
                 qPrintable(types.join(QStringLiteral(", "))));
        return 2;
    }
    if (size && !kind->sizes.contains(*size)) {
        qWarning("The %s widget does not offer the size %s", qPrintable(type),
                 qPrintable(Brannox::toRaw(*size)));
        return 2;
    }
    // A requested size narrows the panes to that one size; otherwise the kind's sizes are all
    // shown.
    const QList<WidgetSizeType> sizes = size ? QList<WidgetSizeType>{*size} : kind->sizes;

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/widget-host/KindSizes.qml")));
    if (!component.isReady()) {
        qWarning("%s", qPrintable(component.errorString()));
        return 1;
    }

    // models owns every widget for the whole run; the panes hold only raw pointers into it.
    std::vector<std::unique_ptr<BaseWidget>> models;
    // Two panes, light without a prefix and dark with "dark-", so their views' names differ only
    // by the prefix.
    QList<Pane> panes{{false, QString(), {}}, {true, QStringLiteral("dark-"), {}}};
    for (Pane& pane : panes) {
        for (const WidgetSizeType each : sizes) {
            std::unique_ptr<BaseWidget> widget =
                components.isEmpty() ? kind->makePreview(false) : kind->make(components);
            widget->editWindow([each](Brannox::WidgetWindow& window) { window.setSizeType(each); });
            widget->setPreview(false);
            pane.widgets.append(widget.get());
            models.push_back(std::move(widget));
        }
    }

    const QString title = QStringLiteral("widget-host: ") + type;
    std::vector<std::pair<std::unique_ptr<QQuickWindow>, QList<Pane>>> windows;
    // Each window is kept with its panes so the delayed reporter can find each widget's view by
    // name.
    windows.emplace_back(makeWindow(component, panes, title), panes);
    if (mirror) {
        const QList<Pane> mirrored{
            {false, QStringLiteral("mirror-"), {panes.first().widgets.last()}}};
        windows.emplace_back(makeWindow(component, mirrored, title + QStringLiteral(" mirror")),
                             mirrored);
    }
    int x = 40;
    // A null window ends the run with 1 before the event loop; windows are placed left to right,
    // 40 pixels apart.
    for (const auto& [window, shown] : windows) {
        if (!window) {
            qWarning("KindSizes.qml is not a window");
            return 1;
        }
        window->setPosition(x, 40);
        window->show();
        x += window->width() + 40;
    }

    // Once mapped and laid out: the first reports, then the screenshot.
    QTimer::singleShot(delay, [&windows, screenshot] {
        for (const auto& [window, shown] : windows) {
            for (const Pane& pane : shown) {
                for (BaseWidget* widget : pane.widgets) {
                    const QString name = pane.prefix + widget->sizeTypeText();
                    if (QQuickItem* view = findItem(window->contentItem(), name))
                        new ViewReporter(window.get(), view, name);
                }
            }
        }
        // "ready" follows the first reports, because each reporter scans in its constructor.
        say(QStringLiteral("ready"));
        if (!screenshot.isEmpty())
            QCoreApplication::exit(windows.front().first->grabWindow().save(screenshot) ? 0 : 1);
    });
    if (hideAfter) {
        // After hideAfter milliseconds every window is hidden and "hidden" tells the test when.
        QTimer::singleShot(*hideAfter, [&windows] {
            for (const auto& [window, shown] : windows)
                window->hide();
            say(QStringLiteral("hidden"));
        });
    }
    return QGuiApplication::exec();
}

int printKinds()
{
    QJsonObject kinds;
    for (const Brannox::WidgetKind& kind : Brannox::WidgetRegistry::kinds()) {
        // Each kind's preview at its first size supplies the components a fresh widget stores.
        std::unique_ptr<Brannox::BaseWidget> fresh = kind.makePreview(false);
        fresh->editWindow(
            [&kind](Brannox::WidgetWindow& window) { window.setSizeType(kind.sizes.first()); });
        // Through the kind's own reading, so the sample's entries are written as it keeps them.
        const auto stored = Brannox::WidgetRegistry::storedComponents(*fresh);
        // The kind's sample is combined with those stored components and rebuilt into a widget, so
        // its entries come out in the form storage keeps them.
        const auto widget = Brannox::WidgetRegistry::fromStoredComponents(
            Brannox::appending(kind.sample, stored.value_or(Brannox::Components())));
        // A kind that cannot be rebuilt ends the run with 1 before anything is printed.
        if (!widget)
            return 1;
        kinds.insert(kind.type,
                     Brannox::toJsonObject(*Brannox::WidgetRegistry::storedComponents(*widget)));
    }
    // One compact JSON object keyed by kind type, on a single line.
    std::fputs(QJsonDocument(kinds).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
    return 0;
}

} // namespace WidgetHost
