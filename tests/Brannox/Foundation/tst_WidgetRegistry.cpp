/*
 * Tests the widget registry: every registered kind must build widgets of its own class and have a
 * view that loads, rows must not clash, and the first-run set has a fixed order, sizes and setup.
 * Kinds added by a test are merged by place into both the first-run set and the gallery, behind
 * built-in entries of an equal place. AddedKinds registers such kinds for a single test and
 * removes them when the test ends, so other tests see only the built-in rows. typesOf turns a list
 * of widgets into their kinds' type names through WidgetRegistry::kindOf.
 */
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "Brannox/System/StatsWidget.h"
#include "Brannox/Time/ClockWidget.h"
#include "Brannox/Time/StopwatchWidget.h"
#include "tests/Support/SampleWidget.h"
#include "tests/Support/TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>

using Brannox::BaseWidget;
using Brannox::WidgetKind;
using Brannox::WidgetRegistry;
using Brannox::WidgetSizeType;
using Tirvelle::Test::SampleWidget;

namespace {

// Kinds added by a test, taken out again when it ends.
class SecondSample : public SampleWidget
{
    Q_OBJECT

public:
    using SampleWidget::SampleWidget;
};

// The type is recorded before the kind is moved into the registry. The destructor runs even when a
// failed QCOMPARE returns from the test early, so an added row never leaks into later tests.
struct AddedKinds
{
    QStringList types;
    void add(WidgetKind kind)
    {
        types.append(kind.type);
        WidgetRegistry::add(std::move(kind));
    }
    ~AddedKinds()
    {
        for (const QString& type : types)
            WidgetRegistry::remove(type);
    }
};

// kindOf's result is dereferenced, so every widget passed in must belong to a registered kind.
QStringList typesOf(const std::vector<std::unique_ptr<BaseWidget>>& widgets)
{
    QStringList types;
    for (const auto& widget : widgets)
        types.append(WidgetRegistry::kindOf(*widget)->type);
    return types;
}

} // namespace

class TestWidgetRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRowMakesItsClassAndItsViewLoads()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        for (const WidgetKind& kind : WidgetRegistry::kinds()) {
            // Both the preview and the real widget must be of the class the row names.
            QCOMPARE(kind.makePreview(true)->metaObject(), kind.metaObject);
            QCOMPARE(kind.make({})->metaObject(), kind.metaObject);
            QQmlComponent view(&engine, kind.view);
            // On failure the message names the kind's type together with the QML error.
            QVERIFY2(view.isReady(), qPrintable(kind.type + u": "_qs + view.errorString()));
        }
    }

    // Three clocks (the user's place, Las Vegas, Milano), the apps, the calculator, the stopwatch
    // and two photos widgets.
    void firstRunSet()
    {
        const auto widgets = WidgetRegistry::makeFirstRunSet();
        QCOMPARE(typesOf(widgets), (QStringList{"clock", "clock", "clock", "apps", "calculator",
                                                "stopwatch", "photos", "photos"}));
        QList<WidgetSizeType> sizes;
        for (const auto& widget : widgets) {
            // Each widget's size is collected to be compared in order with the expected list.
            sizes.append(widget->window().sizeType());
            // Fresh real widgets otherwise: no positions yet.
            QVERIFY(widget->window().positions().isEmpty());
        }
        QCOMPARE(sizes, (QList{WidgetSizeType::medium, WidgetSizeType::small, WidgetSizeType::small,
                               WidgetSizeType::medium, WidgetSizeType::small, WidgetSizeType::small,
                               WidgetSizeType::small, WidgetSizeType::small}));
        QList<std::optional<Brannox::Location>> places;
        // The first three widgets must all be clocks.
        for (int index = 0; index < 3; ++index) {
            const auto* clock = qobject_cast<Brannox::ClockWidget*>(widgets[index].get());
            QVERIFY(clock);
            places.append(clock->location());
            QVERIFY(!clock->showWeather());
        }
        // No location on the first clock is read as the user's own place.
        QCOMPARE(places,
                 (QList<std::optional<Brannox::Location>>{
                     std::nullopt, Brannox::Location::lasVegas(), Brannox::Location::milano()}));
        // Index 5 is the stopwatch, and it starts at zero with no laps.
        const auto* stopwatch = qobject_cast<Brannox::StopwatchWidget*>(widgets[5].get());
        QVERIFY(stopwatch);
        QCOMPARE(stopwatch->metaObject(), &Brannox::StopwatchWidget::staticMetaObject);
        QCOMPARE(stopwatch->duration(), 0.0);
        QVERIFY(stopwatch->laps().isEmpty());
    }

    // The program list needs a child process, which a sandboxed build may not start.
    void statsOffersLargeUnlessSandboxed()
    {
        const Brannox::StatsWidget stats(false);
        QCOMPARE(stats.supportedSizeTypes(), BaseWidget::defaultSizeTypes());
        // The sandbox flag lives in the shared context.
        Brannox::WidgetsContext::shared().setSandboxed(true);
        const QList<WidgetSizeType> sandboxed = stats.supportedSizeTypes();
        // The flag is set back before the comparison, so a failing compare cannot leave it on for
        // later tests.
        Brannox::WidgetsContext::shared().setSandboxed(false);
        QCOMPARE(sandboxed, (QList<WidgetSizeType>{WidgetSizeType::small, WidgetSizeType::medium}));
    }

    void stopwatchOffersSmallMediumLarge()
    {
        const QList<WidgetSizeType> expected{WidgetSizeType::small, WidgetSizeType::medium,
                                             WidgetSizeType::large};
        QCOMPARE(WidgetRegistry::kind(u"stopwatch")->sizes, expected);
        QCOMPARE(Brannox::StopwatchWidget(false).supportedSizeTypes(), expected);
        // The stopwatch keeps the frame's background.
        QVERIFY(!WidgetRegistry::kind(u"stopwatch")->drawsOwnBackground);
    }

    void aClassWithoutARowOffersTheDefaultSizes()
    {
        // SampleWidget has no row at this point, because AddedKinds adds "sample" only later and
        // removes it again.
        const SampleWidget unregistered(false);
        QCOMPARE(unregistered.supportedSizeTypes(), BaseWidget::defaultSizeTypes());
    }

    void rowsAreDistinct()
    {
        QSet<QString> types;
        QSet<const QMetaObject*> classes;
        QSet<int> firstRunPlaces;
        QSet<int> galleryPlaces;
        // Types and classes must be unique across rows, and every row must offer at least one
        // size. First-run places must be unique across all rows and use a size the row offers, and
        // gallery places must be unique too.
        for (const WidgetKind& kind : WidgetRegistry::kinds()) {
            QVERIFY2(!types.contains(kind.type), qPrintable(kind.type));
            QVERIFY2(!classes.contains(kind.metaObject), qPrintable(kind.type));
            types.insert(kind.type);
            classes.insert(kind.metaObject);
            QVERIFY2(!kind.sizes.isEmpty(), qPrintable(kind.type));
            for (const auto& entry : kind.firstRun) {
                QVERIFY2(!firstRunPlaces.contains(entry.place), qPrintable(kind.type));
                QVERIFY2(kind.sizes.contains(entry.size), qPrintable(kind.type));
                firstRunPlaces.insert(entry.place);
            }
            for (const auto& cell : kind.gallery) {
                QVERIFY2(!galleryPlaces.contains(cell.place), qPrintable(kind.type));
                galleryPlaces.insert(cell.place);
            }
        }
    }

    void firstRunSetFollowsThePlacesAndSetsUp()
    {
        QStringList builtGallery;
        int placedFirst = 0;
        for (const auto& [kind, cell] : WidgetRegistry::galleryCells()) {
            builtGallery.append(kind.type);
            // Built-in gallery cells at place 1 or lower are counted; an added cell at place 1
            // must come right after them.
            placedFirst += cell.place <= 1 ? 1 : 0;
        }
        AddedKinds added;
        WidgetKind first = WidgetKind::of<SampleWidget>(QStringLiteral("sample"), {});
        first.sizes = BaseWidget::allSizeTypes();
        // The entries are listed out of order to show that the set is sorted by place: place 1
        // gives the xLarge sample with a setUp, and place 9 gives the large one.
        first.firstRun = {
            {.place = 9, .size = WidgetSizeType::large},
            {.place = 1, .size = WidgetSizeType::xLarge, .setUp = [](BaseWidget& widget) {
                 static_cast<SampleWidget&>(widget).setLabel(u"set up"_qs);
             }}};
        first.gallery = {{.place = 30}};
        added.add(first);
        WidgetKind second = WidgetKind::of<SecondSample>(QStringLiteral("second"), {});
        second.firstRun = {{.place = 7, .size = WidgetSizeType::medium}};
        second.gallery = {{.place = 1}, {.place = 31}};
        added.add(second);

        const auto widgets = WidgetRegistry::makeFirstRunSet();
        // On an equal place the kinds keep the registry's order.
        QCOMPARE(typesOf(widgets),
                 (QStringList{"clock", "sample", "clock", "clock", "apps", "calculator",
                              "stopwatch", "photos", "second", "photos", "sample"}));
        QCOMPARE(widgets[1]->window().sizeType(), WidgetSizeType::xLarge);
        QCOMPARE(static_cast<SampleWidget&>(*widgets[1]).label(), u"set up"_qs);
        QCOMPARE(widgets[8]->window().sizeType(), WidgetSizeType::medium);
        QCOMPARE(widgets[10]->window().sizeType(), WidgetSizeType::large);
        // Made for real use: not from the gallery's preview initialiser.
        QCOMPARE(static_cast<SampleWidget&>(*widgets[10]).label(), u"Sample"_qs);

        // The added cells slot in by place, behind the built-in ones of an equal place.
        QStringList gallery;
        for (const auto& [kind, cell] : WidgetRegistry::galleryCells())
            gallery.append(kind.type);
        QCOMPARE(gallery.indexOf(u"second"_qs), placedFirst);
        // The cells at places 30 and 31 come last, sample before second.
        QCOMPARE(gallery.mid(gallery.size() - 2), (QStringList{"sample", "second"}));
        gallery.removeAll(u"sample"_qs);
        gallery.removeAll(u"second"_qs);
        // Taking the added cells out must leave the built-in gallery in its old order.
        QCOMPARE(gallery, builtGallery);
    }
};

TIRVELLE_TEST_MAIN(TestWidgetRegistry)
#include "tst_WidgetRegistry.moc"
