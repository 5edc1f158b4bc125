/*
 * Drives SearchField and CancellableSearchField items in a small QML scene with real key and mouse
 * events. It then reads back the root's text property, the field's isFocused property, and the
 * visibility of the placeholder, focus ring and clear button. Each scene comes from sceneWith,
 * which binds WindowFocusEnvironment.status to a focusStatus property that stays empty unless a
 * test sets it. The ring test sets it to a WindowFocusStatus fed by a KeyWindowNotifier, so the
 * test decides which window is key. Fields bound with query: parent.text and onQueryChanged write
 * every edit back to the root, where the checks read it.
 */
#include "Brannox/Controls/KeyWindowNotifier.h"
#include "Brannox/Controls/WindowFocusStatus.h"
#include "tests/Support/QmlScene.h"
#include "tests/Support/TestMain.h"

using Brannox::KeyWindowNotifier;
using Brannox::WindowFocusStatus;
using Tirvelle::Test::QmlScene;

namespace {

// Wraps the given QML in one root Item after its properties and an 'other' item that accepts tab
// focus. The root's text starts as 'kept', so a field bound to it opens with that text.
QByteArray sceneWith(const QByteArray& field)
{
    // The root's closing brace is added here, so the argument must be one or more complete items,
    // e.g. "SearchField { objectName: 'field' }", with no brace of its own.
    return "Item { width: 300; height: 100\n"
           " property WindowFocusStatus focusStatus\n"
           " property string text: 'kept'\n"
           " WindowFocusEnvironment.status: focusStatus\n"
           " Item { objectName: 'other'; activeFocusOnTab: true; width: 10; height: 10 }\n " +
           field + " }";
}

// QTest types a string into widgets only.
void typeText(QWindow* window, const char* text)
{
    // Each byte is sent as one key click, with the char used as the key, which suits plain ASCII
    // such as " me".
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

} // namespace

// The search fields with real keys: typing edits the caller's text, Escape clears it and gives
// up the focus, the ring shows only while the field is focused and its window is key.
class SearchFieldTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With showsFocused left unset, the field already holds the focus when the scene is ready.
    // Typed characters land after the existing 'kept', giving 'kept me'.
    void typingAndEscape()
    {
        QmlScene scene(sceneWith("SearchField { objectName: 'field'; y: 20; width: 200;"
                                 " query: parent.text; onQueryChanged: parent.text = query }"));
        QVERIFY(scene.isReady());
        QQuickItem* field = scene.find(QStringLiteral("field"));
        QVERIFY(field->property("isFocused").toBool());
        typeText(&scene.window(), " me");
        QCOMPARE(scene.property("text").toString(), QStringLiteral("kept me"));

        // On a field with text, one Escape both clears the text, which reaches the root through
        // onQueryChanged, and drops the focus.
        QTest::keyClick(&scene.window(), Qt::Key_Escape);
        QCOMPARE(scene.property("text").toString(), QString());
        QVERIFY(!field->property("isFocused").toBool());

        // In an empty field Escape only takes the focus away.
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, QmlScene::centreOf(field));
        // The click gives the focus back, so the second Escape has focus to take while the text
        // stays empty.
        QVERIFY(field->property("isFocused").toBool());
        QTest::keyClick(&scene.window(), Qt::Key_Escape);
        QCOMPARE(scene.property("text").toString(), QString());
        QVERIFY(!field->property("isFocused").toBool());
    }

    // One row for each value of showsFocused, which decides whether the field holds the focus as
    // soon as the scene is ready.
    void focusOnAppearance_data()
    {
        QTest::addColumn<bool>("showsFocused");
        QTest::newRow("takes the focus") << true;
        QTest::newRow("waits for a click") << false;
    }

    void focusOnAppearance()
    {
        QFETCH(bool, showsFocused);
        // The QML is built by joining bytes, so the bool is written out as the literal true or
        // false.
        QmlScene scene(sceneWith("SearchField { objectName: 'field'; showsFocused: " +
                                 QByteArray(showsFocused ? "true" : "false") + " }"));
        QVERIFY(scene.isReady());
        QQuickItem* field = scene.find(QStringLiteral("field"));
        QCOMPARE(field->property("isFocused").toBool(), showsFocused);
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, QmlScene::centreOf(field));
        // Whichever value showsFocused had, a click at the field's centre gives it the focus.
        QVERIFY(field->property("isFocused").toBool());
    }

    void placeholder()
    {
        // A SearchField with no other settings keeps its placeholder hidden, while a
        // CancellableSearchField shows 'Search...'.
        QmlScene scene(sceneWith("SearchField { objectName: 'empty' }\n"
                                 " CancellableSearchField { objectName: 'search'; y: 40;"
                                 " showsFocused: false }"));
        QVERIFY(scene.isReady());
        const auto placeholderOf = [&](const char* name) {
            // findChild searches the whole subtree, so the placeholder may sit at any depth inside
            // the field.
            return scene.find(QString::fromLatin1(name))
                ->findChild<QQuickItem*>(QStringLiteral("placeholder"));
        };
        QVERIFY(!placeholderOf("empty")->isVisible());
        QVERIFY(placeholderOf("search")->isVisible());
        QCOMPARE(placeholderOf("search")->property("text").toString(), QStringLiteral("Search..."));
    }

    // The ring needs all three: a ring colour, the field's focus and a key window.
    void focusRingFollowsTheKeyWindow()
    {
        // Only 'ringed' takes the focus on appearance, because 'plain' sets showsFocused to false.
        QmlScene scene(sceneWith("SearchField { objectName: 'ringed'; focusRingColor: 'red' }\n"
                                 " SearchField { objectName: 'plain'; y: 40;"
                                 " showsFocused: false }"));
        QVERIFY(scene.isReady());
        // Built with false, so no window is key at first; each postDidBecomeKey call below names
        // the window that is key from then on.
        KeyWindowNotifier notifier(false);
        WindowFocusStatus status(&scene.window(), &notifier);
        // This feeds the scene's WindowFocusEnvironment.status binding, through which the fields
        // learn whether their window is key.
        scene.root()->setProperty("focusStatus", QVariant::fromValue(&status));
        QQuickItem* ringed = scene.find(QStringLiteral("ringed"));
        QQuickItem* plain = scene.find(QStringLiteral("plain"));
        const auto ringOf = [](QQuickItem* field) {
            return field->findChild<QQuickItem*>(QStringLiteral("focusRing"))->isVisible();
        };
        QVERIFY(ringed->property("isFocused").toBool());
        QVERIFY(!ringOf(ringed)); // not key yet

        notifier.postDidBecomeKey(&scene.window());
        QVERIFY(ringOf(ringed));

        QWindow elsewhere;
        // Another window becoming key hides the ring but leaves the field's own focus in place;
        // making the scene's window key again brings the ring back.
        notifier.postDidBecomeKey(&elsewhere);
        QVERIFY(!ringOf(ringed));
        QVERIFY(ringed->property("isFocused").toBool());
        notifier.postDidBecomeKey(&scene.window());
        QVERIFY(ringOf(ringed));

        // Escape drops the focus, so the ring hides even though the scene's window is still key.
        QTest::keyClick(&scene.window(), Qt::Key_Escape);
        QVERIFY(!ringOf(ringed));

        // Without a ring colour nothing is drawn, focused or not.
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, QmlScene::centreOf(plain));
        QVERIFY(plain->property("isFocused").toBool());
        QVERIFY(!ringOf(plain));
    }

    void clearButton()
    {
        // The field opens holding 'kept', so the clear button starts visible. It hides once the
        // keys empty the text and shows again after one typed character.
        QmlScene scene(sceneWith("CancellableSearchField { objectName: 'field'; width: 200;"
                                 " query: parent.text; onQueryChanged: parent.text = query }"));
        QVERIFY(scene.isReady());
        QQuickItem* field = scene.find(QStringLiteral("field"));
        auto* clear = field->findChild<QQuickItem*>(QStringLiteral("clearButton"));
        QVERIFY(clear->isVisible());
        // Ctrl+A selects everything and Backspace deletes it, which empties the text by keys
        // rather than through the button.
        QTest::keyClick(&scene.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&scene.window(), Qt::Key_Backspace);
        QCOMPARE(scene.property("text").toString(), QString());
        QVERIFY(!clear->isVisible());
        typeText(&scene.window(), "x");
        QVERIFY(clear->isVisible());

        // Unlike Escape, the button clears the text and hides itself while the field keeps the
        // focus.
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, QmlScene::centreOf(clear));
        QCOMPARE(scene.property("text").toString(), QString());
        QVERIFY(!clear->isVisible());
        QVERIFY(field->property("isFocused").toBool());
    }
};

TIRVELLE_TEST_MAIN(SearchFieldTest)
#include "tst_SearchField.moc"
