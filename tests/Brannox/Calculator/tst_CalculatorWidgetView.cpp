/*
 * Drives the calculator's QML view in a hosted window with real key events, native X keysym events
 * and mouse clicks, then reads back its labels, layout, pixels and colours. HostedView owns a
 * widget, a key log and the hosted view, and hands the log to the view. The log records the text
 * of presses that reach the window's items, so tests can tell keys the calculator used from keys
 * it let through. Every view comes from one shared engine whose import path is set in
 * initTestCase. Typing tests activate the window first, because only the key window's calculator
 * takes keys.
 */
#include "Brannox/Calculator/CalculatorWidget.h"
#include "Brannox/Foundation/PaletteColor.h"
#include "Brannox/Foundation/WidgetColor.h"
#include "tests/Support/HostedWidgetView.h"
#include "tests/Support/TestMain.h"

#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>
#include <optional>

using Brannox::CalculatorWidget;
using Brannox::WidgetSizeType;

namespace {

/// Notes the text of every key press that reaches its window past the calculator's monitor
/// (which is installed later, so it sees each press first).
class KeyLog : public QObject
{
public:
    // Concatenates the text of every press that gets through, so it equals a test key's text only
    // when no earlier press got through.
    QString typed;

protected:
    // Always returns false: the log only watches, and each event goes on to its target.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            typed += static_cast<QKeyEvent*>(event)->text();
        return false;
    }
};

/// One calculator view of its own widget, hosted as a widget window hosts it.
class HostedView
{
public:
    // The size type is set on the widget's window before the view exists, so the view starts out
    // at that size.
    HostedView(QQmlEngine& engine, WidgetSizeType size)
    {
        m_widget.editWindow([size](Brannox::WidgetWindow& window) { window.setSizeType(size); });
        m_view.emplace(engine, m_widget, QSize(), &m_log);
    }

    bool isReady() const { return m_view->isReady(); }
    CalculatorWidget& widget() { return m_widget; }
    QQuickWindow& window() { return m_view->window(); }
    QQuickItem* find(const QString& name) const { return m_view->find(name); }
    QString operation() const { return m_view->text(QStringLiteral("operationLabel")); }
    QString result() const { return m_view->text(QStringLiteral("resultLabel")); }
    QString typed() const { return m_log.typed; }
    void click(const QString& key)
    {
        // A failing QVERIFY2 here returns only from click, not from the calling test; the failure
        // is still recorded, with the key as its message.
        QVERIFY2(m_view->click(QStringLiteral("key ") + key), qPrintable(key));
    }
    void press(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = {})
    {
        // A Click sends a press and then a release, each carrying the given text and modifiers.
        QTest::sendKeyEvent(QTest::Click, &window(), key, text, modifiers);
    }
    /// A press and release carrying an X keysym, as the xcb platform delivers them.
    void pressNative(Qt::Key key, quint32 keysym)
    {
        for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // The keysym travels as the native virtual key, with a zero scan code and zero native
            // modifiers.
            QKeyEvent event(type, key, Qt::NoModifier, 0, keysym, 0);
            // Sent synchronously, so the calculator has handled both events when this returns.
            QCoreApplication::sendEvent(&window(), &event);
        }
    }
    bool activate()
    {
        window().requestActivate();
        // The && skips the hint check if the window never becomes active. Otherwise the test waits
        // until the keyboard hint is fully opaque, its shown state for the key window.
        return QTest::qWaitForWindowActive(&window()) && QTest::qWaitFor([this] {
                   return find(QStringLiteral("keyboardHint"))->property("opacity").toDouble() == 1;
               });
    }

private:
    // Declared before the view, so the view, which is destroyed first, never outlives the log or
    // the widget it was given.
    KeyLog m_log;
    CalculatorWidget m_widget{false};
    std::optional<Tirvelle::Test::HostedWidgetView> m_view;
};

} // namespace

class CalculatorWidgetViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Points the shared engine at the QML modules compiled into resources; every view in every
    // test is built from this engine.
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    // Keys as X11 sends them: key code and text. "" as the operation: the key is not used.
    void keyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("operation");

        QTest::newRow("digit") << int(Qt::Key_7) << "7" << 0 << "27";
        QTest::newRow("keypad digit") << int(Qt::Key_7) << "7" << int(Qt::KeypadModifier) << "27";
        QTest::newRow("plus") << int(Qt::Key_Plus) << "+" << int(Qt::ShiftModifier) << "2+";
        QTest::newRow("minus is the hyphen") << int(Qt::Key_Minus) << "-" << 0 << "2-";
        QTest::newRow("* is ×") << int(Qt::Key_Asterisk) << "*" << int(Qt::ShiftModifier) << "2×";
        QTest::newRow("/ is ÷") << int(Qt::Key_Slash) << "/" << 0 << "2÷";
        QTest::newRow("percent") << int(Qt::Key_Percent) << "%" << int(Qt::ShiftModifier) << "2%";
        QTest::newRow("(") << int(Qt::Key_ParenLeft) << "(" << int(Qt::ShiftModifier) << "2(";
        QTest::newRow("period") << int(Qt::Key_Period) << "." << 0 << "2.";
        QTest::newRow("comma is a period") << int(Qt::Key_Comma) << "," << 0 << "2.";
        // Each row starts from "2". "=" moves the result "2" into the operation line, so the
        // expected operation is still "2".
        QTest::newRow("= moves the result up") << int(Qt::Key_Equal) << "=" << 0 << "2";
        QTest::newRow("Return is =") << int(Qt::Key_Return) << "\r" << 0 << "2";
        // Backspace deletes the lone "2", which leaves an empty operation line.
        QTest::newRow("Backspace (U+0008) deletes") << int(Qt::Key_Backspace) << "\b" << 0 << "";
        QTest::newRow("c clears") << int(Qt::Key_C) << "c" << 0 << "";
        QTest::newRow("keypad Clear clears") << int(Qt::Key_Clear) << "" << 0 << "";
        // The unused keys, Delete, keypad Enter, shifted C and x, leave the operation at "2" and
        // pass on to the window's items.
        QTest::newRow("Delete (U+007F) is not used")
            << int(Qt::Key_Delete) << "\x7f" << 0 << "unused";
        QTest::newRow("keypad Enter is not used")
            << int(Qt::Key_Enter) << "\r" << int(Qt::KeypadModifier) << "unused";
        QTest::newRow("C is not used")
            << int(Qt::Key_C) << "C" << int(Qt::ShiftModifier) << "unused";
        QTest::newRow("x is not used") << int(Qt::Key_X) << "x" << 0 << "unused";
    }
    void keyboard()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, operation);

        HostedView view(m_engine, WidgetSizeType::medium);
        QVERIFY(view.isReady());
        QVERIFY(view.activate());
        view.press(Qt::Key_2, QStringLiteral("2"));
        QCOMPARE(view.operation(), QStringLiteral("2"));
        view.press(Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        // typed must equal the key's text exactly. That also shows that the earlier "2" press was
        // used and not passed on.
        if (operation == u"unused") {
            QCOMPARE(view.operation(), QStringLiteral("2"));
            // It goes on to the window's items.
            QCOMPARE(view.typed(), text);
        } else {
            QCOMPARE(view.operation(), operation);
            QCOMPARE(view.typed(), QString());
        }
    }

    // X11 gives Qt::Key_Clear for the Clear key and for the keypad's 5 with Num Lock off
    // (KP_Begin); only the first clears.
    void clearKeyByKeysym_data()
    {
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<QString>("operation");
        QTest::newRow("Clear") << quint32(0xff0b) << "";
        QTest::newRow("KP_Begin") << quint32(0xff9d) << "2";
    }
    void clearKeyByKeysym()
    {
        QFETCH(quint32, keysym);
        QFETCH(QString, operation);
        HostedView view(m_engine, WidgetSizeType::medium);
        QVERIFY(view.isReady());
        QVERIFY(view.activate());
        view.press(Qt::Key_2, QStringLiteral("2"));
        // Both events carry Qt::Key_Clear; only the keysym differs, so the calculator has to read
        // the native key to tell Clear from KP_Begin.
        view.pressNative(Qt::Key_Clear, keysym);
        QCOMPARE(view.operation(), operation);
    }

    // Two calculators: typing reaches the one whose window is key and no other; with neither
    // key, nothing of it is used.
    void onlyTheKeyWindowTypes()
    {
        HostedView first(m_engine, WidgetSizeType::small);
        HostedView second(m_engine, WidgetSizeType::small);
        QVERIFY(first.isReady() && second.isReady());
        QVERIFY(first.activate());
        first.press(Qt::Key_4, QStringLiteral("4"));
        // The second window is not active, so its calculator ignores the "5", and the press
        // reaches the window's items, as typed shows.
        second.press(Qt::Key_5, QStringLiteral("5"));
        QCOMPARE(first.operation(), QStringLiteral("4"));
        QCOMPARE(second.operation(), QString());
        QCOMPARE(second.typed(), QStringLiteral("5"));

        QVERIFY(second.activate());
        second.press(Qt::Key_6, QStringLiteral("6"));
        first.press(Qt::Key_7, QStringLiteral("7"));
        QCOMPARE(second.operation(), QStringLiteral("6"));
        QCOMPARE(first.operation(), QStringLiteral("4"));
        QCOMPARE(first.typed(), QStringLiteral("7"));
        // The first view's keyboard hint fades out once its window is no longer key; QTRY waits
        // out the fade.
        QTRY_COMPARE(first.find(QStringLiteral("keyboardHint"))->property("opacity").toDouble(),
                     0.0);
    }

    void clicksAndTheClearButton()
    {
        HostedView view(m_engine, WidgetSizeType::large);
        QVERIFY(view.isReady());
        QQuickItem* clear = view.find(QStringLiteral("clearButton"));
        QVERIFY(clear);
        // The clear button is hidden while there is nothing to clear.
        QVERIFY(!clear->isVisible());
        for (const char* key : {"7", "+", "8", "×", "2", "%"})
            view.click(QString::fromUtf8(key));
        QCOMPARE(view.operation(), QStringLiteral("7+8×2%"));
        // Worked example: 2% is 0.02, 8 × 0.02 is 0.16, and 7 + 0.16 gives 7.16.
        QCOMPARE(view.result(), QStringLiteral("7.16"));
        QVERIFY(clear->isVisible());
        const QPoint centre =
            clear->mapToScene(QPointF(clear->width() / 2, clear->height() / 2)).toPoint();
        // The click is a real mouse event at the button's centre in window coordinates, so it
        // exercises the button's hit area.
        QTest::mouseClick(&view.window(), Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(view.operation(), QString());
        QCOMPARE(view.result(), QStringLiteral("0"));
        QVERIFY(!clear->isVisible());
    }

    void layoutBySize_data()
    {
        QTest::addColumn<WidgetSizeType>("size");
        QTest::addColumn<int>("operatorColumns");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<double>("resultFont");
        // Small lays out the four operators in two columns, so two rows, with a 30-pixel result
        // font. Medium and large use one row of four with 45 pixels, and only large shows the
        // digit keypad.
        QTest::newRow("small: two rows of operators")
            << WidgetSizeType::small << 2 << false << 30.0;
        QTest::newRow("medium: one row") << WidgetSizeType::medium << 4 << false << 45.0;
        QTest::newRow("large: the keypad") << WidgetSizeType::large << 4 << true << 45.0;
    }
    void layoutBySize()
    {
        QFETCH(WidgetSizeType, size);
        QFETCH(int, operatorColumns);
        QFETCH(bool, keypad);
        QFETCH(double, resultFont);
        HostedView view(m_engine, size);
        QVERIFY(view.isReady());
        QCOMPARE(view.find(QStringLiteral("operatorPanel"))->property("columns").toInt(),
                 operatorColumns);
        QCOMPARE(view.find(QStringLiteral("keypad"))->isVisible(), keypad);
        // Digit keys such as "key 7" exist only when the keypad is shown, not merely hidden.
        QCOMPARE(view.find(QStringLiteral("key 7")) != nullptr, keypad);
        QCOMPARE(
            view.find(QStringLiteral("resultLabel"))->property("font").value<QFont>().pixelSize(),
            int(resultFont));
        // Every key lies inside the widget.
        for (const char* key : {"+", "−", "×", "÷"}) {
            const QQuickItem* item = view.find(QStringLiteral("key ") + QString::fromUtf8(key));
            // The key's own rectangle mapped into window coordinates has to lie wholly inside the
            // window.
            const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(QRectF(QPointF(), view.window().size()).contains(box), key);
        }
    }

    // Neighbouring keys stay one point apart as drawn, whatever the widget's width: each key's
    // colour runs once per key along a row of the window's pixels.
    void keysAreDrawnApart_data()
    {
        QTest::addColumn<WidgetSizeType>("size");
        QTest::addColumn<QString>("firstKey");
        QTest::addColumn<int>("runs");
        QTest::newRow("small operators") << WidgetSizeType::small << "+" << 2;
        QTest::newRow("medium operators") << WidgetSizeType::medium << "+" << 4;
        QTest::newRow("large operators") << WidgetSizeType::large << "+" << 4;
        QTest::newRow("large digits") << WidgetSizeType::large << "7" << 3;
    }
    void keysAreDrawnApart()
    {
        QFETCH(WidgetSizeType, size);
        QFETCH(QString, firstKey);
        HostedView view(m_engine, size);
        QVERIFY(view.isReady());
        const QQuickItem* key = view.find(QStringLiteral("key ") + firstKey);
        QVERIFY(key);
        const QImage shot = view.window().grabWindow();
        // Above the titles, in the key's own colour.
        const int y = int(key->mapToScene(QPointF(0, 3)).y());
        // The reference colour is sampled four points in from the key's left edge, so it is the
        // key's own fill.
        const QRgb colour = shot.pixel(int(key->mapToScene(QPointF(4, 0)).x()), y);
        int runs = 0;
        bool inside = false;
        // A run starts each time a key-coloured pixel follows one that is not. Four operator keys
        // with gaps between them give 4; two keys drawn touching would merge into one run and
        // lower the count.
        for (int x = 0; x < shot.width(); ++x) {
            const bool keyColoured = shot.pixel(x, y) == colour;
            runs += keyColoured && !inside;
            inside = keyColoured;
        }
        // QTEST reads the expected count from the "runs" column, without a QFETCH.
        QTEST(runs, "runs");
    }

    void operatorTitlesOnAWhiteWidget_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("title");
        // White and nearly white backgrounds need black operator titles; the red one keeps white
        // titles.
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("nearly white") << QColor(0xF5, 0xF5, 0xF7) << QColor(Qt::black);
        QTest::newRow("red") << QColor(0xE5, 0x38, 0x3B) << QColor(Qt::white);
    }
    void operatorTitlesOnAWhiteWidget()
    {
        QFETCH(QColor, color);
        QFETCH(QColor, title);
        HostedView view(m_engine, WidgetSizeType::small);
        QVERIFY(view.isReady());
        // The colour changes after the view is ready, and QTRY_COMPARE waits for the key's text
        // colour to follow it.
        view.widget().editWindow([color](Brannox::WidgetWindow& window) {
            window.setColor(Brannox::WidgetColor::raw(color));
        });
        QQuickItem* key = view.find(QStringLiteral("key +"));
        QTRY_COMPARE(key->property("textColor").value<QColor>(), title);
    }

private:
    // One engine serves every view of every test and lives as long as the test object.
    QQmlEngine m_engine;
};

// Expands to the program's entry point, which runs this test class.
TIRVELLE_TEST_MAIN(CalculatorWidgetViewTest)
#include "tst_CalculatorWidgetView.moc"
