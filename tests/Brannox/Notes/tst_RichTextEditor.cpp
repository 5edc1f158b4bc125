#include "tests/Support/TestMain.h"

#include <QQmlEngine>
#include <QtQuickTest>

// The editor's QML item driven with keys and the mouse (quick/*.qml).
class Setup : public QObject
{
    Q_OBJECT

public:
    Setup() { Tirvelle::Test::prepareEnvironment(); }

public Q_SLOTS:
    void applicationAvailable() { Tirvelle::Test::prepareApplication(); }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(RichTextEditor, Setup)

#include "tst_RichTextEditor.moc"
