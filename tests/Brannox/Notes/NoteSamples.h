/*
 * Builds one AttributedText sample, run by run, that covers each attribute kind the editor writes,
 * for tests to compare against or round-trip.
 */
#pragma once

#include "Brannox/Notes/AttributedText.h"

namespace Tirvelle::Test {

/// A note with every kind of attribute the editor writes: a title, a bulleted item, a to-do
/// item, a numbered item and a link, with an emoji (two UTF-16 units).
inline Brannox::AttributedText richNote()
{
    using namespace Brannox;
    // The shared body font, reused by the list text, the to-do cell and the plain runs.
    const TextFont body{QStringLiteral(".AppleSystemUIFont"), 13, 16};
    ParagraphStyle listStyle;
    listStyle.headIndent = 25;
    listStyle.allowsTighteningForTruncation = true;
    listStyle.textLists = {TextList{QStringLiteral("{disc}"), 0}};
    // The numbered style starts as a copy of the list style, keeping its indent and tightening,
    // then replaces its list and sets alignment and spacing.
    ParagraphStyle numbered = listStyle;
    numbered.textLists = {TextList{QStringLiteral("{decimal}."), 1}};
    numbered.alignment = 0;
    numbered.paragraphSpacing = 2.5;

    AttributedText text;
    text.append(QStringLiteral("Groceries\n"),
                {{AttributedText::fontKey, TextFont{QStringLiteral(".SFNS-Bold"), 20, 16}},
                 {AttributedText::namedStyleKey, QStringLiteral("Title")},
                 {AttributedText::colorKey, TextColor::rgb(0.1, 0.2, 0.3, 0.5)}});
    // Each marker is a single attachment character in a run of its own; the bullet carries the
    // same list style as the text that follows it.
    text.append(QString(AttributedText::attachmentCharacter),
                {{AttributedText::attachmentKey,
                  TextAttachment{TextAttachmentCell{QStringLiteral("• "), 0, body}}},
                 {AttributedText::paragraphStyleKey, listStyle}});
    text.append(QStringLiteral("Pickup 🍔 for dinner\n"),
                {{AttributedText::fontKey, body}, {AttributedText::paragraphStyleKey, listStyle}});
    // The to-do marker is checked and, unlike the other two markers, has no paragraph style.
    text.append(QString(AttributedText::attachmentCharacter),
                {{AttributedText::attachmentKey,
                  TextAttachment{TodoAttachmentCell{
                      true, TextColor{TextColor::deviceWhite, 0, 0, 0, 1, {}, {}}, body}}}});
    text.append(QStringLiteral("the garage\n"), {{AttributedText::fontKey, body}});
    // The numbered marker's cell has no font.
    text.append(QString(AttributedText::attachmentCharacter),
                {{AttributedText::attachmentKey,
                  TextAttachment{TextAttachmentCell{QStringLiteral("3. "), 3, std::nullopt}}},
                 {AttributedText::paragraphStyleKey, numbered}});
    text.append(QStringLiteral("see "), {{AttributedText::fontKey, body}});
    // The link run also carries a custom key whose list holds one value of each kind: integer,
    // double, bool, bytes and map. The bytes take an explicit length of 2 because the literal
    // starts with a NUL.
    text.append(
        QStringLiteral("the list"),
        {{AttributedText::fontKey, body},
         {AttributedText::linkKey, TextLink{QStringLiteral("https://example.org/a?b=c")}},
         {AttributedText::colorKey,
          TextColor{TextColor::catalog, 0, 0, 0, 1, QStringLiteral("System"),
                    QStringLiteral("linkColor")}},
         {QStringLiteral("custom"),
          TextAttributeList{qint64(-7), 2.25, true, QByteArray("\x00\x01", 2),
                            TextAttributeMap{{QStringLiteral("k"), QStringLiteral("v")}}}}});
    return text;
}

} // namespace Tirvelle::Test
