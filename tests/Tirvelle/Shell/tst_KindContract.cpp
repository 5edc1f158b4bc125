#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Foundation/WidgetWindow.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/OptionsPageHarness.h"
#include "tests/Support/SampleWidget.h"
#include "tests/Support/TestMain.h"

#include <QJsonValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>

#include <memory>

using Brannox::BaseWidget;
using Brannox::Components;
using Brannox::WidgetKind;
using Brannox::WidgetRegistry;
using Brannox::WidgetSizeType;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::SampleWidget;
using Tirvelle::Test::SharedClockScope;

Q_DECLARE_METATYPE(WidgetKind)

namespace {

/// One value as it would be stored: JSON has one kind of number, so 1 and 1.0 are equal.
QJsonValue json(const QVariant& value)
{
    return QJsonValue::fromVariant(value);
}

/// The entry under `key`, or undefined when the key is left out.
QJsonValue entry(const Components& components, const QString& key)
{
    return components.contains(key) ? json(components.value(key))
                                    : QJsonValue(QJsonValue::Undefined);
}

Components storedForm(const WidgetKind& kind, const Components& components)
{
    return kind.make(components)->components();
}

/// Keys whose default is new each time (an identity): two widgets made from the same entries
/// differ there.
QStringList freshKeys(const WidgetKind& kind, const Components& components)
{
    const Components first = storedForm(kind, components);
    const Components second = storedForm(kind, components);
    QStringList keys;
    for (const QString& key : first.keys() + second.keys()) {
        if (entry(first, key) != entry(second, key) && !keys.contains(key))
            keys.append(key);
    }
    return keys;
}

/// A real widget of the kind showing its row's sample entries, as a user's would be stored.
Components sampleForm(const WidgetKind& kind)
{
    return storedForm(kind, Brannox::appending(kind.sample, kind.makePreview(false)->components()));
}

/// The JSON type of a value as stored.
QJsonValue::Type typeOf(const QVariant& value)
{
    return json(value).type();
}

/// Values of every JSON type, and extremes of each, that a damaged or hostile list may hold.
QList<std::pair<QString, QVariant>> strayValues()
{
    QVariantList deep{1};
    for (int level = 0; level < 64; ++level)
        deep = QVariantList{QVariant(deep)};
    return {
        {u"text"_qs, u"hostile"_qs},
        {u"empty text"_qs, QString()},
        {u"long text"_qs, QString(100000, QLatin1Char('x'))},
        {u"quarter"_qs, 0.25},
        {u"minus one"_qs, -1},
        {u"huge"_qs, 1e300},
        {u"minus huge"_qs, -1e300},
        {u"true"_qs, true},
        {u"false"_qs, false},
        {u"null"_qs, QVariant::fromValue(nullptr)},
        {u"list"_qs, QVariantList{1, u"x"_qs}},
        {u"deep list"_qs, deep},
        {u"map"_qs, QVariantMap{{u"x"_qs, 1}}},
        {u"map of texts"_qs, QVariantMap{{u"latitude"_qs, u"north"_qs}, {u"city"_qs, 5}}},
    };
}

void addKindRows()
{
    QTest::addColumn<WidgetKind>("kind");
    for (const WidgetKind& kind : WidgetRegistry::kinds())
        QTest::newRow(qPrintable(kind.type)) << kind;
}

} // namespace

