#pragma once

#include <QString>
#include <QStringList>

namespace Tirvelle {

/// A modal question with a row of buttons and an optional checkbox, drawn with plain Qt Quick
/// items in a window of its own (the application has no widgets). Return picks the default
/// button, Escape and closing the window the cancel button.
struct QuestionBox
{
    struct Answer
    {
        /// The button's index in `buttons`; -1 when closed with no cancel button.
        int button = -1;
        bool checked = false;
    };

    QString text;
    QString informativeText;
    /// Left to right.
    QStringList buttons;
    int defaultButton = 0;
    int cancelButton = -1;
    /// No checkbox when empty.
    QString checkBoxText;
    bool isWarning = false;

    /// Shows the question and waits for the answer in a local event loop.
    Answer exec() const;
};

} // namespace Tirvelle
