#include "Tirvelle/Options/CustomOptionsWidget.h"

#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Time/StopwatchWidget.h"
#include "tests/Support/SampleWidget.h"
#include "tests/Support/TestMain.h"

using Tirvelle::CustomOptionsWidget;
using Tirvelle::OptionsPage;

class TestCustomOptionsWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRowNamesAKind()
    {
        const auto& table = CustomOptionsWidget::table();
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            QVERIFY2(Brannox::WidgetRegistry::kind(it.key()), qPrintable(it.key()));
    }

    void stopwatchHasColourAndBackgroundRows()
    {
        const Brannox::StopwatchWidget stopwatch(false);
        const auto page = CustomOptionsWidget::optionsPage(stopwatch);
        QVERIFY(page);
        QCOMPARE(page->useColor, true);
        QCOMPARE(page->useBackground, true);
        QCOMPARE(CustomOptionsWidget::pageFor(stopwatch), *page);
    }

    void aClassWithoutARowGetsColourButNoBackground()
    {
        const Tirvelle::Test::SampleWidget unregistered(false);
        QVERIFY(!CustomOptionsWidget::optionsPage(unregistered));
        const OptionsPage page = CustomOptionsWidget::pageFor(unregistered);
        QCOMPARE(page.useColor, true);
        QCOMPARE(page.useBackground, false);
    }
};

TIRVELLE_TEST_MAIN(TestCustomOptionsWidget)
#include "tst_CustomOptionsWidget.moc"
