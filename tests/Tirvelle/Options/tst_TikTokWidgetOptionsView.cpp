/*
 * Tests two registry kinds looked up by type name, the short-video widget and the chat widget. For
 * each, the options table must give the expected view file and no colour or background flags, and
 * the shown page must not display those rows. A second test toggles the short-video widget's two
 * switches and checks that each one writes only its own key in the widget's components.
 */
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Web/TikTokWidget.h"
#include "Tirvelle/Options/CustomOptionsWidget.h"
#include "tests/Support/OptionsPageHarness.h"
#include "tests/Support/TestMain.h"

using Brannox::TikTokWidget;

// The short-video widget's page as the popover makes it, used by clicks; and the chat widget's
// plain page.
class TestTikTokWidgetOptionsView : public QObject
{
    Q_OBJECT

private:
    Tirvelle::Test::OptionsPageHarness m_harness;

private Q_SLOTS:
    void thePagesHaveNoColourOrBackgroundRows_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("file");
        QTest::newRow("short video") << u"tiktok"_qs << u"TikTokWidgetOptionsView.qml"_qs;
        QTest::newRow("chat") << u"chatGPT"_qs << u"SimpleWidgetOptionsView.qml"_qs;
    }
    void thePagesHaveNoColourOrBackgroundRows()
    {
        QFETCH(QString, type);
        QFETCH(QString, file);
        // The kind is looked up from the registry by type string, and its preview widget supplies
        // the page.
        const auto kind = Brannox::WidgetRegistry::kind(type);
        QVERIFY(kind);
        const auto widget = kind->makePreview(false);
        const auto page = Tirvelle::CustomOptionsWidget::optionsPage(*widget);
        QVERIFY(page);
        QCOMPARE(page->view.fileName(), file);
        QVERIFY(!page->useColor);
        QVERIFY(!page->useBackground);
        const auto shown = m_harness.show(*widget);
        QVERIFY(shown);
        // A row passes when it is either missing or hidden.
        for (const QString& row : {u"backgroundRow"_qs, u"colorRow"_qs}) {
            const QQuickItem* item = shown->find(row);
            QVERIFY2(!item || !item->isVisible(), qPrintable(row));
        }
    }

    void theSwitchesWriteTheModel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("initially");
        QTest::newRow("sound") << u"soundSwitch"_qs << u"isSoundEnabled"_qs << false;
        // Sound starts off and autoscroll starts on; each switch is toggled twice, so it must end
        // where it began.
        QTest::newRow("autoscroll") << u"autoscrollSwitch"_qs << u"isAutoscrollEnabled"_qs << true;
    }
    void theSwitchesWriteTheModel()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(bool, initially);
        TikTokWidget widget(false);
        const auto shown = m_harness.show(widget);
        QVERIFY(shown);
        QCOMPARE(widget.components().value(key), QVariant(initially));
        QVERIFY(shown->click(name));
        QTRY_COMPARE(widget.components().value(key), QVariant(!initially));
        QVERIFY(shown->click(name));
        QTRY_COMPARE(widget.components().value(key), QVariant(initially));
        // The other setting stays.
        const QString other =
            key == u"isSoundEnabled" ? u"isAutoscrollEnabled"_qs : u"isSoundEnabled"_qs;
        QCOMPARE(widget.components().value(other), QVariant(other == u"isAutoscrollEnabled"));
    }
};

TIRVELLE_TEST_MAIN(TestTikTokWidgetOptionsView)
#include "tst_TikTokWidgetOptionsView.moc"