// What every row of the registry promises, the sample kind's included (added outside the
// built-in table, as a new kind would be): defaults from nothing (a new widget's, but for the
// entries the row declares to read otherwise), stray values that touch
// nothing else, stable round trips, fresh real copies, and its view and options page at every
// size without a QML warning.
class TestKindContract : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        SampleWidget::registerKind();
        m_clockScope = std::make_unique<SharedClockScope>(m_clock);
        // Without a sound server Qt's audio warns once, at the process's first sound output:
        // met here, so that the views below see only warnings of their own.
        QQmlEngine engine;
        QQmlComponent output(&engine);
        output.setData("import QtMultimedia\nAudioOutput {}", QUrl());
        delete output.create();
    }
    void cleanupTestCase()
    {
        m_clockScope.reset();
        WidgetRegistry::remove(u"sample");
    }

    void theSampleKindIsARow()
    {
        QVERIFY(WidgetRegistry::kind(u"sample"));
        QCOMPARE(WidgetRegistry::kind(u"sample")->storedKeys, QStringList{u"label"_qs});
    }

    void defaultsFromNothing_data() { addKindRows(); }
    void defaultsFromNothing()
    {
        QFETCH(WidgetKind, kind);
        const Components fromNothing = storedForm(kind, {});
        const Components made = kind.makePreview(false)->components();
        // A declared departure is one: a new widget holds something else there.
        for (const QString& key : kind.decodedDefaults.keys()) {
            QVERIFY2(entry(made, key) != entry(kind.decodedDefaults, key), qPrintable(key));
        }
        const Components fresh = Brannox::appending(kind.decodedDefaults, made);
        const QStringList renewed = freshKeys(kind, {});
        QCOMPARE(fromNothing.keys(), fresh.keys());
        for (const QString& key : fromNothing.keys()) {
            if (!renewed.contains(key))
                QVERIFY2(entry(fromNothing, key) == entry(fresh, key), qPrintable(key));
        }
        // Every key is the window's or one of the row's: nothing is stored beside the table.
        const Components window = Brannox::WidgetWindow::defaultWindow().components();
        for (const QString& key : fromNothing.keys())
            QVERIFY2(window.contains(key) || kind.storedKeys.contains(key), qPrintable(key));
        for (const QString& key : kind.storedKeys)
            QVERIFY2(!window.contains(key), qPrintable(key));
    }

    void strayValuesFallBackAlone_data()
    {
        QTest::addColumn<WidgetKind>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        for (const WidgetKind& kind : WidgetRegistry::kinds()) {
            for (const QString& key : kind.storedKeys) {
                for (const auto& [name, value] : strayValues())
                    QTest::addRow("%s %s %s", qPrintable(kind.type), qPrintable(key),
                                  qPrintable(name))
                        << kind << key << value;
            }
        }
    }
    void strayValuesFallBackAlone()
    {
        QFETCH(WidgetKind, kind);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        const Components base = sampleForm(kind);
        Components stray = base;
        stray.insert(key, value);
        const Components read = storedForm(kind, stray);

        // The other keys are as they were.
        for (const QString& other : base.keys() + read.keys()) {
            if (other != key)
                QVERIFY2(entry(read, other) == entry(base, other), qPrintable(other));
        }
        // What was read is what is written again.
        QCOMPARE(storedForm(kind, read), read);

        Components without = base;
        without.remove(key);
        const QJsonValue fallback = entry(storedForm(kind, without), key);
        const bool renewed = freshKeys(kind, without).contains(key);
        const QJsonValue got = entry(read, key);
        const bool mistyped = base.contains(key) && typeOf(value) != typeOf(base.value(key));
        if (mistyped) {
            if (renewed)
                QCOMPARE(got.type(), typeOf(base.value(key)));
            else
                QCOMPARE(got, fallback);
            return;
        }
        // A nested record reads field by field; a plain value is kept or falls back whole.
        if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantList)
            return;
        if (got != json(value) && !renewed)
            QCOMPARE(got, fallback);
    }

    void roundTripsKeepTheComponents_data() { addKindRows(); }
    void roundTripsKeepTheComponents()
    {
        QFETCH(WidgetKind, kind);
        QList<Components> forms{kind.makePreview(false)->components(), sampleForm(kind)};
        for (const Brannox::GalleryCell& cell : kind.gallery) {
            auto preview = kind.makePreview(true);
            if (cell.setUp)
                cell.setUp(*preview);
            forms.append(preview->components());
        }
        for (const Components& form : forms) {
            // An identity the form lacks is made anew (a notes preview has no note yet).
            const QStringList renewed = freshKeys(kind, form);
            const auto kept = [&form, &renewed](Components read) {
                for (const QString& key : renewed) {
                    if (!form.contains(key))
                        read.remove(key);
                }
                return read;
            };
            QCOMPARE(kept(storedForm(kind, form)), form);
            const auto stored = WidgetRegistry::storedComponents(*kind.make(form));
            QVERIFY(stored);
            QCOMPARE(stored->value(WidgetRegistry::typeKey).toString(), kind.type);
            QCOMPARE(kept(WidgetRegistry::fromStoredComponents(*stored)->components()), form);
        }
    }

    void realCopiesAreFresh_data() { addKindRows(); }
    void realCopiesAreFresh()
    {
        QFETCH(WidgetKind, kind);
        const auto preview = kind.makePreview(true);
        preview->editWindow(
            [&kind](Brannox::WidgetWindow& window) { window.setSizeType(kind.sizes.last()); });
        const auto copy = preview->realCopy();
        QVERIFY(copy);
        QCOMPARE(copy->metaObject(), kind.metaObject);
        QVERIFY(copy.get() != preview.get());
        QCOMPARE(copy->window().sizeType(), kind.sizes.last());

        // The kind's own settings are a new real widget's, not the preview's sample; an
        // identity is a new one.
        const Components real = kind.makePreview(false)->components();
        const Components copied = copy->components();
        const Components previewed = preview->components();
        const QStringList renewed = freshKeys(kind, {});
        for (const QString& key : kind.storedKeys) {
            if (renewed.contains(key))
                QVERIFY2(entry(copied, key) != entry(previewed, key), qPrintable(key));
            else
                QVERIFY2(entry(copied, key) == entry(real, key), qPrintable(key));
        }
    }

    void viewAndOptionsLoadAtEverySize_data()
    {
        QTest::addColumn<WidgetKind>("kind");
        QTest::addColumn<QString>("size");
        for (const WidgetKind& kind : WidgetRegistry::kinds()) {
            for (const WidgetSizeType size : kind.sizes)
                QTest::addRow("%s %s", qPrintable(kind.type), qPrintable(Brannox::toRaw(size)))
                    << kind << Brannox::toRaw(size);
        }
    }
    void viewAndOptionsLoadAtEverySize()
    {
        QFETCH(WidgetKind, kind);
        QFETCH(QString, size);
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        const auto widget = kind.make(sampleForm(kind));
        const auto sizeType = Brannox::fromRaw<WidgetSizeType>(size);
        QVERIFY(sizeType);
        widget->editWindow(
            [sizeType](Brannox::WidgetWindow& window) { window.setSizeType(*sizeType); });

        Tirvelle::Test::OptionsPageHarness harness;
        {
            QQuickWindow window;
            const auto view = widget->makeWidgetView(harness.engine());
            QVERIFY(view);
            window.resize(qMax(1, int(view->implicitWidth())),
                          qMax(1, int(view->implicitHeight())));
            view->setParentItem(window.contentItem());
            view->setSize(window.size());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(!window.grabWindow().isNull());
        }
        QQuickWindow window;
        const auto page = harness.makePage(*widget);
        QVERIFY2(page, qPrintable(kind.type));
        window.resize(400, 700);
        page->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.grabWindow().isNull());
    }

private:
    ManualClock m_clock;
    std::unique_ptr<SharedClockScope> m_clockScope;
};

TIRVELLE_TEST_MAIN(TestKindContract)
#include "tst_KindContract.moc"
