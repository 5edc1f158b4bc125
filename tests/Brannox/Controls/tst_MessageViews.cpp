/*
 * Builds small scenes around MessageStateView and EmptyStateView and reads back the text item each
 * one lays out. The text item is found by its exact string, then its width, line count, alignment
 * and text format are compared with the card's limits. A message card is capped at a width and
 * wraps inside it. An empty state keeps its text on one line at its natural width. Extra content
 * adds height only when present.
 */
#include "tests/Support/QmlScene.h"
#include "tests/Support/TestMain.h"

using Tirvelle::Test::QmlScene;

// The message card and the empty state: literal text, the card's width limits, and no room
// taken by absent extra content.
class MessageViewsTest : public QObject
{
    Q_OBJECT

    static QQuickItem* textItem(const QQuickItem* root, const QString& text)
    {
        // Searches every descendant item and returns the first whose "text" property equals the
        // string, or nullptr when none does; most callers check the result with QVERIFY before
        // using it.
        for (QQuickItem* item : root->findChildren<QQuickItem*>()) {
            if (item->property("text").toString() == text)
                return item;
        }
        return nullptr;
    }

private Q_SLOTS:
    void longMessageWrapsInsideTheCard()
    {
        const QString message = QStringLiteral(
            "Please enable permissions to use this widget, in the settings of the desktop");
        // The message goes straight into a single-quoted QML literal, so it must contain no single
        // quote.
        QmlScene scene("MessageStateView { width: 400; image: 'music.note'; text: '" +
                       message.toUtf8() + "' }");
        QVERIFY(scene.isReady());
        QQuickItem* text = textItem(scene.root(), message);
        QVERIFY(text);
        // 223 - 2 x 10 - 2 x 2.
        QCOMPARE(text->width(), 199.0);
        // More than one line shows the text wrapped at the capped width rather than widening the
        // card.
        QVERIFY(text->property("lineCount").toInt() > 1);
        QCOMPARE(text->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));
    }

    void narrowerThanTheCardShrinksTheCard()
    {
        QmlScene scene("MessageStateView { width: 150; image: 'music.note'; text: 'Hi' }");
        QVERIFY(scene.isReady());
        QQuickItem* text = textItem(scene.root(), QStringLiteral("Hi"));
        // With a 150-point view the text gets 150 - 16 - 20 - 4 = 110 points, well under the 199
        // of the long message, so the card narrows with its view.
        QCOMPARE(text->width(), 150.0 - 2 * 8 - 2 * 10 - 2 * 2);
    }

    void detailsTakeRoomOnlyWhenPresent()
    {
        QmlScene scene("Row {\n"
                       " MessageStateView { objectName: 'plain'; width: 239; image: 'music.note';"
                       "  text: 'Message' }\n"
                       " MessageStateView { objectName: 'withButton'; width: 239;"
                       "  image: 'music.note'; text: 'Message'\n"
                       "  Rectangle { implicitWidth: 60; implicitHeight: 20 } } }");
        QVERIFY(scene.isReady());
        const qreal plain = scene.find(QStringLiteral("plain"))->implicitHeight();
        const qreal withButton = scene.find(QStringLiteral("withButton"))->implicitHeight();
        // The only difference is the child Rectangle: its 20-point implicit height plus 4 points.
        // The plain card therefore adds no room for content it does not have.
        QCOMPARE(withButton - plain, 20.0 + 4);
    }

    void textIsShownLiterally()
    {
        QmlScene scene(
            "Column {\n"
            " MessageStateView { width: 239; image: 'music.note'; text: '<b>Enable</b>' }\n"
            " EmptyStateView { image: 'wifi.slash'; text: '<i>No server found</i>' } }");
        QVERIFY(scene.isReady());
        for (const QString& text :
             {QStringLiteral("<b>Enable</b>"), QStringLiteral("<i>No server found</i>")}) {
            QQuickItem* item = textItem(scene.root(), text);
            QVERIFY2(item, qPrintable(text));
            // Matching the raw string with the tags still in it, together with PlainText, shows
            // the markup is displayed as written and not interpreted.
            QCOMPARE(item->property("textFormat").toInt(), int(Qt::PlainText));
        }
    }

    // The empty state keeps its natural size: a long line is neither wrapped nor cut.
    void emptyStateTakesItsIdealSize()
    {
        const QString line = QStringLiteral("No server found on this machine or anywhere near it");
        QmlScene scene("EmptyStateView { image: 'square.stack.3d.up.trianglebadge.exclamationmark';"
                       " text: '" +
                       line.toUtf8() + "' }");
        QVERIFY(scene.isReady());
        QQuickItem* text = textItem(scene.root(), line);
        QVERIFY(text);
        QCOMPARE(text->property("lineCount").toInt(), 1);
        // The root is exactly as wide as the text's implicit width, and the single line shows
        // nothing forced it to wrap. The 300-point check makes sure the line is long enough that a
        // width limit would have shown.
        QCOMPARE(scene.root()->width(), text->implicitWidth());
        QVERIFY(text->implicitWidth() > 300);
    }
};

TIRVELLE_TEST_MAIN(MessageViewsTest)
#include "tst_MessageViews.moc"
