#include "Brannox/Platform/DesktopEntries.h"
#include "tests/Support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using Brannox::DesktopEntries;

namespace {

bool write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

bool writeIcon(const QString& path, QColor colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(colour);
    return image.save(path);
}

} // namespace

// Names and icons of running programs from a made-up pair of XDG data folders.
class DesktopEntriesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_first;
    QString m_second;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_first = m_root.filePath("first");
        m_second = m_root.filePath("second");
        QVERIFY(writeIcon(m_root.filePath("note.png"), Qt::red));
        QVERIFY(writeIcon(m_first + "/icons/hicolor/48x48/apps/example-viewer.png", Qt::blue));
        QVERIFY(write(m_first + "/icons/hicolor/index.theme",
                      "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
                      "[48x48/apps]\nSize=48\nContext=Applications\nType=Threshold\n"));
        QVERIFY(write(m_first + "/applications/note.desktop",
                      "[Desktop Entry]\nType=Application\nName=Test Note\nExec=xmessage -center\n"
                      "StartupWMClass=NoteWindow\nIcon=" +
                          m_root.filePath("note.png").toUtf8() +
                          "\n[Desktop Action New]\nName=Other\nExec=other\n"));
        QVERIFY(write(m_first + "/applications/org.example.Viewer.desktop",
                      "[Desktop Entry]\nType=Application\nName=Viewer\n"
                      "Exec=\"/usr/bin/viewer\" %f\nIcon=example-viewer\n"));
        QVERIFY(write(m_first + "/applications/sub/tool.desktop",
                      "[Desktop Entry]\nType=Application\nName=Tool\nExec=env LANG=C tooly --x\n"));
        QVERIFY(
            write(m_first + "/applications/gone.desktop",
                  "[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\nExec=goneprog\n"));
        QVERIFY(write(m_first + "/applications/link.desktop",
                      "[Desktop Entry]\nType=Link\nName=Link\nExec=linkprog\n"));
        // The same id further down the list is shadowed; another id there is found.
        QVERIFY(write(m_second + "/applications/note.desktop",
                      "[Desktop Entry]\nType=Application\nName=Shadowed\nExec=xmessage\n"
                      "StartupWMClass=NoteWindow\n"));
        QVERIFY(write(m_second + "/applications/far.desktop",
                      "[Desktop Entry]\nType=Application\nName=Far Away\nExec=farprog\n"));
    }

    void find_data()
    {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("icon");

        QTest::newRow("StartupWMClass, first folder wins") << "NoteWindow"
                                                           << "note"
                                                           << "other"
                                                           << "Test Note" << QColor(Qt::red);
        QTest::newRow("StartupWMClass against the instance") << "Xmessage"
                                                             << "notewindow"
                                                             << "xmessage"
                                                             << "Test Note" << QColor(Qt::red);
        QTest::newRow("window class as the entry's name") << "Viewer"
                                                          << "viewer"
                                                          << "python3"
                                                          << "Viewer" << QColor(Qt::blue);
        QTest::newRow("executable from Exec with a folder and quotes")
            << "Main"
            << "main"
            << "viewer"
            << "Viewer" << QColor(Qt::blue);
        QTest::newRow("executable after env and an assignment") << "Tooly"
                                                                << "tooly"
                                                                << "tooly"
                                                                << "Tool" << QColor();
        QTest::newRow("the second folder") << "F"
                                           << "f"
                                           << "farprog"
                                           << "Far Away" << QColor();
        QTest::newRow("no entry: the executable's name, uncut")
            << "Zz"
            << "zz"
            << "a-very-long-program-name"
            << "a-very-long-program-name" << QColor();
        QTest::newRow("a hidden entry is none") << "Q"
                                                << "q"
                                                << "goneprog"
                                                << "goneprog" << QColor();
        QTest::newRow("a link is no application") << "L"
                                                  << "l"
                                                  << "linkprog"
                                                  << "linkprog" << QColor();
    }
    void find()
    {
        QFETCH(QString, windowClass);
        QFETCH(QString, instance);
        QFETCH(QString, executable);
        QFETCH(QString, name);
        QFETCH(QColor, icon);

        DesktopEntries entries({m_first, m_second});
        const DesktopEntries::Found found = entries.find({windowClass, instance, executable});
        QCOMPARE(found.name, name);
        if (!icon.isValid())
            return;
        QVERIFY(found.iconData);
        const QImage image = QImage::fromData(*found.iconData, "PNG");
        QCOMPARE(image.size(), QSize(DesktopEntries::iconSize, DesktopEntries::iconSize));
        QCOMPARE(image.pixelColor(20, 20), icon);
    }

    // An entry installed while the app runs is found at the next look.
    void readsAgainWhenAFolderChanged()
    {
        DesktopEntries entries({m_first, m_second});
        QCOMPARE(entries.find({"New", "new", "newprog"}).name, QStringLiteral("newprog"));
        QVERIFY(write(m_second + "/applications/new.desktop",
                      "[Desktop Entry]\nType=Application\nName=Newly Installed\nExec=newprog\n"));
        QCOMPARE(entries.find({"New", "new", "newprog"}).name, QStringLiteral("Newly Installed"));
    }
};

TIRVELLE_TEST_MAIN(DesktopEntriesTest)
#include "tst_DesktopEntries.moc"
