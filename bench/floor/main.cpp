// The bare floor of the desktop benchmark: N plain Qt Quick windows the size of a small widget,
// on the software scene graph with the basic render loop, and nothing else. With --tick, one
// shared timer changes each window's text once a second: the cheapest honest way to show a
// running seconds count, the floor of a ticking widget.
//
//   desktop-floor COUNT [--tick]

#include "Tirvelle/Shell/FirstFrameLog.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// Seconds since the start as "mm:ss", one change a second, told to every window at once.
class SecondsText : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    SecondsText()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            ++m_seconds;
            m_text = QString::asprintf("%02d:%02d", m_seconds / 60 % 60, m_seconds % 60);
            Q_EMIT textChanged();
        });
        m_timer.start(1000);
    }
    QString text() const { return m_text; }

Q_SIGNALS:
    void textChanged();

private:
    QTimer m_timer;
    int m_seconds = 0;
    QString m_text = QStringLiteral("00:00");
};

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QSG_RENDER_LOOP", "basic");
    // Ticking, frames go to the X server as the application sends them (SceneGraphSettings):
    // through the socket, without a shared-memory round trip per frame.
    const bool ticks = argc > 2 && qstrcmp(argv[2], "--tick") == 0;
    if (ticks && !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QQuickWindow::setSceneGraphBackend(QStringLiteral("software"));
    QGuiApplication app(argc, argv);
    Tirvelle::FirstFrameLog::installFromEnvironment();

    bool ok = false;
    const int count = argc > 1 ? QByteArray(argv[1]).toInt(&ok) : 0;
    if (!ok || count < 1 || argc > (ticks ? 3 : 2)) {
        qCritical("usage: desktop-floor COUNT [--tick]");
        return 2;
    }
    QQmlEngine engine;
    QQmlComponent component(
        &engine, QUrl(QStringLiteral("qrc:/qt/qml/DesktopFloor/DesktopFloorWindow.qml")));
    if (!component.isReady()) {
        qCritical("%s", qPrintable(component.errorString()));
        return 1;
    }
    std::unique_ptr<SecondsText> seconds;
    if (ticks)
        seconds = std::make_unique<SecondsText>();
    std::vector<std::unique_ptr<QObject>> windows;
    for (int i = 0; i < count; ++i)
        windows.emplace_back(component.createWithInitialProperties(
            {{QStringLiteral("index"), i},
             {QStringLiteral("seconds"), QVariant::fromValue<QObject*>(seconds.get())}}));
    return QGuiApplication::exec();
}

#include "main.moc"
