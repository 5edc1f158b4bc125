/*
 * Checks that SceneGraphSettings::choose reads QT_QUICK_BACKEND and QSG_RENDER_LOOP from a given
 * process environment. It falls back to software and basic when a variable is unset, empty or only
 * whitespace, and passes any other value through. The rows that set one variable and leave the
 * other unset show that each variable is judged on its own.
 */
#include "Tirvelle/Shell/SceneGraphSettings.h"
#include "tests/Support/TestMain.h"

using Tirvelle::SceneGraphSettings;

class SceneGraphSettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choose_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("loop");
        QTest::addColumn<QString>("expectedBackend");
        QTest::addColumn<QString>("expectedLoop");
        // A null QString means the variable is not set at all.
        QTest::newRow("nothing set") << QString() << QString() << "software"
                                     << "basic";
        QTest::newRow("empty values") << ""
                                      << ""
                                      << "software"
                                      << "basic";
        QTest::newRow("blank values") << "  "
                                      << "\t"
                                      << "software"
                                      << "basic";
        QTest::newRow("opengl chosen") << "opengl" << QString() << "opengl"
                                       << "basic";
        QTest::newRow("threaded loop chosen") << QString() << "threaded"
                                              << "software"
                                              << "threaded";
        QTest::newRow("both chosen") << "rhi"
                                     << "threaded"
                                     << "rhi"
                                     << "threaded";
    }

    void choose()
    {
        QFETCH(QString, backend);
        QFETCH(QString, loop);
        QFETCH(QString, expectedBackend);
        QFETCH(QString, expectedLoop);
        // A default-constructed QProcessEnvironment is empty, so choose sees only what the row
        // inserts and never the test's own environment.
        QProcessEnvironment environment;
        // A null string skips the insert, while an empty string inserts the variable with no
        // value; the rows nothing set and empty values tell the two apart.
        if (!backend.isNull())
            environment.insert(QStringLiteral("QT_QUICK_BACKEND"), backend);
        if (!loop.isNull())
            environment.insert(QStringLiteral("QSG_RENDER_LOOP"), loop);
        const auto choice = SceneGraphSettings::choose(environment);
        QCOMPARE(choice.backend, expectedBackend);
        QCOMPARE(choice.renderLoop, expectedLoop);
    }
};

TIRVELLE_TEST_MAIN(SceneGraphSettingsTest)
#include "tst_SceneGraphSettings.moc"
