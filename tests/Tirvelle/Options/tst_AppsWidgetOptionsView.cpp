/*
 * Tests the apps widget's options page: the static filter that matches applications by name, the
 * page shown through the harness, and toggles that add or remove application paths. initTestCase
 * writes three desktop entries into a temporary data folder and points the XDG data and config
 * paths there. It then waits for the shared installed list to load and installs a sink that copies
 * each analytics event into m_log. Tests that check events clear m_log first. Tests that show a
 * widget mark it deleted before returning. The expected rows also hold a "Home" entry that the
 * test never writes.
 */
#include "Brannox/Apps/AppsWidget.h"
#include "Brannox/Apps/InstalledApplications.h"
#include "Tirvelle/Options/AppsWidgetOptions.h"
#include "Tirvelle/Options/CustomOptionsWidget.h"
#include "Tirvelle/Shell/AnalyticsSink.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/OptionsPageHarness.h"
#include "tests/Support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>

using Brannox::AppsWidget;
using Brannox::InstalledApplications;
using Tirvelle::AnalyticsEvent;
using Tirvelle::AnalyticsSink;
using Tirvelle::AppsWidgetOptions;

namespace {

// Keeps each analytics event as one "name=value" string in a list the test owns, so a test can
// compare a whole sequence of events in one check.
class RecordingSink : public AnalyticsSink
{
public:
    explicit RecordingSink(QStringList& log)
        : m_log(log)
    {}
    void record(const AnalyticsEvent& event) override
    {
        m_log.append(event.name() + u'=' + event.parameterValue());
    }

private:
    // A reference, so the list must outlive the sink: m_log is a member of the test object, and
    // cleanupTestCase uninstalls the sink.
    QStringList& m_log;
};

// Builds the input that matching takes: one map per name with "path" set to name + ".desktop" and
// "name" set to the name, so "Viewer" gives path "Viewer.desktop".
QVariantList applications(const QStringList& names)
{
    QVariantList list;
    for (const QString& name : names)
        list.append(QVariantMap{{u"path"_qs, name + u".desktop"_qs}, {u"name"_qs, name}});
    return list;
}

/// The shown rows' names, top to bottom.
QStringList rowNames(QQuickItem* page)
{
    // Each entry pairs a row's scene y with its item, so sorting the pairs orders rows top to
    // bottom; name items that are not visible are left out.
    QList<std::pair<double, QQuickItem*>> rows;
    for (QQuickItem* item : Tirvelle::Test::findItems(page, u"applicationName"_qs)) {
        if (item->isVisible())
            rows.append({item->mapToScene(QPointF()).y(), item});
    }
    std::sort(rows.begin(), rows.end());
    QStringList names;
    for (const auto& row : rows)
        names.append(row.second->property("text").toString());
    return names;
}

} // namespace

// The apps widget's page: the count, the installed applications with their search, and a tap
// that adds or removes one.
class TestAppsWidgetOptionsView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Every event the RecordingSink receives is appended here; tests compare it whole.
    QStringList m_log;
    // Created last in initTestCase, after the folders, the environment and the sink are in place.
    std::unique_ptr<Tirvelle::Test::OptionsPageHarness> m_harness;

