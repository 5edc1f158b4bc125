/*
 * Drives RichTextView, the editor's text model over a QTextDocument, through typing, caret moves,
 * paragraph types, character styles, copy and paste, links, fonts and archive round trips, then
 * checks the shown text and the stored attributes. Most tests build an Editor, whose constructor
 * sets body typing attributes, types the given text and flushes pending work, so marker conversion
 * and link finding have run before the checks. The helper item() makes one paragraph of a given
 * type in a throwaway view, for tests that load it with setText. QuickEditor loads the QML
 * RichTextEditor in a shown window for tests that need the Quick text item's own input and layout.
 * Each _data slot feeds its rows to the slot of the same name through QFETCH.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Notes/ListFormatter.h"
#include "Brannox/Notes/NoteDocumentText.h"
#include "Brannox/Notes/NoteTextFormat.h"
#include "Brannox/Notes/NotesArchive.h"
#include "Brannox/Notes/NotesFonts.h"
#include "Brannox/Notes/NotesLinks.h"
#include "Brannox/Notes/NotesTextTransfer.h"
#include "Brannox/Notes/ParagraphType.h"
#include "Brannox/Notes/RichTextContext.h"
#include "Brannox/Notes/RichTextView.h"
#include "Brannox/Notes/TextMarkers.h"
#include "tests/Brannox/Notes/ArchiveGraph.h"
#include "tests/Brannox/Notes/EditorText.h"
#include "tests/Brannox/Notes/NoteSamples.h"
#include "tests/Support/FakeAppearance.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

using namespace Brannox;
using Tirvelle::Test::shown;
using Tirvelle::Test::type;

// Registers the paragraph type and the optional colour with the meta-type system, so
// QTest::addColumn and QFETCH can carry them through QVariant in the data-driven tests below.
Q_DECLARE_METATYPE(Brannox::ParagraphType)
Q_DECLARE_METATYPE(std::optional<Brannox::TextColor>)

namespace {

// The bullet marker's text as a list cell carries it, with its trailing space; markerSizes builds
// a cell from it.
const QString bullet = QStringLiteral("\u2022 ");
const QString dash = QStringLiteral("\u2013 ");

// A view with the text typed into an empty note's body.
// The editor's QML item in a shown window: the Quick text view that draws the note.
struct QuickEditor
{
    // Declared first, so it is built before the component that uses it; the import path set on it
    // lets the inline QML find the Brannox module.
    QQmlEngine engine;
    // Owns the object the component created; it stays null when creation fails, and error then
    // holds the reason.
    std::unique_ptr<QObject> root;
    QQuickWindow window;
    // Read back from the root's "context" property once the window is shown; it stays null if
    // creation failed.
    RichTextContext* context = nullptr;
    // The Quick text item, read from the root's "textEdit" property; tests send it key focus,
    // input method events and property reads.
    QQuickItem* edit = nullptr;
    // Holds the first failure message, or stays empty; isReady and the QVERIFY2 messages in the
    // Quick tests read it.
    QString error;

    // Builds a fixed 300 by 200 RichTextEditor with a fresh RichTextContext from inline QML,
    // parents it into the window's content item and shows the window. On a creation error it
    // returns early, leaving context and edit null. A window that is never exposed only records an
    // error, and the properties are still read, so isReady reports either failure.
    QuickEditor()
    {
        engine.addImportPath(u"qrc:/qt/qml"_qs);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Brannox\nRichTextEditor {\n"
                          "    width: 300; height: 200; context: RichTextContext {}\n}\n",
                          QUrl());
        root.reset(component.create());
        if (!root) {
            error = component.errorString();
            return;
        }
        // Only visual parenting: the object stays owned by root, and it must sit under the content
        // item for the window to draw it and pass it input.
        qobject_cast<QQuickItem*>(root.get())->setParentItem(window.contentItem());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            error = u"the window was not shown"_qs;
        context = root->property("context").value<RichTextContext*>();
        edit = root->property("textEdit").value<QQuickItem*>();
    }
    // All three conditions must hold; each Quick test checks this with QVERIFY2 first, so a failed
    // load shows the component's error instead of a null dereference.
    bool isReady() const { return error.isEmpty() && context && edit; }
};

// A document with a view on it, for tests that only need the model. The document is declared
// first, so it is built before the view that takes its address and is destroyed after it.
struct Editor
{
    QTextDocument document;
    RichTextView view{&document};

    // The 13-point system font with named style "Body" is set before typing, so typed text starts
    // as body; an empty note's own typing attributes are the title's, as
    // anEmptiedNoteContinuesAsATitle shows. The flush after typing runs the deferred rules, so a
    // typed "3. " is already an item when the constructor returns.
    explicit Editor(const QString& typed = {})
    {
        view.setTypingAttributes({{AttributedText::fontKey, NotesFonts::systemFont(13)},
                                  {AttributedText::namedStyleKey, QStringLiteral("Body")}});
        type(view, typed);
        view.flushPendingWork();
    }

    // Lines typed one by one, each ended by a plain line break (no list continues).
    static std::unique_ptr<Editor> lines(const QStringList& lines)
    {
        // Returned through a unique_ptr because Editor holds a QTextDocument, which can be neither
        // copied nor moved.
        auto editor = std::make_unique<Editor>();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                editor->view.insertText(QStringLiteral("\n"));
            type(editor->view, lines[i]);
            editor->view.flushPendingWork();
        }
        return editor;
    }
};

// Makes one paragraph of the given type in a throwaway document. Body is applied first so the
// typed text takes body style, the deferred rules are flushed, and the caret returns to 0 so the
// type applies to the first paragraph only; for "a\n\nb" the later paragraphs stay body. The
// returned text outlives the local view and document.
AttributedText item(ParagraphType type, const QString& text)
{
    QTextDocument document;
    RichTextView view(&document);
    view.applyParagraphType(ParagraphType::body);
    Tirvelle::Test::type(view, text);
    view.flushPendingWork();
    view.select(0, 0);
    view.applyParagraphType(type);
    return view.text();
}

} // namespace

class RichTextViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row types a line after "first\n" and expects it shown with its marker in brackets, plus
    // the type read at the end. Digits before the marker are kept ("12." stays 12), while a number
    // too long to read becomes 1. A plain hyphen, digits later in the line and "3." with no space
    // after it all stay body.
    void typedMarkersBecomeItems_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<ParagraphType>("type");
        QTest::newRow("3. becomes item 3") << "3. milk"
                                           << "[3. ]milk" << ParagraphType::numberedList;
        QTest::newRow("the typed number stays") << "12. eggs"
                                                << "[12. ]eggs" << ParagraphType::numberedList;
        QTest::newRow("any character after the digits") << "1) x"
                                                        << "[1. ]x" << ParagraphType::numberedList;
        QTest::newRow("a number too long reads as 1") << "99999999999999999999. x"
                                                      << "[1. ]x" << ParagraphType::numberedList;
        QTest::newRow("bullet and space") << "\u2022 tea"
                                          << "[\u2022 ]tea" << ParagraphType::bulletList;
        QTest::newRow("the bullet's spaced form") << "    \u2022   tea"
                                                  << "[\u2022 ]tea" << ParagraphType::bulletList;
        QTest::newRow("en dash and space") << "\u2013 tea"
                                           << "[\u2013 ]tea" << ParagraphType::dashedList;
        QTest::newRow("the dash's spaced form") << "   -   tea"
                                                << "[\u2013 ]tea" << ParagraphType::dashedList;
        QTest::newRow("a hyphen is no marker") << "- tea"
                                               << "- tea" << ParagraphType::body;
        QTest::newRow("digits later in the line") << "buy 3. eggs"
                                                  << "buy 3. eggs" << ParagraphType::body;
        QTest::newRow("no space after the full stop") << "3.x"
                                                      << "3.x" << ParagraphType::body;
    }

    // QFETCH declares a local named type, which hides the type() helper brought in by the
    // using-declaration at the top, so these tests call the class's own type_ helper instead.
    // paragraphType(length()) reads the last paragraph, where the marker was typed.
    void typedMarkersBecomeItems()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(ParagraphType, type);
        Editor editor;
        type_(editor.view, u"first\n"_qs + typed);
        QCOMPARE(Tirvelle::Test::shown(editor.view), u"first\n"_qs + shown);
        QCOMPARE(editor.view.paragraphType(editor.view.length()), type);
    }

    // The conversion changes the note: it must reach whoever saves it, with the item in it.
    void aConvertedMarkerIsReportedAsAnEdit()
    {
        // Every textChanged records the shown text, and QTRY_COMPARE waits until the last one
        // recorded shows the converted item. Typing "3. " alone must therefore report a change
        // carrying "[3. ]", not only the three raw characters typed.
        Editor editor;
        QStringList reported;
        connect(&editor.view, &RichTextView::textChanged, this,
                [&] { reported.append(shown(editor.view)); });
        type(editor.view, QStringLiteral("3. "));
        QTRY_COMPARE(reported.isEmpty() ? QString() : reported.last(), QStringLiteral("[3. ]"));
    }

    // One Return at the end of an item adds another item of the same type: numbers count on from 1
    // to 2 and a new to-do starts unchecked. A second Return in that empty item removes its marker
    // and leaves a trailing line feed in body type.
    void returnContinuesAndEndsLists_data()
    {
        QTest::addColumn<ParagraphType>("type");
        QTest::addColumn<QString>("afterReturn");
        QTest::addColumn<QString>("afterSecondReturn");
        QTest::newRow("bullets") << ParagraphType::bulletList << "[\u2022 ]a\n[\u2022 ]"
                                 << "[\u2022 ]a\n";
        QTest::newRow("dashes") << ParagraphType::dashedList << "[\u2013 ]a\n[\u2013 ]"
                                << "[\u2013 ]a\n";
        QTest::newRow("numbers count on") << ParagraphType::numberedList << "[1. ]a\n[2. ]"
                                          << "[1. ]a\n";
        QTest::newRow("a new to-do is unchecked") << ParagraphType::todo << "[ ]a\n[ ]"
                                                  << "[ ]a\n";
    }

    void returnContinuesAndEndsLists()
    {
        QFETCH(ParagraphType, type);
        QFETCH(QString, afterReturn);
        QFETCH(QString, afterSecondReturn);
        Editor editor(QStringLiteral("a"));
        // The caret sits at the end of "a" after construction, so this types the single paragraph;
        // select then moves to the new end, past the marker that was added.
        editor.view.applyParagraphType(type);
        editor.view.select(editor.view.length(), editor.view.length());
        editor.view.insertNewline();
        QCOMPARE(shown(editor.view), afterReturn);
        QCOMPARE(editor.view.paragraphType(editor.view.length()), type);
        // Return in the empty last item ends the list: no further line.
        editor.view.insertNewline();
        QCOMPARE(shown(editor.view), afterSecondReturn);
        QCOMPARE(editor.view.paragraphType(editor.view.length()), ParagraphType::body);
    }

    // After the to-do type is applied to all three paragraphs the text reads "[ ]a\n[ ]\n[ ]b": a
    // marker at 0, "a" at 1, the line feed at 2 and the empty item's marker at 3. The caret at 4
    // stands in that empty item; because an item follows, Return there adds an item instead of
    // ending the list.
    void returnInAnEmptyItemBeforeOthersAddsAnItem()
    {
        Editor editor;
        editor.view.setText(item(ParagraphType::todo, QStringLiteral("a\n\nb")));
        // The to-do type went to the first paragraph only; make all three items.
        editor.view.select(0, editor.view.length());
        editor.view.applyParagraphType(ParagraphType::todo);
        QCOMPARE(shown(editor.view), QStringLiteral("[ ]a\n[ ]\n[ ]b"));
        editor.view.select(4, 4);
        editor.view.insertNewline();
        QCOMPARE(shown(editor.view), QStringLiteral("[ ]a\n[ ]\n[ ]\n[ ]b"));
    }

    // Return at the end of a title gives a body paragraph, and the typing attributes switch to the
    // body's named style and 13-point system font, so the next characters typed are body text too.
    void returnAfterATitleContinuesInBody()
    {
        Editor editor(QStringLiteral("Groceries"));
        editor.view.applyParagraphType(ParagraphType::title);
        editor.view.select(editor.view.length(), editor.view.length());
        editor.view.insertNewline();
        QCOMPARE(editor.view.paragraphType(editor.view.length()), ParagraphType::body);
        const TextAttributes typing = editor.view.typingAttributes();
        QCOMPARE(NoteTextFormat::namedStyle(typing), QStringLiteral("Body"));
        QCOMPARE(NoteTextFormat::font(typing), NotesFonts::systemFont(13));
    }

    // A stored note is loaded with the caret at its start, in the title; a click at the end of
    // its last line then types in that line's style, or in body text on an empty last line.
    void typingAtTheEndOfALoadedNoteTakesTheLastLinesStyle_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<ParagraphType>("type");
        QTest::newRow("body line") << QStringLiteral("milk") << ParagraphType::body;
        QTest::newRow("heading line") << QStringLiteral("Dairy") << ParagraphType::heading;
        QTest::newRow("empty line") << QString() << ParagraphType::body;
    }
    // Builds a titled note in one view, then loads its text into a fresh view, where setText
    // leaves the caret at 0 inside the title. moveSelection to the end, as a click does, must pick
    // up the last line's style, so the "s" typed at the old end carries that type's stored name
    // from rawValue and its font rather than the title's.
    void typingAtTheEndOfALoadedNoteTakesTheLastLinesStyle()
    {
        QFETCH(QString, last);
        QFETCH(ParagraphType, type);
        Editor written(QStringLiteral("Groceries"));
        written.view.select(0, 0);
        written.view.applyParagraphType(ParagraphType::title);
        written.view.select(written.view.length(), written.view.length());
        written.view.insertNewline();
        type_(written.view, last);
        // An empty line has nothing to apply a type to; it stays body, matching its row.
        if (!last.isEmpty())
            written.view.applyParagraphType(type);

        QTextDocument document;
        RichTextView loaded(&document);
        loaded.setText(written.view.text());
        QCOMPARE(loaded.selectionStart(), 0);
        const int end = loaded.length();
        loaded.moveSelection(end, end);
        type_(loaded, QStringLiteral("s"));
        QCOMPARE(loaded.text().string(), QStringLiteral("Groceries\n") + last + u's');
        const TextAttributes typed = NoteDocumentText::attributesAt(&document, end);
        QCOMPARE(NoteTextFormat::namedStyle(typed), ParagraphTypes::rawValue(type));
        QCOMPARE(NoteTextFormat::font(typed), ParagraphTypes::font(type));
        QCOMPARE(loaded.paragraphType(end), type);
    }

    // Text typed where code put the caret before a marker is text, not another marker.
    void typedTextNeverTakesAMarkersAttachment()
    {
        Editor editor(QStringLiteral("tea"));
        editor.view.applyParagraphType(ParagraphType::bulletList);
        editor.view.select(0, 0);
        editor.view.insertText(QStringLiteral("x"));
        QVERIFY(
            !NoteTextFormat::hasAttachment(NoteDocumentText::attributesAt(&editor.document, 0)));
        QCOMPARE(editor.view.text().string(), QStringLiteral("x\uFFFCtea"));
    }

    // A tab in typed text is kept as a character in the string; it does not convert or indent
    // anything.
    void tabIsTypedText()
    {
        Editor editor(QStringLiteral("a\tb"));
        QCOMPARE(shown(editor.view), QStringLiteral("a\tb"));
    }

    // Replacing the whole selection with an empty string leaves length 0 and two textChanged
    // emissions, and the typing attributes fall back to the title's style and bold 20-point font,
    // so the next typing starts a new title.
    void anEmptiedNoteContinuesAsATitle()
    {
        Editor editor(QStringLiteral("words"));
        QSignalSpy changes(&editor.view, &RichTextView::textChanged);
        editor.view.select(0, editor.view.length());
        editor.view.insertText(QString());
        QCOMPARE(editor.view.length(), 0);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(NoteTextFormat::namedStyle(editor.view.typingAttributes()),
                 QStringLiteral("Title"));
        QCOMPARE(NoteTextFormat::font(editor.view.typingAttributes()),
                 NotesFonts::boldSystemFont(20));
    }

    // toggleTodo takes the marker's position. Checking the to-do must report one textChanged and
    // raise contentsChange so the layout redraws, yet leave the undo stack as it was: an undo
    // right after keeps it checked. A second call unchecks it, and position 1 holds the text
    // "call", not a marker, so it returns false.
    void aTodoTogglesWithoutAnUndoStep()
    {
        Editor editor;
        editor.view.setText(item(ParagraphType::todo, QStringLiteral("call")));
        const int undoSteps = editor.document.availableUndoSteps();
        QSignalSpy changes(&editor.view, &RichTextView::textChanged);
        QSignalSpy redraws(&editor.document, &QTextDocument::contentsChange);
        QVERIFY(editor.view.toggleTodo(0));
        QCOMPARE(shown(editor.view), QStringLiteral("[x]call"));
        QCOMPARE(changes.count(), 1);
        QVERIFY(!redraws.isEmpty());
        QCOMPARE(editor.document.availableUndoSteps(), undoSteps);
        editor.document.undo();
        QCOMPARE(shown(editor.view), QStringLiteral("[x]call"));
        QVERIFY(editor.view.toggleTodo(0));
        QCOMPARE(shown(editor.view), QStringLiteral("[ ]call"));
        // Only to-dos toggle.
        QVERIFY(!editor.view.toggleTodo(1));
    }

    // With the bullet type on the last paragraph of "ab\nc", "a" is at 0, "b" at 1, the line feed
    // at 2, the marker at 3 and "c" at 4. Each row starts the caret at from and asks moveSelection
    // for to; caret is where it must end. Moving right from 2 onto 3 lands at 4, moving left from
    // 4 onto 3 lands at 2.
    void theCaretStepsOverMarkers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("caret");
        // "ab" then an item "[• ]c": the marker stands at 3.
        QTest::newRow("right onto a marker goes past it") << "ab\nc" << 2 << 3 << 4;
        QTest::newRow("left onto a marker goes to the line before") << "ab\nc" << 4 << 3 << 2;
        QTest::newRow("a click before a marker goes past it") << "ab\nc" << 0 << 3 << 4;
        QTest::newRow("elsewhere the caret goes where asked") << "ab\nc" << 4 << 1 << 1;
        // The first marker of the text: left from after it stays.
        QTest::newRow("never before the first marker") << "c" << 1 << 0 << 1;
    }

    // select places both ends directly, while moveSelection applies the stepping rules; both
    // position and anchor are checked, so the caret must stay collapsed after the adjustment.
    void theCaretStepsOverMarkers()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, caret);
        Editor editor(text);
        editor.view.select(editor.view.length(), editor.view.length());
        editor.view.applyParagraphType(ParagraphType::bulletList);
        editor.view.select(from, from);
        editor.view.moveSelection(to, to);
        QCOMPARE(editor.view.position(), caret);
        QCOMPARE(editor.view.anchor(), caret);
    }

    // "a" as a bullet item holds the marker at 0 and "a" at 1; Return at 2 adds a line feed at 2
    // and a new marker at 3. Unlike an item with text, where a move onto the marker goes past it,
    // this empty last item keeps the caret at 3, before its marker, since nothing follows it.
    void anEmptyLastItemKeepsTheCaretBeforeItsMarker()
    {
        Editor editor(QStringLiteral("a"));
        editor.view.applyParagraphType(ParagraphType::bulletList);
        editor.view.select(2, 2);
        editor.view.insertNewline();
        QCOMPARE(shown(editor.view), QStringLiteral("[\u2022 ]a\n[\u2022 ]"));
        editor.view.select(2, 2);
        editor.view.moveSelection(3, 3);
        QCOMPARE(editor.view.position(), 3);
    }

    // Headings and monospace have their own fonts, while list types and to-dos keep the body's
    // 13-point system font; list rows also show their marker in brackets.
    void paragraphTypesApply_data()
    {
        QTest::addColumn<ParagraphType>("type");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<TextFont>("font");
        QTest::newRow("title") << ParagraphType::title << "hello" << NotesFonts::boldSystemFont(20);
        QTest::newRow("heading") << ParagraphType::heading << "hello"
                                 << NotesFonts::boldSystemFont(16);
        QTest::newRow("subheading")
            << ParagraphType::subheading << "hello" << NotesFonts::boldSystemFont(13);
        QTest::newRow("monospaced")
            << ParagraphType::monospaced << "hello" << NotesFonts::monospacedSystemFont(13);
        QTest::newRow("bullets") << ParagraphType::bulletList << "[\u2022 ]hello"
                                 << NotesFonts::systemFont(13);
        QTest::newRow("dashes") << ParagraphType::dashedList << "[\u2013 ]hello"
                                << NotesFonts::systemFont(13);
        QTest::newRow("numbers") << ParagraphType::numberedList << "[1. ]hello"
                                 << NotesFonts::systemFont(13);
        QTest::newRow("to-dos") << ParagraphType::todo << "[ ]hello" << NotesFonts::systemFont(13);
    }

    // Position 4 is always a letter of "hello": with a list marker at 0 it is the second "l",
    // otherwise the "o". List types store no named style and get a head indent equal to the
    // marker's width, so wrapped lines line up after the marker. One undo restores the text
    // exactly; after a redo, body removes the marker and resets the head indent to 0.
    void paragraphTypesApply()
    {
        QFETCH(ParagraphType, type);
        QFETCH(QString, shown);
        QFETCH(TextFont, font);
        Editor editor(QStringLiteral("hello"));
        editor.view.select(0, 0);
        const AttributedText before = editor.view.text();
        editor.view.applyParagraphType(type);
        QCOMPARE(Tirvelle::Test::shown(editor.view), shown);
        QCOMPARE(editor.view.paragraphType(0), type);
        const TextAttributes last = NoteDocumentText::attributesAt(&editor.document, 4);
        QCOMPARE(NoteTextFormat::font(last), font);
        const bool list = ParagraphTypes::isList(type);
        QCOMPARE(NoteTextFormat::namedStyle(last),
                 list ? std::nullopt : std::optional(ParagraphTypes::rawValue(type)));
        if (list) {
            const TextAttributes first = NoteDocumentText::attributesAt(&editor.document, 0);
            const TextAttachment* marker = NoteTextFormat::attachment(first);
            QVERIFY(marker);
            QCOMPARE(NoteTextFormat::paragraphStyle(last).headIndent, TextMarkers::width(*marker));
        }
        // One undo step takes it all back; body again takes the marker away.
        editor.document.undo();
        QCOMPARE(editor.view.text(), before);
        editor.document.redo();
        editor.view.select(editor.view.length(), editor.view.length());
        editor.view.applyParagraphType(ParagraphType::body);
        QCOMPARE(Tirvelle::Test::shown(editor.view), QStringLiteral("hello"));
        QCOMPARE(NoteTextFormat::paragraphStyle(NoteDocumentText::attributesAt(&editor.document, 0))
                     .headIndent,
                 0.0);
    }

    // A selection over three paragraphs numbers them 1, 2 and 3 in one go, and one undo takes all
    // three markers back off.
    void aSelectionOfParagraphsGetsTheTypeInOneStep()
    {
        Editor editor(QStringLiteral("a\nb\nc"));
        editor.view.select(0, editor.view.length());
        editor.view.applyParagraphType(ParagraphType::numberedList);
        QCOMPARE(shown(editor.view), QStringLiteral("[1. ]a\n[2. ]b\n[3. ]c"));
        editor.document.undo();
        QCOMPARE(shown(editor.view), QStringLiteral("a\nb\nc"));
    }

    // Each row gives the attributes of the first character, an object replacement character,
    // followed by a plain "x". A named style wins over a marker, names must match exactly
    // ("heading" is unknown), a named style that is a number reads as body, and a text cell whose
    // marker belongs to no list type here also reads as body.
    void typesReadBack_data()
    {
        QTest::addColumn<TextAttributes>("first");
        QTest::addColumn<ParagraphType>("type");
        const TextAttachment todo{TodoAttachmentCell{}};
        QTest::newRow("NamedStyle decides over a marker")
            << TextAttributes{{AttributedText::namedStyleKey, QStringLiteral("Heading")},
                              {AttributedText::attachmentKey, todo}}
            << ParagraphType::heading;
        QTest::newRow("an unknown NamedStyle is body")
            << TextAttributes{{AttributedText::namedStyleKey, QStringLiteral("heading")}}
            << ParagraphType::body;
        QTest::newRow("a NamedStyle that is no text is body")
            << TextAttributes{{AttributedText::namedStyleKey, qint64(3)}} << ParagraphType::body;
        QTest::newRow("a checked to-do")
            << TextAttributes{{AttributedText::attachmentKey,
                               TextAttachment{TodoAttachmentCell{true, {}, {}}}}}
            << ParagraphType::todo;
        QTest::newRow("a text marker of another list is body")
            << TextAttributes{{AttributedText::attachmentKey,
                               TextAttachment{TextAttachmentCell{QStringLiteral("* "), 0, {}}}}}
            << ParagraphType::body;
    }

    // Built directly from runs and loaded with setText, so no typing rule runs; paragraphType at 1
    // reads the type back from the stored attributes alone.
    void typesReadBack()
    {
        QFETCH(TextAttributes, first);
        QFETCH(ParagraphType, type);
        QTextDocument document;
        RichTextView view(&document);
        AttributedText text;
        text.append(QString(AttributedText::attachmentCharacter), first);
        text.append(QStringLiteral("x"));
        view.setText(text);
        QCOMPARE(view.paragraphType(1), type);
    }

    // With no characters to read, the type comes from the typing attributes; empty attributes read
    // as body.
    void anEmptyTextReadsItsTypingAttributes()
    {
        QTextDocument document;
        RichTextView view(&document);
        view.setTypingAttributes({{AttributedText::namedStyleKey, QStringLiteral("Title")}});
        QCOMPARE(view.paragraphType(0), ParagraphType::title);
        view.setTypingAttributes({});
        QCOMPARE(view.paragraphType(0), ParagraphType::body);
    }

    // In "bold words", select(0, 4) covers "bold" and stops before the space at 4, so 3 turns bold
    // and 4 stays regular. Italic on top renames the face to its bold italic form, and underline
    // switched off is stored as 0 rather than removed. At the end of the text a bold set on the
    // collapsed caret goes into the typing attributes, so the "!" typed next is bold.
    void characterStyles()
    {
        Editor editor(QStringLiteral("bold words"));
        editor.view.select(0, 4);
        QVERIFY(!editor.view.isBold());
        editor.view.setBold(true);
        QVERIFY(editor.view.isBold());
        QCOMPARE(NoteTextFormat::font(NoteDocumentText::attributesAt(&editor.document, 3)),
                 NotesFonts::boldSystemFont(13));
        QCOMPARE(NoteTextFormat::font(NoteDocumentText::attributesAt(&editor.document, 4)),
                 NotesFonts::systemFont(13));
        editor.view.setItalic(true);
        QCOMPARE(NoteTextFormat::font(NoteDocumentText::attributesAt(&editor.document, 0))->name,
                 QStringLiteral(".SFNS-BoldItalic"));
        editor.view.setUnderlined(true);
        QVERIFY(editor.view.isUnderlined());
        editor.view.setUnderlined(false);
        // Off is written as 0, not taken away.
        QCOMPARE(
            NoteDocumentText::attributesAt(&editor.document, 0).value(NoteTextFormat::underlineKey),
            TextAttributeValue(qint64(0)));
        editor.view.setStrikethrough(true);
        QVERIFY(editor.view.isStrikethrough());
        // The caret before a bold character reads bold; at the end the typing attributes.
        editor.view.select(2, 2);
        QVERIFY(editor.view.isBold());
        editor.view.select(6, 6);
        QVERIFY(!editor.view.isBold());
        // At the end they stay as the last place left them.
        editor.view.select(editor.view.length(), editor.view.length());
        QVERIFY(!editor.view.isBold());
        editor.view.setBold(true);
        QVERIFY(editor.view.isBold());
        type(editor.view, QStringLiteral("!"));
        QCOMPARE(NoteTextFormat::font(
                     NoteDocumentText::attributesAt(&editor.document, editor.view.length() - 1)),
                 NotesFonts::boldSystemFont(13));
    }

    // The selection runs from the title through "body"; the checks at 0 in the title and 7 in
    // "body" both read the regular system font at 20 points, so the body characters take the
    // title's size as well as losing bold.
    void unboldingFromATitleGivesItsSizeToTheSelection()
    {
        Editor editor(QStringLiteral("Title\nbody"));
        editor.view.select(0, 0);
        editor.view.applyParagraphType(ParagraphType::title);
        editor.view.select(0, editor.view.length());
        editor.view.setBold(false);
        for (int i : {0, 7})
            QCOMPARE(NoteTextFormat::font(NoteDocumentText::attributesAt(&editor.document, i)),
                     NotesFonts::systemFont(20));
    }

    // Each row types the lines before, then "x", and formats that last paragraph as a numbered
    // item. The number follows a numbered item just before it (4 then 5); after plain text, a
    // bullet or nothing at all, it starts at 1.
    void formatters_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("the first item is 1") << ""
                                             << "[1. ]x";
        QTest::newRow("after item 4 comes 5") << "4. a\n"
                                              << "[4. ]a\n[5. ]x";
        QTest::newRow("after plain text comes 1") << "a\n"
                                                  << "a\n[1. ]x";
        QTest::newRow("after a bullet comes 1") << "\u2022 a\n"
                                                << "[\u2022 ]a\n[1. ]x";
    }

    // Each line before is flushed so its typed marker converts, and the separator is inserted as
    // text so no list continues by itself. The "x" is typed without a flush; format works at the
    // given position through the cursor on the document and returns whether it changed anything.
    void formatters()
    {
        QFETCH(QString, before);
        QFETCH(QString, formatted);
        Editor editor;
        for (const QString& line : before.split(u'\n', Qt::SkipEmptyParts)) {
            type(editor.view, line);
            editor.view.flushPendingWork();
            editor.view.select(editor.view.length(), editor.view.length());
            editor.view.insertText(QStringLiteral("\n"));
        }
        type(editor.view, QStringLiteral("x"));
        QTextCursor cursor(&editor.document);
        const auto* numbers = ParagraphTypes::listFormatter(ParagraphType::numberedList);
        QVERIFY(numbers->format(cursor, editor.view.length()));
        QCOMPARE(shown(editor.view), formatted);
    }

    // Formatters only touch their own kind of item: on a dashed item the bullet formatter reads no
    // item value, and its removeFormat returns false and leaves the text unchanged. The dash
    // formatter removes the marker and leaves the plain "x".
    void removeFormatTakesOnlyItsOwnMarker()
    {
        Editor editor;
        editor.view.setText(item(ParagraphType::dashedList, QStringLiteral("x")));
        QTextCursor cursor(&editor.document);
        const auto* bullets = ParagraphTypes::listFormatter(ParagraphType::bulletList);
        const auto* dashes = ParagraphTypes::listFormatter(ParagraphType::dashedList);
        const AttributedText before = editor.view.text();
        QVERIFY(!bullets->itemValue(&editor.document, 0));
        QVERIFY(!bullets->removeFormat(cursor, 0));
        QCOMPARE(editor.view.text(), before);
        QVERIFY(dashes->removeFormat(cursor, 0));
        QCOMPARE(shown(editor.view), QStringLiteral("x"));
    }

    // Pasted text writes a numbered item as tab, number, full stop, tab. Only the numbered
    // formatter reads a number from it, and only with the leading tab; the number column uses 0
    // for none, matched through value_or(0).
    void pastedItemNumbers_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<ParagraphType>("type");
        QTest::addColumn<qint64>("number"); // 0: none
        QTest::newRow("numbered") << "\t3.\tword" << ParagraphType::numberedList << qint64(3);
        QTest::newRow("bullets read none")
            << "\t3.\tword" << ParagraphType::bulletList << qint64(0);
        QTest::newRow("to-dos read none") << "\t3.\tword" << ParagraphType::todo << qint64(0);
        QTest::newRow("without the leading tab")
            << "3.\tword" << ParagraphType::numberedList << qint64(0);
    }

    void pastedItemNumbers()
    {
        QFETCH(QString, line);
        QFETCH(ParagraphType, type);
        QFETCH(qint64, number);
        QCOMPARE(ParagraphTypes::listFormatter(type)->pastedItemNumber(line).value_or(0), number);
    }

    // Each paragraph type's stored name follows the order of allCases. fromRawValue matches
    // exactly, so a different case, a trailing space or an empty string give nullopt.
    void rawValues()
    {
        QStringList raws;
        for (ParagraphType type : ParagraphTypes::allCases)
            raws.append(ParagraphTypes::rawValue(type));
        const QStringList expected{"Title",         "Heading",          "Subheading",
                                   "Body",          "Monospaced",       "\u2022 Bulleted List",
                                   "- Dashed List", "1. Numbered List", "Todo"};
        QCOMPARE(raws, expected);
        QCOMPARE(ParagraphTypes::fromRawValue(QStringLiteral("Todo")), ParagraphType::todo);
        for (const char* other : {"todo", "Todo ", ""})
            QCOMPARE(ParagraphTypes::fromRawValue(QString::fromUtf8(other)), std::nullopt);
    }

    void copiedListsAreStandardLists()
    {
        const auto lines = Editor::lines({"Plan", "\u2022 tea", "4. milk", "end"});
        Editor& editor = *lines;
        editor.view.select(0, editor.view.length());
        const AttributedText copied = editor.view.copiedText();
        QCOMPARE(copied.string(), QStringLiteral("Plan\n\t\u2022\ttea\n\t4.\tmilk\nend"));
        // Walks the runs, summing their lengths, until one holds index i, and returns that run's
        // lists; an index past the last run yields an empty list.
        auto listsAt = [&](qsizetype i) {
            qsizetype offset = 0;
            for (const TextRun& run : copied.runs()) {
                if (i < offset + run.length)
                    return NoteTextFormat::paragraphStyle(run.attributes).textLists;
                offset += run.length;
            }
            return QList<TextList>();
        };
        QCOMPARE(listsAt(0), QList<TextList>());
        const QList<TextList> disc{TextList{QStringLiteral("{disc}"), 0}};
        const QList<TextList> decimal{TextList{QStringLiteral("{decimal}."), 0}};
        QCOMPARE(listsAt(6), disc);
        QCOMPARE(listsAt(12), decimal);
        QCOMPARE(listsAt(copied.string().size() - 1), QList<TextList>());
        // A to-do goes as a circle list, its check left behind.
        Editor todo;
        todo.view.setText(item(ParagraphType::todo, QStringLiteral("call")));
        todo.view.toggleTodo(0);
        todo.view.select(0, todo.view.length());
        QCOMPARE(todo.view.copiedText().string(), QStringLiteral("\t\u25E6\tcall"));
    }

    void pastedStandardListsBecomeItems()
    {
        const auto lines = Editor::lines({"\u2022 tea", "\u2013 cake", "7. milk", "plain"});
        Editor& source = *lines;
        source.view.select(0, source.view.length());
        std::unique_ptr<QMimeData> copied(source.view.copiedMimeData());
        Editor target;
        target.view.paste(copied.get());
        QCOMPARE(shown(target.view),
                 QStringLiteral("[\u2022 ]tea\n[\u2013 ]cake\n[1. ]milk\nplain"));
        // Plain text pastes its lines as they are, whatever ends them.
        Editor plain;
        QMimeData text;
        text.setText(QStringLiteral("\t\u2022\ta\r\nb\u2029c"));
        plain.view.paste(&text);
        QCOMPARE(shown(plain.view), QStringLiteral("\t\u2022\ta\nb\nc"));
    }

    // Pasted HTML lists become items: each <li> of an unordered list a bullet, each of an ordered
    // list a number counted from 1, and a paragraph stays plain text.
    void pastedHtmlListsBecomeItems()
    {
        Editor editor;
        QMimeData html;
        html.setHtml(QStringLiteral("<ul><li>tea</li><li>cake</li></ul><ol><li>one</li>"
                                    "<li>two</li></ol><p>done</p>"));
        editor.view.paste(&html);
        QCOMPARE(shown(editor.view),
                 QStringLiteral("[\u2022 ]tea\n[\u2022 ]cake\n[1. ]one\n[2. ]two\ndone"));
    }

    // The HTML from the copied text wraps bullet items in a disc-styled <ul> and numbered ones in
    // an <ol>, and escapes the typed "<b>" as text. QTextDocument::setHtml reads it back with the
    // first block in a disc list and the second in a decimal list.
    void copiedHtmlHasLists()
    {
        const auto lines = Editor::lines({"\u2022 tea", "3. milk", "<b>"});
        Editor& editor = *lines;
        editor.view.select(0, editor.view.length());
        const QString html = NotesTextTransfer::html(editor.view.copiedText());
        QVERIFY2(html.contains(u"<ul style=\"list-style-type: disc\"><li>tea</li></ul>"_qs),
                 qPrintable(html));
        QVERIFY2(html.contains(u"<ol><li>milk</li></ol>"_qs), qPrintable(html));
        QVERIFY2(html.contains(u"&lt;b&gt;"_qs), qPrintable(html));
        // Read back by Qt's own HTML reader: two lists.
        QTextDocument read;
        read.setHtml(html);
        QCOMPARE(read.begin().textList()->format().style(), QTextListFormat::ListDisc);
        QCOMPARE(read.begin().next().textList()->format().style(), QTextListFormat::ListDecimal);
    }

    void linksAreFoundAsYouType()
    {
        Editor editor(QStringLiteral("see https://example.org/a. or me@example.com"));
        auto linkAt = [&](int i) {
            const TextAttributes a = NoteDocumentText::attributesAt(&editor.document, i);
            const TextLink* link = a.value(AttributedText::linkKey).get<TextLink>();
            return link ? link->address : QString();
        };
        QCOMPARE(linkAt(4), QStringLiteral("https://example.org/a"));
        QCOMPARE(linkAt(25), QString()); // the full stop
        QCOMPARE(linkAt(30), QStringLiteral("mailto:me@example.com"));
        QCOMPARE(linkAt(0), QString());
    }

    // Only http, https and mailto addresses open; file and script schemes, other programs' schemes
    // and an address without a scheme do not.
    void linksOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://example.org" << true;
        QTest::newRow("http") << "http://example.org" << true;
        QTest::newRow("mail") << "mailto:me@example.com" << true;
        QTest::newRow("a file") << "file:///etc/passwd" << false;
        QTest::newRow("a script") << "javascript:alert(1)" << false;
        QTest::newRow("a program's scheme") << "ssh://host" << false;
        QTest::newRow("no scheme") << "example.org" << false;
    }

    void linksOpen()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        QCOMPARE(NotesLinks::opens(address), opens);
    }

    // A bullet cell is narrower than the minimum, so its width is clamped up to minimumWidth.
    // Wider marker text takes the ceiling of its advance in the cell's font. Checked and unchecked
    // to-dos share one size, at least minimumWidth wide and as high as the ceiling of the font's
    // ascent plus descent.
    void markerSizes()
    {
        const TextAttachment bulletCell{TextAttachmentCell{bullet, 0, NotesFonts::systemFont(13)}};
        QCOMPARE(TextMarkers::width(bulletCell), TextMarkers::minimumWidth);
        const TextAttachment wide{
            TextAttachmentCell{QStringLiteral("123456789. "), 0, NotesFonts::systemFont(13)}};
        const QFontMetricsF metrics(NotesFonts::qtFont(NotesFonts::systemFont(13)));
        QCOMPARE(TextMarkers::width(wide),
                 std::ceil(metrics.horizontalAdvance(QStringLiteral("123456789. "))));
        const TextAttachment unchecked{TodoAttachmentCell{false, {}, NotesFonts::systemFont(13)}};
        const TextAttachment checked{TodoAttachmentCell{true, {}, NotesFonts::systemFont(13)}};
        QCOMPARE(TextMarkers::size(checked), TextMarkers::size(unchecked));
        QVERIFY(TextMarkers::width(checked) >= TextMarkers::minimumWidth);
        QCOMPARE(TextMarkers::size(checked).height(),
                 std::ceil(metrics.ascent() + metrics.descent()));
    }

    // A to-do cell stored without "color" draws in the accent colour; the editor's own cells
    // carry black.
    void todoCirclesDrawInTheirColourOrTheAccent_data()
    {
        QTest::addColumn<std::optional<TextColor>>("stored");
        QTest::addColumn<QColor>("drawn");
        QTest::newRow("no colour") << std::optional<TextColor>() << QColor(200, 30, 40);
        QTest::newRow("black") << std::optional<TextColor>(TextColor::rgb(0, 0, 0))
                               << QColor(Qt::black);
    }
    // The fake appearance sets a light scheme and the accent colour for as long as it lives. The
    // marker is drawn through TextMarkerHandler into a white 40 by 40 image within its own size,
    // with a green pen set first. The darkest pixel must be within 40 per channel of the expected
    // colour, which leaves room for antialiased edges while still telling accent, black and green
    // apart.
    void todoCirclesDrawInTheirColourOrTheAccent()
    {
        QFETCH(std::optional<TextColor>, stored);
        QFETCH(QColor, drawn);
        const Tirvelle::Test::FakeAppearance appearance(ColorScheme::light, QColor(200, 30, 40));
        const TextAttachment todo{TodoAttachmentCell{true, stored, NotesFonts::systemFont(13)}};
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            // The text's own colour, which the circle must not take.
            painter.setPen(QColor(0, 160, 0));
            TextMarkerHandler().drawObject(
                &painter, QRectF(QPointF(0, 0), TextMarkers::size(todo)), nullptr, 0,
                NoteTextFormat::charFormat({{AttributedText::attachmentKey, todo}}));
        }
        // The strongest ink is the circle's colour.
        QColor darkest = Qt::white;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.lightness() < darkest.lightness())
                    darkest = c;
            }
        }
        QVERIFY2(std::abs(darkest.red() - drawn.red()) < 40 &&
                     std::abs(darkest.green() - drawn.green()) < 40 &&
                     std::abs(darkest.blue() - drawn.blue()) < 40,
                 qPrintable(darkest.name()));
    }

    // Bullets and to-dos, whose markers are no wider than the minimum, are both checked.
    void markersTakeTheirWidthInTheLayout_data()
    {
        QTest::addColumn<ParagraphType>("type");
        QTest::newRow("bullets") << ParagraphType::bulletList;
        QTest::newRow("to-dos") << ParagraphType::todo;
    }

    // documentSize() forces the document to lay out at the 300-pixel text width before the line is
    // read. The marker is the character at 0, so the text after it must start at minimumWidth.
    void markersTakeTheirWidthInTheLayout()
    {
        QFETCH(ParagraphType, type);
        Editor editor(QStringLiteral("words"));
        editor.view.applyParagraphType(type);
        editor.document.setTextWidth(300);
        editor.document.documentLayout()->documentSize();
        const QTextLine line = editor.document.begin().layout()->lineAt(0);
        QCOMPARE(line.cursorToX(0), 0.0);
        QCOMPARE(line.cursorToX(1), TextMarkers::minimumWidth);
    }

    // The faces the table names must be the ones installed here, not a fallback.
    void fontsMapToInstalledFaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        const QStringList sans{"TeX Gyre Heros", "Liberation Sans"};
        QTest::newRow("system") << ".AppleSystemUIFont" << sans << false << false;
        QTest::newRow("bold system") << ".SFNS-Bold" << sans << true << false;
        QTest::newRow("Helvetica Neue italic") << "HelveticaNeue-Italic" << sans << false << true;
        QTest::newRow("monospaced") << ".AppleSystemUIFontMonospaced-Regular"
                                    << QStringList{"DejaVu Sans Mono"} << false << false;
        QTest::newRow("anything else")
            << "Futura-Bold" << QStringList{"DejaVu Sans"} << true << false;
        QTest::newRow("emoji") << "AppleColorEmoji" << QStringList{"Noto Color Emoji"} << false
                               << false;
    }

    // QFontInfo reports the face actually resolved, so a fallback to another family fails the
    // check. The bold flag must also match what NotesFonts::isBold reads from the name alone.
    void fontsMapToInstalledFaces()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, families);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        const QFont font = NotesFonts::qtFont(TextFont{name, 13, 16});
        const QFontInfo info(font);
        QVERIFY2(families.contains(info.family()), qPrintable(info.family()));
        QCOMPARE(info.bold(), bold);
        QCOMPARE(info.italic(), italic);
        QCOMPARE(NotesFonts::isBold(TextFont{name, 13, 16}), bold);
    }

    // withTraits keeps the family and only changes the name's trait suffix: the system face and
    // known families use their own bold, italic or oblique names, and an unknown face gets "-Bold"
    // added or its suffix dropped.
    void traitsKeepTheFace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("result");
        QTest::newRow("system bold") << ".AppleSystemUIFont" << true << false << ".SFNS-Bold";
        QTest::newRow("Helvetica Neue bold italic")
            << "HelveticaNeue" << true << true << "HelveticaNeue-BoldItalic";
        QTest::newRow("Helvetica oblique")
            << "Helvetica-Bold" << false << true << "Helvetica-Oblique";
        QTest::newRow("an unknown face") << "Futura" << true << false << "Futura-Bold";
        QTest::newRow("an unknown face back") << "Futura-BoldItalic" << false << false << "Futura";
    }

    void traitsKeepTheFace()
    {
        QFETCH(QString, name);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QString, result);
        QCOMPARE(NotesFonts::withTraits(TextFont{name, 13, 16}, bold, italic).name, result);
    }

    // What the archive stores survives the editor: the sample note of the store's tests, a
    // note with every paragraph type, lists and to-dos, and line breaks of every kind.
    void archivedTextRoundTrips_data()
    {
        QTest::addColumn<AttributedText>("text");
        QTest::newRow("every attribute") << Tirvelle::Test::richNote();
        Editor editor(
            QStringLiteral("Title\nHeading\nSub\nBody\nmono\n\u2022 a\n\u2013 b\n2. c\nd"));
        const QList<ParagraphType> types{ParagraphType::title, ParagraphType::heading,
                                         ParagraphType::subheading, ParagraphType::body,
                                         ParagraphType::monospaced};
        int start = 0;
        for (ParagraphType type : types) {
            editor.view.select(start, start);
            editor.view.applyParagraphType(type);
            start = NoteDocumentText::paragraphRange(&editor.document, start).end;
        }
        editor.view.select(editor.view.length(), editor.view.length());
        editor.view.applyParagraphType(ParagraphType::todo);
        editor.view.toggleTodo(editor.view.length() - 2);
        editor.view.select(0, 3);
        editor.view.setUnderlined(true);
        QTest::newRow("every paragraph type") << editor.view.text();
        AttributedText breaks;
        breaks.append(QStringLiteral("a\rb\u2029c\u2028d\r\ne\n\r"),
                      {{AttributedText::fontKey, NotesFonts::defaultFont()}});
        QTest::newRow("line breaks") << breaks;
        AttributedText kept;
        kept.append(QStringLiteral("a\uFDD0b\uFDD1c\uFFFCd\u2028e\u0001f\uFFFEg"),
                    {{AttributedText::fontKey, NotesFonts::defaultFont()}});
        QTest::newRow("characters Qt keeps for frames, objects and controls") << kept;
    }

    // The text must survive three steps unchanged: loading into a view, encoding and decoding
    // through the archive, and loading the decoded text into a second view. The decoded result is
    // checked twice because it wraps an optional.
    void archivedTextRoundTrips()
    {
        QFETCH(AttributedText, text);
        QTextDocument document;
        RichTextView view(&document);
        view.setText(text);
        QCOMPARE(view.text(), text);
        const auto archive = NotesArchive::encode(view.text());
        QVERIFY(archive);
        const auto decoded = NotesArchive::decode(*archive);
        QVERIFY(decoded && *decoded);
        QTextDocument again;
        RichTextView reread(&again);
        reread.setText(**decoded);
        QCOMPARE(reread.text(), text);
    }

    // setText and the events processed after it must emit no textChanged and leave no undo step,
    // even for text that starts like a numbered item and holds a link.
    void loadingIsNoEdit()
    {
        QTextDocument document;
        RichTextView view(&document);
        QSignalSpy changes(&view, &RichTextView::textChanged);
        view.setText(AttributedText(QStringLiteral("1. see https://example.org")));
        QCoreApplication::processEvents();
        QCOMPARE(changes.count(), 0);
        QCOMPARE(document.availableUndoSteps(), 0);
    }

    // A NUL cannot be archived: it would stop every later save of the note. No way in takes it.
    void aNulNeverGetsIn_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("typed") << u"typed"_qs;
        QTest::newRow("pasted text") << u"pasted text"_qs;
        QTest::newRow("pasted HTML") << u"pasted HTML"_qs;
        QTest::newRow("pasted note text") << u"pasted note text"_qs;
        QTest::newRow("loaded") << u"loaded"_qs;
        QTest::newRow("put in by the TextEdit") << u"outside"_qs;
    }
    // Every way puts "x", a NUL, then "y" after the "a" already there, and the result must read
    // "axy". The straight document insert is handled after the fact, so QTRY_VERIFY waits for it.
    // The text must still be valid and encode to an archive.
    void aNulNeverGetsIn()
    {
        QFETCH(QString, way);
        Editor editor(QStringLiteral("a"));
        const QString withNul = QStringLiteral("x") + QChar(u'\0') + QStringLiteral("y");
        QMimeData data;
        if (way == u"typed") {
            editor.view.insertText(withNul);
        } else if (way == u"pasted text") {
            data.setText(withNul);
            editor.view.paste(&data);
        } else if (way == u"pasted HTML") {
            data.setHtml(u"<p>"_qs + withNul + u"</p>"_qs);
            editor.view.paste(&data);
        } else if (way == u"pasted note text") {
            editor.view.pasteText(AttributedText(withNul));
        } else if (way == u"loaded") {
            editor.view.setText(AttributedText(u"a"_qs + withNul));
        } else {
            QTextCursor cursor(&editor.document);
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(withNul);
            QTRY_VERIFY(!editor.view.text().string().contains(QChar(u'\0')));
        }
        editor.view.flushPendingWork();
        QCOMPARE(editor.view.text().string(), u"axy"_qs);
        QVERIFY(editor.view.text().isValid());
        QVERIFY(NotesArchive::encode(editor.view.text()));
    }

    // An input method's commit (dead keys, compose, CJK) goes into the TextEdit straight, in
    // the format before the caret: after a marker it is text all the same, as typed text is,
    // never stored with the marker's attachment.
    void anInputMethodsTextAfterAMarkerIsText()
    {
        QuickEditor editor;
        QVERIFY2(editor.isReady(), qPrintable(editor.error));
        RichTextContext* context = editor.context;
        QQuickItem* edit = editor.edit;
        edit->forceActiveFocus();
        for (const QString& key : {u"1"_qs, u"."_qs, u" "_qs}) {
            QVERIFY(context->keyPressed(key.front().unicode(), Qt::NoModifier, key));
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(shown(context->text()), u"[1. ]"_qs);
        QCOMPARE(edit->property("cursorPosition").toInt(), 1);

        QInputMethodEvent commit;
        commit.setCommitString(u"\u00e9"_qs);
        QCoreApplication::sendEvent(edit, &commit);
        QTRY_COMPARE(context->text().runs().size(), 2);
        const AttributedText text = context->text();
        QCOMPARE(shown(text), u"[1. ]\u00e9"_qs);
        QCOMPARE(text.runs().size(), 2);
        QCOMPARE(text.runs().first().length, 1);
        QVERIFY(!NoteTextFormat::hasAttachment(text.runs().last().attributes));
        QCOMPARE(NoteTextFormat::font(text.runs().last().attributes),
                 NoteTextFormat::font(text.runs().first().attributes));
        // The stored text reads the same way.
        const auto archive = NotesArchive::encode(text);
        QVERIFY(archive);
        QCOMPARE(shown(**NotesArchive::decode(*archive)), u"[1. ]\u00e9"_qs);
    }

    // Line breaks other than a line feed (U+FDD0 and U+FDD1, which Qt keeps for frames, and a
    // carriage return with its line feed) stay where they stand when the user edits beside
    // them: only what the edit touches changes. The note comes from another writer (python3's
    // plistlib), is edited as the user does it (Return and typing through the view, Backspace,
    // Delete and undo by the TextEdit on the document), and plistlib reads what is stored.
    void anEditBesideALineBreakChangesOnlyWhatItEdits_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Return before a U+FDD0 ending the line")
            << u"ab\uFDD0c"_qs << u"return"_qs << 1 << u"a\nb\uFDD0c"_qs;
        QTest::newRow("Backspace of a U+FDD0 before a line feed")
            << u"a\uFDD0b\nc"_qs << u"backspace"_qs << 2 << u"ab\nc"_qs;
        QTest::newRow("Delete of a U+FDD1 before a line feed")
            << u"a\uFDD1b\nc"_qs << u"delete"_qs << 1 << u"ab\nc"_qs;
        QTest::newRow("Delete of a U+FDD0 before a U+FDD1")
            << u"a\uFDD0b\uFDD1c"_qs << u"delete"_qs << 1 << u"ab\uFDD1c"_qs;
        QTest::newRow("Backspace of a U+FDD0 before an empty line's U+FDD1")
            << u"a\uFDD0\uFDD1b"_qs << u"backspace"_qs << 2 << u"a\uFDD1b"_qs;
        QTest::newRow("Backspace of a carriage return and line feed")
            << u"a\r\nb\nc"_qs << u"backspace"_qs << 2 << u"ab\nc"_qs;
        QTest::newRow("Backspace of a line feed before a carriage return and line feed")
            << u"a\nb\r\nc"_qs << u"backspace"_qs << 2 << u"ab\r\nc"_qs;
        QTest::newRow("Return before a carriage return and line feed")
            << u"ab\r\nc"_qs << u"return"_qs << 1 << u"a\nb\r\nc"_qs;
        QTest::newRow("Return at the end after a U+FDD0")
            << u"a\uFDD0"_qs << u"return"_qs << 2 << u"a\uFDD0\n"_qs;
        QTest::newRow("typing after a U+FDD0")
            << u"a\uFDD0b"_qs << u"type"_qs << 2 << u"a\uFDD0xb"_qs;
        QTest::newRow("an input method's text after a U+FDD0")
            << u"a\uFDD0b"_qs << u"input method"_qs << 2 << u"a\uFDD0xb"_qs;
        QTest::newRow("Backspace of a U+FDD0, undone")
            << u"a\uFDD0b\nc"_qs << u"backspace, undone"_qs << 2 << u"a\uFDD0b\nc"_qs;
        QTest::newRow("Delete of a line feed before a U+FDD0, undone")
            << u"a\nb\uFDD0c"_qs << u"delete, undone"_qs << 1 << u"a\nb\uFDD0c"_qs;
        // A U+FEFF the note begins with is its own character.
        QTest::newRow("typing after a leading U+FEFF")
            << u"\uFEFFab"_qs << u"type"_qs << 3 << u"\uFEFFabx"_qs;
        QTest::newRow("Backspace of a U+FDD0 after a leading U+FEFF")
            << u"\uFEFF\uFDD0a"_qs << u"backspace"_qs << 2 << u"\uFEFFa"_qs;
    }
    // The archive is written by the python helper, and loading it must give the stored string
    // unchanged. Return and typing go through the view; the input method's text, Backspace and
    // Delete go through a cursor straight on the document, as the Quick item edits. Pending work
    // is flushed before and after any undo, and the python reader must see the same string as the
    // view.
    void anEditBesideALineBreakChangesOnlyWhatItEdits()
    {
        QFETCH(QString, stored);
        QFETCH(QString, edit);
        QFETCH(int, position);
        QFETCH(QString, expected);
        const auto loaded = NotesArchive::decode(Tirvelle::Test::pythonArchive(stored));
        // Decoding returns an outer result whose error explains a failure, and an inner optional
        // for the text; both are checked before value() is read.
        QVERIFY2(loaded, loaded ? "" : qPrintable(loaded.error()));
        QVERIFY(loaded->has_value());
        QTextDocument document;
        RichTextView view(&document);
        view.setText(loaded->value());
        QCOMPARE(view.text().string(), stored);
        QTextCursor textEdit(&document);
        textEdit.setPosition(position);
        view.select(position, position);
        if (edit == u"return") {
            view.insertNewline();
        } else if (edit == u"type") {
            view.insertText(u"x"_qs);
        } else if (edit == u"input method") {
            textEdit.insertText(u"x"_qs);
        } else if (edit.startsWith(u"backspace")) {
            textEdit.deletePreviousChar();
        } else if (edit.startsWith(u"delete")) {
            textEdit.deleteChar();
        }
        view.flushPendingWork();
        if (edit.endsWith(u"undone")) {
            document.undo();
            view.flushPendingWork();
        }
        QCOMPARE(view.text().string(), expected);
        const auto archive = NotesArchive::encode(view.text());
        QVERIFY(archive);
        QCOMPARE(Tirvelle::Test::pythonGraph(*archive)["string"].toString(), expected);
    }

    // A paragraph of a U+FFFC that is no marker (kept as text) is a line as high as its font's,
    // in the Quick text view that draws the note; beside text it makes the line no higher.
    void aLoneObjectCharacterTakesALine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sameHeight");
        QTest::newRow("a paragraph of it") << u"a\n\uFFFC\nb"_qs << u"a\nc\nb"_qs;
        QTest::newRow("the last paragraph") << u"a\n\uFFFC"_qs << u"a\nc"_qs;
        QTest::newRow("two of them") << u"\uFFFC\uFFFC"_qs << u"c"_qs;
        QTest::newRow("beside text") << u"x\uFFFCy\nb"_qs << u"xy\nb"_qs;
    }
    // heightOf loads text through the context, processes events so the Quick item lays it out, and
    // reads contentHeight. A height above zero shows layout happened; the loaded string must also
    // come back unchanged. grabWindow returning the window's size shows the item draws with such a
    // paragraph.
    void aLoneObjectCharacterTakesALine()
    {
        QFETCH(QString, text);
        QFETCH(QString, sameHeight);
        QuickEditor editor;
        QVERIFY2(editor.isReady(), qPrintable(editor.error));
        const auto heightOf = [&](const QString& shown) {
            editor.context->setText(AttributedText(shown));
            QCoreApplication::processEvents();
            return editor.edit->property("contentHeight").toReal();
        };
        const qreal expected = heightOf(sameHeight);
        QVERIFY(expected > 0);
        QCOMPARE(heightOf(text), expected);
        QCOMPARE(editor.context->text().string(), text);
        // And the view draws it.
        QCOMPARE(editor.window.grabWindow().size(), editor.window.size());
    }

    // A carriage return with its line feed ends one line, as other editors show it, and is
    // kept as it was stored.
    void aCarriageReturnAndLineFeedEndOneLine()
    {
        QTextDocument document;
        RichTextView view(&document);
        const AttributedText text(u"first\r\nsecond\r\nthird"_qs);
        view.setText(text);
        QCOMPARE(document.blockCount(), 3);
        QCOMPARE(document.findBlockByNumber(1).text(), u"second"_qs);
        QCOMPARE(view.text(), text);
        // Positions are the document's: a link after the pairs is found where it stands.
        view.setText(AttributedText(u"first\r\nsecond\r\nhttps://example.org third"_qs));
        view.select(view.length(), view.length());
        view.insertText(u"!"_qs);
        const AttributedText typed = view.text();
        qsizetype offset = 0;
        QString linked;
        for (const TextRun& run : typed.runs()) {
            if (run.attributes.contains(AttributedText::linkKey))
                linked += typed.string().mid(offset, run.length);
            offset += run.length;
        }
        QCOMPARE(linked, u"https://example.org"_qs);
    }

    // Removing everything through a cursor on the document skips the view's editing calls; the
    // rules run later, so wait() waits for textChanged, and the emptied note then types as a title
    // again.
    void outsideEditsRunTheRules()
    {
        Editor editor(QStringLiteral("x"));
        QSignalSpy changes(&editor.view, &RichTextView::textChanged);
        // As the TextEdit deletes: straight on the document.
        QTextCursor cursor(&editor.document);
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        QVERIFY(changes.wait());
        QCOMPARE(NoteTextFormat::namedStyle(editor.view.typingAttributes()),
                 QStringLiteral("Title"));
    }

private:
    // Types and then flushes pending work, so deferred rules run before the checks. It is used
    // where a QFETCH local named type hides the type() helper.
    static void type_(RichTextView& view, const QString& text)
    {
        type(view, text);
        view.flushPendingWork();
    }
};

Q_DECLARE_METATYPE(Brannox::TextFont)
Q_DECLARE_METATYPE(Brannox::AttributedText)

TIRVELLE_TEST_MAIN(RichTextViewTest)
#include "tst_RichTextView.moc"
