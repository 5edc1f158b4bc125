/*
 * Checks how CustomOptionsWidget picks an options page for a widget. conventionalPage derives a
 * QML file from a class name. pageOf and optionsPage read a kind's row in the widget registry, and
 * pageFor always returns a page, falling back when optionsPage gives none. Each page pairs a view
 * URL with two flags, useColor and useBackground, for the colour and background rows.
 */
#include "Tirvelle/Options/CustomOptionsWidget.h"

#include "Brannox/Calculator/CalculatorWidget.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/System/StatsWidget.h"
#include "Brannox/Time/StopwatchWidget.h"
#include "tests/Support/SampleWidget.h"
#include "tests/Support/TestMain.h"

#include <QFileInfo>

using Tirvelle::CustomOptionsWidget;
using Tirvelle::OptionsPage;

namespace {

QUrl page(const char* file)
{
    // Builds the URL the widget itself would give for a file in the options folder, so expected
    // values follow any change to that folder.
    return CustomOptionsWidget::pageUrl(QString::fromLatin1(file));
}

} // namespace

class TestCustomOptionsWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Found by the class's name, in this folder only.
    void thePageIsNamedAfterTheModelClass_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QUrl>("found");
        // The class name loses its namespace and gains a suffix; the stopwatch, timer and clock
        // rows find an OptionsView file, and the calendar and reminders rows an OptionView file.
        QTest::newRow("stopwatch")
            << u"Brannox::StopwatchWidget"_qs << page("StopwatchWidgetOptionsView.qml");
        QTest::newRow("timer") << u"Brannox::TimerWidget"_qs << page("TimerWidgetOptionsView.qml");
        QTest::newRow("no namespace") << u"ClockWidget"_qs << page("ClockWidgetOptionsView.qml");
        QTest::newRow("calendar") << u"Brannox::CalendarWidget"_qs
                                  << page("CalendarWidgetOptionView.qml");
        QTest::newRow("reminders")
            << u"Brannox::RemindersWidget"_qs << page("RemindersWidgetOptionView.qml");
        // A class with no matching file, a name carrying a path, and an empty name all give no
        // page, which value_or turns into an empty URL.
        QTest::newRow("no page of its own") << u"Brannox::CalculatorWidget"_qs << QUrl();
        QTest::newRow("another folder") << u"../../Brannox/Time/StopwatchWidget"_qs << QUrl();
        QTest::newRow("empty") << QString() << QUrl();
    }
    void thePageIsNamedAfterTheModelClass()
    {
        QFETCH(QString, className);
        QFETCH(QUrl, found);
        const auto url = CustomOptionsWidget::conventionalPage(className.toLatin1().constData());
        QCOMPARE(url.value_or(QUrl()), found);
    }

    void everyKindsPageIsInTheModule()
    {
        for (const Brannox::WidgetKind& kind : Brannox::WidgetRegistry::kinds()) {
            const QUrl view = CustomOptionsWidget::pageOf(kind).view;
            // Resource files are reached with a leading ':' on the URL's path; the kind's type
            // names the failing row.
            QVERIFY2(QFileInfo::exists(u":"_qs + view.path()), qPrintable(kind.type));
        }
    }

    void stopwatchHasColourAndBackgroundRows()
    {
        const Brannox::StopwatchWidget stopwatch(false);
        const auto page = CustomOptionsWidget::optionsPage(stopwatch);
        QVERIFY(page);
        QCOMPARE(page->view, ::page("StopwatchWidgetOptionsView.qml"));
        QCOMPARE(page->useColor, true);
        QCOMPARE(page->useBackground, true);
        // pageFor must agree with optionsPage whenever optionsPage finds a page.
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
            QCOMPARE(page.view, ::page("SimpleWidgetOptionsView.qml"));
            QCOMPARE(page.useColor, true);
            QCOMPARE(page.useBackground, true);
        }
    }

    void aClassWithoutARowGetsColourButNoBackground()
    {
        // The sample class has no registry row, so optionsPage finds nothing and pageFor falls
        // back to colour without background.
        const Tirvelle::Test::SampleWidget unregistered(false);
        QVERIFY(!CustomOptionsWidget::optionsPage(unregistered));
        const OptionsPage page = CustomOptionsWidget::pageFor(unregistered);
        QCOMPARE(page.useColor, true);
        QCOMPARE(page.useBackground, false);
    }

    // A kind added outside the table opens the default sections with its row's flags.
    void anAddedKindOpensThePageItsRowSays()
    {
        Brannox::WidgetKind kind = Tirvelle::Test::SampleWidget::kind();
        kind.options.background = false;
        Brannox::WidgetRegistry::add(kind);
        const Tirvelle::Test::SampleWidget sample(false);
        const auto page = CustomOptionsWidget::optionsPage(sample);
        // The kind is removed before any check, because a failed QVERIFY returns at once and would
        // leave it registered for later tests.
        Brannox::WidgetRegistry::remove(kind.type);
        QVERIFY(page);
        // The added row falls back to the simple page and carries its background flag, set false
        // above, into the page.
        QCOMPARE(*page, (OptionsPage{::page("SimpleWidgetOptionsView.qml"), true, false}));
    }
};

TIRVELLE_TEST_MAIN(TestCustomOptionsWidget)
#include "tst_CustomOptionsWidget.moc"