private Q_SLOTS:
    void initTestCase()
    {
        // The installed list is the process's: from these folders only.
        const QString folder = m_root.filePath("data/applications/");
        // The names mix capitals and lower case, so the sort check further on can tell capitals
        // from lower case.
        for (const QString& name : {u"Viewer"_qs, u"editor"_qs, u"Calendar"_qs}) {
            QFile file(folder + name + u".desktop"_qs);
            // mkpath also succeeds when the folder already exists, so repeating it on every pass
            // is harmless.
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Desktop Entry]\nType=Application\nExec=true\nName=" + name.toUtf8() +
                       "\n");
        }
        // Only the temporary data folder is searched; XDG_CONFIG_DIRS points at a folder the test
        // never creates.
        qputenv("XDG_DATA_DIRS", m_root.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_root.filePath("config").toUtf8());
        // The shared list may still be loading; QTRY polls for up to 10000 ms before any page uses
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(InstalledApplications::shared().isLoaded(), 10000);
        AnalyticsSink::install({std::make_shared<RecordingSink>(m_log)});
        m_harness = std::make_unique<Tirvelle::Test::OptionsPageHarness>();
    }
    // Installing an empty list removes the recording sink, so no later event reaches m_log.
    void cleanupTestCase() { AnalyticsSink::install({}); }

    void theWidgetHasItsPageWithBackgroundRowsOnly()
    {
        AppsWidget widget(false);
        // The options table gives this widget its QML view and says which of the shared rows
        // (colour, background) the page uses.
        const auto page = Tirvelle::CustomOptionsWidget::optionsPage(widget);
        QVERIFY(page);
        QCOMPARE(page->view.fileName(), QStringLiteral("AppsWidgetOptionsView.qml"));
        QVERIFY(!page->useColor);
        QVERIFY(page->useBackground);
    }

    void searchMatchesAnywhereIgnoringCase_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        const QStringList all{"Calendar", "Viewer", "editor", "My Editor"};
        // An empty query returns everything in input order, not sorted.
        QTest::newRow("empty") << "" << all;
        QTest::newRow("capitals find lower case") << "EDIT" << QStringList{"editor", "My Editor"};
        QTest::newRow("inside the name") << "ale" << QStringList{"Calendar"};
        // The query is not trimmed: of the four names, only "My Editor" contains a space.
        QTest::newRow("a space as typed") << " " << QStringList{"My Editor"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void searchMatchesAnywhereIgnoringCase()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        QStringList found;
        // matching returns the input maps; the name is read back out of each so the result can be
        // compared as a list.
        for (const QVariant& application : AppsWidgetOptions::matching(
                 applications({"Calendar", "Viewer", "editor", "My Editor"}), query))
            found.append(application.toMap().value(u"name"_qs).toString());
        QCOMPARE(found, names);
    }

    // The count opens the list; a toggle appends an application, on a member it removes every
    // shortcut of it; each is told to the analytics, and the count follows.
    void tapsAddAndRemove()
    {
        m_log.clear();
        AppsWidget widget(false);
        // Duplicates and a path with no installed file all count: three entries make the count
        // "3".
        widget.setApps({u"Viewer.desktop"_qs, u"gone.desktop"_qs, u"Viewer.desktop"_qs});
        const auto shown = m_harness->show(widget);
        QVERIFY(shown);
        QCOMPARE(shown->find("appsCount")->property("text").toString(), u"3"_qs);
        QVERIFY(shown->click("appsCount"));
        QTRY_VERIFY(shown->page->property("showDetails").toBool());

        // Sorted by scalars: capitals first; the file manager's home entry among them.
        QTRY_COMPARE(rowNames(shown->page.get()),
                     (QStringList{"Calendar", "Home", "Viewer", "editor"}));

        // Calendar is not yet a member, so it is appended at the end.
        AppsWidgetOptions::toggle(&widget, u"Calendar.desktop"_qs);
        QTRY_COMPARE(widget.apps(), (QStringList{"Viewer.desktop", "gone.desktop", "Viewer.desktop",
                                                 "Calendar.desktop"}));
        // Viewer is a member, so both of its copies are removed, leaving "gone" and Calendar in
        // order.
        AppsWidgetOptions::toggle(&widget, u"Viewer.desktop"_qs);
        QCOMPARE(widget.apps(), (QStringList{"gone.desktop", "Calendar.desktop"}));
        // Toggled again, Viewer is no longer a member and is appended once at the end.
        AppsWidgetOptions::toggle(&widget, u"Viewer.desktop"_qs);
        QCOMPARE(widget.apps(),
                 (QStringList{"gone.desktop", "Calendar.desktop", "Viewer.desktop"}));
        // Still three entries, though they differ from the starting ones.
        QTRY_COMPARE(shown->find("appsCount")->property("text").toString(), u"3"_qs);
        QCOMPARE(m_log, (QStringList{"Event=Add Application: Calendar.desktop",
                                     "Event=Remove Application: Viewer.desktop",
                                     "Event=Add Application: Viewer.desktop"}));
        widget.setDeleted(true);
    }
    // A tap anywhere on a row of the list toggles its application: on the check mark's place,
    // the icon, the name, the empty end of the row and its top and bottom edges (the
    // separator's line included).
    void aTapAnywhereOnARowToggles_data()
    {
        QTest::addColumn<QPointF>("point"); // in the row; x from its left, or its right if < 0
        QTest::newRow("the check mark's place") << QPointF(10, 15);
        QTest::newRow("the icon") << QPointF(34, 15);
        QTest::newRow("the name") << QPointF(60, 15);
        // Negative x counts from the row's right edge; -3 is three pixels in from the end.
        QTest::newRow("the empty end") << QPointF(-3, 15);
        QTest::newRow("the top edge") << QPointF(120, 1);
        QTest::newRow("the separator") << QPointF(120, 28);
    }
    void aTapAnywhereOnARowToggles()
    {
        QFETCH(QPointF, point);
        m_log.clear();
        AppsWidget widget(false);
        widget.setApps({u"gone.desktop"_qs});
        const auto shown = m_harness->show(widget);
        QVERIFY(shown);
        QVERIFY(shown->click("appsCount"));
        QTRY_VERIFY(shown->page->property("showDetails").toBool());
        QTRY_COMPARE(rowNames(shown->page.get()),
                     (QStringList{"Calendar", "Home", "Viewer", "editor"}));
        // Picks the row whose model path is Viewer.desktop; if more than one matched, the last
        // would win.
        QQuickItem* row = nullptr;
        for (QQuickItem* item :
             Tirvelle::Test::findItems(shown->page.get(), u"applicationRow"_qs)) {
            if (item->property("modelData").toMap().value(u"path"_qs) == u"Viewer.desktop"_qs)
                row = item;
        }
        QVERIFY(row);
        // Once the page has slid into place.
        QTRY_COMPARE(shown->find("detailsPage")->x(), 0.0);
        // Resolves a negative x against the row's width: for a row 400 wide, -3 gives x = 397; y
        // is taken as given.
        const QPointF inRow(point.x() < 0 ? row->width() + point.x() : point.x(), point.y());
        const QPoint at = row->mapToScene(inRow).toPoint();

        // The click goes to the window at scene coordinates, so the page's own hit testing decides
        // which item receives it.
        QTest::mouseClick(&shown->window, Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE(widget.apps(), (QStringList{"gone.desktop", "Viewer.desktop"}));
        QTRY_COMPARE(shown->find("appsCount")->property("text").toString(), u"2"_qs);
        // The same point clicked again removes the application it just added.
        QTest::mouseClick(&shown->window, Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE(widget.apps(), QStringList{u"gone.desktop"_qs});
        QCOMPARE(m_log, (QStringList{"Event=Add Application: Viewer.desktop",
                                     "Event=Remove Application: Viewer.desktop"}));
        widget.setDeleted(true);
    }
};

TIRVELLE_TEST_MAIN(TestAppsWidgetOptionsView)
#include "tst_AppsWidgetOptionsView.moc"
