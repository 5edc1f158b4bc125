// Runs inside its own dbus-run-session (see CMakeLists.txt) against python3-dbusmock standing
// in for the file manager.
#include "Brannox/Media/FreedesktopShare.h"

#include "tests/Brannox/Media/MediaTree.h"
#include "tests/Support/TestMain.h"

#include <QClipboard>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>

using namespace Brannox;

namespace {

const QString fileManager = QStringLiteral("org.freedesktop.FileManager1");
const QString fileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");

} // namespace

class FreedesktopShareTest : public QObject
{
    Q_OBJECT

    QProcess m_server;
    QTemporaryDir m_dir;

    QDBusInterface mock()
    {
        return QDBusInterface(fileManager, fileManagerPath,
                              QStringLiteral("org.freedesktop.DBus.Mock"),
                              QDBusConnection::sessionBus());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"),
                 "run under dbus-run-session");
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start("/usr/bin/python3",
                       {"-m", "dbusmock", fileManager, fileManagerPath, fileManager});
        QVERIFY(m_server.waitForStarted(10000));
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(fileManager), 10000);
        QDBusReply<void> added = mock().call("AddMethod", fileManager, "ShowItems", "ass", "", "");
        QVERIFY2(added.isValid(), qPrintable(added.error().message()));
    }
    void cleanupTestCase()
    {
        m_server.kill();
        m_server.waitForFinished(10000);
    }

    void showsTheFileInTheFileManager()
    {
        // A name that needs escaping as a URI.
        const QString path = m_dir.filePath("two words #1.png");
        QVERIFY(Tirvelle::Test::writePicture(path));
        FreedesktopShare share;
        share.showInFolder(path, {});
        QList<QVariant> arguments;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QDBusMessage reply = mock().call("GetMethodCalls", "ShowItems");
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                    return false;
                const QDBusArgument calls = reply.arguments().first().value<QDBusArgument>();
                calls.beginArray();
                while (!calls.atEnd()) {
                    quint64 time = 0;
                    calls.beginStructure();
                    calls >> time;
                    QVariantList args;
                    calls >> args;
                    calls.endStructure();
                    arguments = args;
                }
                calls.endArray();
                return !arguments.isEmpty();
            }(),
            5000);
        QCOMPARE(arguments.size(), 2);
        const QStringList uris = qdbus_cast<QStringList>(arguments.at(0));
        QCOMPARE(uris, QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
        QCOMPARE(QUrl(uris.first()).toLocalFile(), path);
    }

    void copiesTheFileAndThePicture()
    {
        const QString path = m_dir.filePath("copied.png");
        QVERIFY(Tirvelle::Test::writePicture(path, QSize(9, 4)));
        FreedesktopShare share;
        share.copy(path, QImage(path));
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY(data->hasImage());
        QCOMPARE(qvariant_cast<QImage>(data->imageData()).size(), QSize(9, 4));
    }

    void emailsWithAnArgumentList()
    {
        const QString path = m_dir.filePath("a; rm -rf ~.png");
        QCOMPARE(FreedesktopShare::emailCommand(path),
                 (QStringList{"xdg-email", "--attach", path}));
    }
};

TIRVELLE_TEST_MAIN(FreedesktopShareTest)
#include "tst_FreedesktopShare.moc"
