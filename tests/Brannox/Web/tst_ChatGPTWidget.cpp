/*
 * Tests the chat widget: it stores only its window's settings, a preview and a real widget share a
 * size, its registry kind offers the large and extra-large sizes with one gallery entry marked
 * onlyOutsideSandbox, each window gets a view of its own, and a page hidden when a navigation
 * starts is shown again once the style script has reported back, or right away when the navigation
 * fails.
 */
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Foundation/WidgetWindow.h"
#include "Brannox/Web/ChatGPTWidget.h"
#include "Brannox/Web/WebSites.h"
#include "Brannox/Web/WidgetWebViewController.h"
#include "tests/Support/TestMain.h"

#include <QSignalSpy>

#include <memory>

using Brannox::ChatGPTWidget;
using Brannox::Components;
using Brannox::WidgetSizeType;
using Brannox::WidgetWebViewController;

// The chat widget: nothing stored of its own, and a page that is out of sight while a
// navigation runs and comes back once it has its style, or when the navigation fails.
class TestChatGPTWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storesOnlyTheWindow_data()
    {
        QTest::addColumn<Components>("stored");
        QTest::addColumn<WidgetSizeType>("size");
        QTest::newRow("nothing") << Components{} << WidgetSizeType::xLarge;
        QTest::newRow("large") << Components{{u"size"_qs, u"large"_qs}} << WidgetSizeType::large;
        QTest::newRow("extra keys") << Components{{u"size"_qs, u"large"_qs},
                                                  {u"label"_qs, u"mine"_qs},
                                                  {u"isSoundEnabled"_qs, true}}
                                    << WidgetSizeType::large;
        // A size name that is not recognised falls back to extra large.
        QTest::newRow("no size") << Components{{u"size"_qs, u"huge"_qs}} << WidgetSizeType::xLarge;
    }
    void storesOnlyTheWindow()
    {
        QFETCH(Components, stored);
        QFETCH(WidgetSizeType, size);
        const ChatGPTWidget widget(stored);
        QCOMPARE(widget.window().sizeType(), size);
        // The expected keys are those of a default window with the same size, so extra stored keys
        // such as label are dropped when writing.
        Brannox::WidgetWindow window = Brannox::WidgetWindow::defaultWindow();
        window.setSizeType(size);
        QCOMPARE(widget.components().keys(), window.components().keys());
    }

    void previewsAndRealOnesAreAlike()
    {
        for (const bool forPreview : {true, false})
            QCOMPARE(ChatGPTWidget(forPreview).window().sizeType(), WidgetSizeType::xLarge);
        const auto kind = Brannox::WidgetRegistry::kind(QString(ChatGPTWidget::type));
        QVERIFY(kind);
        QCOMPARE(kind->sizes, (QList{WidgetSizeType::large, WidgetSizeType::xLarge}));
        QCOMPARE(kind->gallery.size(), 1);
        QVERIFY(kind->gallery.first().onlyOutsideSandbox);
    }

    // How a navigation ends decides when the page is seen again; it is never left hidden.
    void thePageComesBack_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("styled");
        QTest::newRow("finished, style applied") << u"finished"_qs << true;
        QTest::newRow("finished, style failed") << u"style error"_qs << true;
        QTest::newRow("failed") << u"failed"_qs << false;
    }
    void thePageComesBack()
    {
        QFETCH(QString, end);
        QFETCH(bool, styled);
        ChatGPTWidget widget(false);
        WidgetWebViewController* page = widget.makeWebView();
        // The chat page's view drops sideways wheel movement.
        QVERIFY(page->dropsSidewaysWheel());
        page->attach(nullptr);
        // Each request carries the script text as its first argument and, as its second, the id
        // that reportScriptResult must pass back.
        QSignalSpy scripts(page, &WidgetWebViewController::scriptRequested);
        QVERIFY(page->isPageVisible());
        page->reportNavigationStarted();
        QVERIFY(!page->isPageVisible());
        if (end == u"failed") {
            // A failed navigation shows the page again without requesting the style script, so the
            // spy stays empty.
            page->reportNavigationFailed();
        } else {
            page->reportNavigationFinished();
            QCOMPARE(scripts.size(), 1);
            QCOMPARE(scripts.first().at(0).toString(),
                     WidgetWebViewController::wrappedScript(Brannox::WebSites::chatStyleScript()));
            // Not before the style is there.
            QVERIFY(!page->isPageVisible());
            // An empty map and a map holding a script error both end the wait: the page is shown
            // even when the style failed.
            const QVariant result =
                end == u"finished"
                    ? QVariant(QVariantMap{})
                    : QVariant(QVariantMap{{u"brannoxScriptError"_qs, u"TypeError: no head"_qs}});
            page->reportScriptResult(scripts.first().at(1).toInt(), result);
        }
        QVERIFY(page->isPageVisible());
        QCOMPARE(scripts.size(), styled ? 1 : 0);
    }

    void eachWindowHasItsOwnPage()
    {
        ChatGPTWidget widget(false);
        QPointer<WidgetWebViewController> first = widget.makeWebView();
        QPointer<WidgetWebViewController> second = widget.makeWebView();
        QVERIFY(first != second);
        first->attach(nullptr);
        first->detach();
        // Detaching deletes the view later rather than inside detach, so the pointer is polled;
        // the other window's view stays.
        QTRY_VERIFY(!first);
        QVERIFY(second);
    }
};

TIRVELLE_TEST_MAIN(TestChatGPTWidget)
#include "tst_ChatGPTWidget.moc"
