#include "Brannox/Web/WidgetWebEngine.h"

#include "Brannox/Web/WebEngineStart.h"
#include "Brannox/Web/WidgetWebProfile.h"

#include <QQmlEngine>

namespace Brannox {

QUrl WidgetWebEngine::viewUrl()
{
    WebEngineStart::ensureStarted();
    return QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Web/WidgetWebView.qml"));
}

QObject* WidgetWebEngine::profile(const QString& name)
{
    QQmlEngine* engine = qmlEngine(this);
    if (!engine || name.isEmpty())
        return nullptr;
    return WidgetWebProfile::profile(*engine, name);
}

} // namespace Brannox
