/*
 * Drives a modal QuestionBox through each way of answering it and checks the returned button index
 * and checkbox state. Because exec blocks in its own loop, whenShown queues a zero-delay timer
 * that looks for the box through openBox until it is visible and exposed, and only then runs the
 * chosen action. click finds a named item by walking the scene's item tree and sends a left click
 * to it. After exec returns, the test also checks that no visible box remains.
 */
#include "Tirvelle/Shell/QuestionBox.h"
#include "tests/Support/TestMain.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

using namespace Tirvelle;

namespace {

// Returns the first visible top-level window named QuestionBox, or null while none shows; the cast
// also gives null if that window is not a QQuickWindow.
QQuickWindow* openBox()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == QLatin1String("QuestionBox") && window->isVisible())
            return qobject_cast<QQuickWindow*>(window);
    }
    return nullptr;
}

QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (root->objectName() == name)
        return root;
    // The buttons are the repeater's: items of the scene, not QObject children.
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

void click(QQuickWindow* window, const char* name)
{
    QQuickItem* item = findItem(window->contentItem(), QLatin1String(name));
    // Closing the box before the failing check lets exec return instead of blocking on a box
    // nobody answers.
    if (!item)
        window->close();
    QVERIFY2(item, name);
    // The point is 8 px in from the item's left edge at half its height, mapped to scene
    // coordinates, which QTest::mouseClick takes as window coordinates.
    const QPointF centre = item->mapToScene(QPointF(8, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

/// Answers the box that `exec` opens, once it shows.
void whenShown(std::function<void(QQuickWindow*)> answer)
{
    // The timer fires once exec's loop runs; while the box is missing or not yet exposed, the
    // callback queues itself again and retries on a later pass.
    QTimer::singleShot(0, [answer] {
        QQuickWindow* window = openBox();
        if (!window || !QTest::qWaitForWindowExposed(window)) {
            whenShown(answer);
            return;
        }
        answer(window);
    });
}

} // namespace

class QuestionBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answers_data()
    {
        QTest::addColumn<int>("cancelButton");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("checked");
        // The default button is 2 in every row, so return answers 2; a cancelButton of -1 means
        // none, and closing the window then answers -1.
        QTest::newRow("return takes the default") << 0 << "return" << 2 << false;
        QTest::newRow("escape takes the cancel button") << 0 << "escape" << 0 << false;
        QTest::newRow("closing takes the cancel button") << 1 << "close" << 1 << false;
        QTest::newRow("closing with no cancel button") << -1 << "close" << -1 << false;
        QTest::newRow("a click") << 0 << "button1" << 1 << false;
        QTest::newRow("the checkbox, then return") << 0 << "check" << 2 << true;
    }

    void answers()
    {
        QFETCH(int, cancelButton);
        QFETCH(QString, how);
        QFETCH(int, button);
        QFETCH(bool, checked);
        QuestionBox box;
        box.text = QStringLiteral("Your widgets are hidden");
        box.buttons = {QStringLiteral("Cancel"), QStringLiteral("Contact Us"),
                       QStringLiteral("Update")};
        box.defaultButton = 2;
        box.cancelButton = cancelButton;
        box.checkBoxText = QStringLiteral("Don’t ask again");
        whenShown([how](QQuickWindow* window) {
            if (how == QLatin1String("return")) {
                QTest::keyClick(window, Qt::Key_Return);
            } else if (how == QLatin1String("escape")) {
                QTest::keyClick(window, Qt::Key_Escape);
            } else if (how == QLatin1String("close")) {
                window->close();
            } else if (how == QLatin1String("check")) {
                click(window, "checkBox");
                QTest::keyClick(window, Qt::Key_Return);
            } else {
                // Any other value is taken as an item's objectName; button1 answers with index 1.
                click(window, qPrintable(how));
            }
        });
        // The queued action runs inside this call's event loop.
        const QuestionBox::Answer answer = box.exec();
        QCOMPARE(answer.button, button);
        QCOMPARE(answer.checked, checked);
        QVERIFY(!openBox());
    }
};

TIRVELLE_TEST_MAIN(QuestionBoxTest)
#include "tst_QuestionBox.moc"
