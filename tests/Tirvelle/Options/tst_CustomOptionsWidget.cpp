#include "Tirvelle/Options/CustomOptionsWidget.h"

#include "Brannox/Calculator/CalculatorWidget.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/System/StatsWidget.h"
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

    // Both show the default sections alone, with the colour and the background rows.
    void calculatorAndStatsHaveColourAndBackgroundRows()
    {
        const Brannox::CalculatorWidget calculator(false);
        const Brannox::StatsWidget stats(false);
        for (const Brannox::BaseWidget* widget :
             std::initializer_list<const Brannox::BaseWidget*>{&calculator, &stats}) {
            const OptionsPage page = CustomOptionsWidget::pageFor(*widget);
            QCOMPARE(page.useColor, true);
            QCOMPARE(page.useBackground, true);
        }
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
