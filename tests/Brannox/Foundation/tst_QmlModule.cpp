/*
 * Loads a QML snippet that imports Brannox from the qrc:/qt/qml import path and reads the
 * Framework singleton. It expects the singleton's name and version joined as Brannox plus the
 * build's version.
 */
#include "tests/Support/TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>

// The framework's module must load from the library's own resources, with its C++ types.
class QmlModuleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frameworkSingletonIsReachableFromQml()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // The local file URL gives the snippet a base for relative lookups and error messages;
        // nothing is read from it.
        component.setData(
            "import QtQuick\nimport Brannox\n"
            "Item { property string label: Framework.name + ' ' + Framework.version }",
            QUrl::fromLocalFile(QStringLiteral("/probe/Probe.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> item(component.create());
        QVERIFY(item);
        QCOMPARE(item->property("label").toString(), QStringLiteral("Brannox " TIRVELLE_VERSION));
    }
};

TIRVELLE_TEST_MAIN(QmlModuleTest)
#include "tst_QmlModule.moc"
