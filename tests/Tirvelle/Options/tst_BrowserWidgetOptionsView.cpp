/*
 * Tests the browser widget's options page as the harness builds it, with the page parented into a
 * plain QQuickWindow. It checks that switches write the widget's flags and that the interval row
 * follows automatic refresh. It also checks that the address toolbar sends loads to every web view
 * controller the widget's view model made, and that building the page does not start the web
 * engine.
 */
#include "Brannox/Web/BrowserWidget.h"
#include "Brannox/Web/BrowserWidgetViewModel.h"
#include "Brannox/Web/WebEngineStart.h"
#include "Brannox/Web/WidgetWebViewController.h"
#include "Tirvelle/Options/CustomOptionsWidget.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/OptionsPageHarness.h"
#include "tests/Support/TestMain.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

using Brannox::BrowserWidget;
using Brannox::WidgetWebViewController;
using Tirvelle::Test::findItem;

namespace {

// The interval list lives in its popover's own window.
QQuickItem* findAnywhere(QQuickItem* page, const QString& name)
{
    // Searches the page first, then the content of each window that is a child of the page.
    if (QQuickItem* found = findItem(page, name))
        return found;
    for (auto* window : page->findChildren<QQuickWindow*>()) {
        if (QQuickItem* found = findItem(window->contentItem(), name))
            return found;
    }
    return nullptr;
}

// False both when no item has that name and when the item is hidden.
bool shown(QQuickItem* page, const QString& name)
{
    const QQuickItem* item = findItem(page, name);
    return item && item->isVisible();
}

} // namespace

// The browser's page as the popover makes it: its toolbar drives the widget's pages, its
// switches write the model, and it needs no web engine.
class TestBrowserWidgetOptionsView : public QObject
{
    Q_OBJECT

private:
    Tirvelle::Test::OptionsPageHarness m_harness;

private Q_SLOTS:
    void theBrowserHasItsPageWithoutColourAndBackground()
    {
        const BrowserWidget browser(false);
        const auto page = Tirvelle::CustomOptionsWidget::optionsPage(browser);
        QVERIFY(page);
        QVERIFY(page->view.isValid());
        QCOMPARE(page->useColor, false);
        QCOMPARE(page->useBackground, false);
    }

    void theSwitchesWriteTheModel()
    {
        BrowserWidget browser(false);
        QQuickWindow window;
        const auto page = m_harness.makePage(browser);
        QVERIFY(page);
        page->setParentItem(window.contentItem());
        // Building the page must not start the web engine.
        QVERIFY(!Brannox::WebEngineStart::isStarted());

        // Each entry pairs a switch's object name with the getter it writes; each getter reads
        // false before the tap and true after it.
        for (const auto& [name, read] :
             {std::pair{u"desktopVersionSwitch"_qs, &BrowserWidget::desktopVersion},
              std::pair{u"showToolbarSwitch"_qs, &BrowserWidget::showToolbar},
              std::pair{u"autoRefreshSwitch"_qs, &BrowserWidget::refreshEnabled}}) {
            QQuickItem* toggle = findItem(page.get(), name);
            QVERIFY2(toggle, qPrintable(name));
            QVERIFY(!(browser.*read)());
            toggle->setProperty("checked", true);
            // Sets the state and then invokes toggled, as a user's tap would.
            QMetaObject::invokeMethod(toggle, "toggled");
            QVERIFY2((browser.*read)(), qPrintable(name));
        }
    }

    void theIntervalComesWithAutomaticRefresh()
    {
        // A 450 s interval, with automatic refresh not yet enabled.
        BrowserWidget browser(Brannox::Components{{"refresh", 450}});
        QQuickWindow window;
        const auto page = m_harness.makePage(browser);
        QVERIFY(page);
        page->setParentItem(window.contentItem());
        QVERIFY(!shown(page.get(), u"intervalRow"_qs));
        QVERIFY(!shown(page.get(), u"intervalSeparator"_qs));

        browser.setRefreshEnabled(true);
        QVERIFY(shown(page.get(), u"intervalRow"_qs));
        QVERIFY(shown(page.get(), u"intervalSeparator"_qs));
        // 450 s is none of the choices: none is shown or ticked.
        QCOMPARE(findItem(page.get(), u"intervalButton"_qs)->property("text").toString(),
                 QString());
        // The three offered intervals, in seconds.
        for (const int seconds : {300, 600, 900}) {
            QQuickItem* choice = findAnywhere(page.get(), u"interval-%1"_qs.arg(seconds));
            QVERIFY(choice);
            QVERIFY(!choice->property("chosen").toBool());
        }

        QMetaObject::invokeMethod(findAnywhere(page.get(), u"interval-600"_qs), "clicked");
        // Choosing 600 s stores it and labels the button "10 Minutes".
        QCOMPARE(browser.refresh(), 600.0);
        QCOMPARE(findItem(page.get(), u"intervalButton"_qs)->property("text").toString(),
                 u"10 Minutes"_qs);

        // Turning refreshing off hides the interval and keeps it.
        browser.setRefreshEnabled(false);
        QVERIFY(!shown(page.get(), u"intervalRow"_qs));
        QCOMPARE(browser.refresh(), 600.0);
    }

    // Typing an address in the options' toolbar loads it in every window of the widget.
    void theToolbarDrivesTheWidgetsPages()
    {
        BrowserWidget browser(false);
        // Two controllers, each with attach(nullptr); both should receive every load typed in the
        // toolbar.
        WidgetWebViewController* first = browser.viewModel()->makeWebView();
        WidgetWebViewController* second = browser.viewModel()->makeWebView();
        first->attach(nullptr);
        second->attach(nullptr);
        QSignalSpy firstLoads(first, &WidgetWebViewController::loadRequested);
        QSignalSpy secondLoads(second, &WidgetWebViewController::loadRequested);

        QQuickWindow window;
        window.resize(400, 800);
        const auto page = m_harness.makePage(browser);
        QVERIFY(page);
        page->setParentItem(window.contentItem());
        page->setWidth(400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The field shows the page's address.
        first->reportUrl(QUrl(u"https://shown.test/"_qs));
        second->reportUrl(QUrl(u"https://shown.test/"_qs));
        // Cleared so the counts below hold only the loads the toolbar requests.
        firstLoads.clear();
        secondLoads.clear();
        QQuickItem* field = findItem(page.get(), u"addressField"_qs);
        QVERIFY(field);
        QCOMPARE(field->property("query").toString(), u"https://shown.test/"_qs);

        QQuickItem* input = findItem(field, u"input"_qs);
        QVERIFY(input);
        input->forceActiveFocus();
        field->setProperty("query", u"typed.test"_qs);
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(firstLoads.size(), 1);
        QCOMPARE(secondLoads.size(), 1);
        QCOMPARE(secondLoads.first().first().toUrl(), QUrl(u"https://typed.test"_qs));

        // Reload asks again for the last reported address, not the typed one, making the first
        // controller's second load.
        QMetaObject::invokeMethod(findItem(page.get(), u"reloadButton"_qs), "clicked");
        QCOMPARE(firstLoads.size(), 2);
        QCOMPARE(firstLoads.last().first().toUrl(), QUrl(u"https://shown.test/"_qs));
    }
};

TIRVELLE_TEST_MAIN(TestBrowserWidgetOptionsView)
#include "tst_BrowserWidgetOptionsView.moc"
