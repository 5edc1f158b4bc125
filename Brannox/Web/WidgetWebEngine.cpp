/*
 * Backs the QML singleton that web widget views consult before showing a page: whether the engine
 * can run, which QML file to load, when to start, and which profile to use. viewUrl starts the
 * engine and imports its QML module, once per process, before any view file naming web types is
 * loaded. During that import, one known registration warning is filtered out of the log.
 * afterFirstFrame holds a view's start until its window has put a frame on screen, and profile
 * hands out WidgetWebProfile objects made with this singleton's QML engine.
 */
#include "Brannox/Web/WidgetWebEngine.h"

#include "Brannox/Web/WebEngineStart.h"
#include "Brannox/Web/WidgetWebProfile.h"

#include "Brannox/Foundation/Sherlog.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>
#include <utility>

namespace Brannox {

namespace {

// The handler that was in place before the filter went in. Every other message is passed to it,
// and it is reinstalled right after the import.
QtMessageHandler previousHandler = nullptr;

// Qt WebEngine 6.4 registers three value types of its QML module in a way Qt itself warns
// about, once per process, whatever the program does: noise, kept out of the log.
void withoutRegistrationNoise(QtMsgType type, const QMessageLogContext& context,
                              const QString& message)
{
    // Matched by the sentence's ending only, so any warning ending this way is dropped, whatever
    // type it names.
    if (type == QtWarningMsg &&
        message.endsWith(u"is neither a QObject, nor default- and copy-constructible. You "
                         u"should not use it as a QML type."))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

void importEngine(QQmlEngine* engine)
{
    static bool imported = false;
    // Only the first call that has an engine imports; a null engine leaves the flag unset, so a
    // later call can still import.
    if (imported || !engine)
        return;
    imported = true;
    previousHandler = qInstallMessageHandler(withoutRegistrationNoise);
    QQmlComponent component(engine);
    // Creating an object from this source is what loads the module; the unique_ptr deletes the
    // object at once.
    component.setData("import QtQml\nimport QtWebEngine\nQtObject {}", QUrl());
    std::unique_ptr<QObject>(component.create());
    qInstallMessageHandler(previousHandler);
}

} // namespace

bool WidgetWebEngine::canRun()
{
    return WebEngineStart::canRun();
}

QUrl WidgetWebEngine::viewUrl(const QString& view)
{
    if (!canRun()) {
        // Logged once per process, however many views ask.
        static const bool logged = [] {
            Sherlog::warning(QStringLiteral("Web pages are not shown: the web engine refuses to "
                                            "run as root with its sandbox"));
            return true;
        }();
        Q_UNUSED(logged);
        return {};
    }
    WebEngineStart::ensureStarted();
    importEngine(qmlEngine(this));
    // An empty name gives WidgetWebView.qml; "ChatView" would give
    // qrc:/qt/qml/Brannox/Web/ChatView.qml.
    return QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Web/%1.qml")
                    .arg(view.isEmpty() ? QStringLiteral("WidgetWebView") : view));
}

void WidgetWebEngine::afterFirstFrame(QQuickItem* item, const QJSValue& start)
{
    if (!item)
        return;
    const auto call = [start] {
        if (start.isCallable())
            start.call();
    };
    if (WebEngineStart::isStarted()) {
        call();
        return;
    }
    QQuickWindow* window = item->window();
    if (!window) {
        // The connection is held in a shared pointer so the lambda can disconnect itself. A change
        // to no window is ignored; the first real window re-enters this method with it.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(item, &QQuickItem::windowChanged, item,
                              [this, item, start, connection](QQuickWindow* shown) {
                                  if (!shown)
                                      return;
                                  QObject::disconnect(*connection);
                                  afterFirstFrame(item, start);
                              });
        return;
    }
    // Queued: the frame reaches the screen before the engine holds the application. A frame
    // queued behind the first calls nothing.
    struct Wait
    {
        QMetaObject::Connection connection;
        bool called = false;
    };
    auto wait = std::make_shared<Wait>();
    wait->connection = connect(
        window, &QQuickWindow::frameSwapped, item,
        [call, wait] {
            QObject::disconnect(wait->connection);
            if (!std::exchange(wait->called, true))
                call();
        },
        Qt::QueuedConnection);
    // Asks for a repaint, so a frameSwapped arrives even when nothing else would redraw the
    // window.
    window->update();
}

QObject* WidgetWebEngine::profile(const QString& name)
{
    QQmlEngine* engine = qmlEngine(this);
    // Null when this object has no QML engine or the name is empty.
    if (!engine || name.isEmpty())
        return nullptr;
    return WidgetWebProfile::profile(*engine, name);
}

} // namespace Brannox
