/*
 * Keeps the hours, minutes and seconds entered for one timer view and turns clicks, arrows and
 * typed keys into field changes, focus moves and calls on the timer widget. Values change only
 * through setField, and focus only through setFocused; each emits only on a real change.
 * updateFilter installs the application event filter while a window is set and key, and
 * eventFilter forwards key presses to handleKey.
 */
#include "Brannox/Time/TimerEntry.h"

#include "Brannox/Time/TimerTime.h"
#include "Brannox/Time/TimerWidget.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace Brannox {

TimerEntry::TimerEntry(QObject* parent)
    : QObject(parent)
{}

TimerEntry::~TimerEntry()
{
    if (m_filtering)
        QCoreApplication::instance()->removeEventFilter(this);
}

void TimerEntry::setWidget(TimerWidget* widget)
{
    if (m_widget == widget)
        return;
    m_widget = widget;
    Q_EMIT widgetChanged();
}

bool TimerEntry::hasInput() const
{
    return m_values[Hours] > 0 || m_values[Minutes] > 0 || m_values[Seconds] > 0;
}

void TimerEntry::setWindow(QWindow* window)
{
    if (m_window == window)
        return;
    m_window = window;
    Q_EMIT windowChanged();
    updateFilter();
}

void TimerEntry::setKeyWindow(bool key)
{
    if (m_isKeyWindow == key)
        return;
    m_isKeyWindow = key;
    Q_EMIT isKeyWindowChanged();
    updateFilter();
}

int TimerEntry::limit(int field)
{
    switch (field) {
    case Hours:
        return TimerTime::hoursLimit;
    case Minutes:
        return TimerTime::minutesLimit;
    default:
        return TimerTime::secondsLimit;
    }
}

void TimerEntry::stepUp(int field)
{
    if (field < Hours || field > Seconds)
        return;
    // Wraps at the field's limit: minutes stepped up from 59 give 0, and stepped down from 0 give
    // 59.
    setField(field, TimerTime::stepped(m_values[field], limit(field), true));
    setFocused(field);
}

void TimerEntry::stepDown(int field)
{
    if (field < Hours || field > Seconds)
        return;
    setField(field, TimerTime::stepped(m_values[field], limit(field), false));
    setFocused(field);
}

void TimerEntry::focus(int field)
{
    if (field < Hours || field > Seconds)
        return;
    // Only a move to another field arms the reset, so clicking the field already focused keeps its
    // digits.
    if (m_focused != field)
        m_justFocusedAndShouldResetOnKeyInput = true;
    setFocused(field);
}

void TimerEntry::clearFocus()
{
    setFocused(-1);
}

void TimerEntry::clearFields()
{
    setField(Seconds, 0);
    setField(Minutes, 0);
    setField(Hours, 0);
}

void TimerEntry::startFromFields()
{
    // Example: 1 h 2 min 5 s gives 3600 + 120 + 5 = 3725 seconds.
    const int seconds = m_values[Hours] * 3600 + m_values[Minutes] * 60 + m_values[Seconds];
    if (seconds <= 0 || !m_widget)
        return;
    m_widget->run(seconds);
}

void TimerEntry::mainAction()
{
    if (!m_widget)
        return;
    // While a run exists the button pauses or resumes it; otherwise it starts one from the fields.
    if (m_widget->state() == TimerWidget::State::timer) {
        if (m_widget->isTimerRunning())
            m_widget->stopTicking();
        else
            m_widget->startTicking();
        return;
    }
    startFromFields();
}

void TimerEntry::cancelAction()
{
    // With no widget, or in the input state, the button clears the fields; in the timer or ready
    // state it cancels on the widget instead.
    if (!m_widget || m_widget->state() == TimerWidget::State::input)
        clearFields();
    else
        m_widget->cancel();
}

bool TimerEntry::handleKey(int key, const QString& text)
{
    if (m_focused < 0)
        return false;
    const int field = m_focused;
    const int value = m_values[field];
    const int top = limit(field);
    // Only a single ASCII digit or "." is typed in, because QChar::isDigit also accepts digits of
    // other scripts.
    if (text.size() == 1 && (text.at(0).isDigit() || text.at(0) == u'.') &&
        text.at(0).unicode() < 128) {
        int base = value;
        if (m_justFocusedAndShouldResetOnKeyInput) {
            m_justFocusedAndShouldResetOnKeyInput = false;
            // The first digit after focusing another field starts afresh: minutes at 45, focused
            // anew, then "7" gives 7, where 457 would be refused.
            base = 0;
        }
        // "." counts as the digit 0.
        const int digit = text.at(0) == u'.' ? 0 : text.at(0).digitValue();
        bool accepted = false;
        const int next = TimerTime::appendingDigit(base, digit, top, &accepted);
        if (accepted)
            setField(field, next);
        // A digit that would pass the limit is dropped but the key still counts as taken: seconds
        // at 6, then "1" gives 61, above 59, so 6 stays.
        return true;
    }
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Drops the last digit: 42 becomes 4.
        setField(field, value / 10);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return moves focus from hours to minutes to seconds, and on seconds starts the run.
        if (field == Seconds)
            startFromFields();
        else
            setFocused(field + 1);
        return true;
    case Qt::Key_Up:
        setField(field, TimerTime::stepped(value, top, true));
        return true;
    case Qt::Key_Down:
        setField(field, TimerTime::stepped(value, top, false));
        return true;
    default:
        return false;
    }
}

bool TimerEntry::eventFilter(QObject* watched, QEvent* event)
{
    // A key reaches the window first, then its items: take it once, at the window.
    if (event->type() != QEvent::KeyPress || watched != m_window || !m_isKeyWindow)
        return false;
    if (textFieldHasFocus())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return handleKey(key->key(), key->text());
}

void TimerEntry::setField(int field, int value)
{
    if (m_values[field] == value)
        return;
    // Read before the write, so hasInputChanged fires only when the state of any field being above
    // zero flips.
    const bool had = hasInput();
    m_values[field] = value;
    switch (field) {
    case Hours:
        Q_EMIT hoursChanged();
        break;
    case Minutes:
        Q_EMIT minutesChanged();
        break;
    default:
        Q_EMIT secondsChanged();
        break;
    }
    if (had != hasInput())
        Q_EMIT hasInputChanged();
}

void TimerEntry::setFocused(int field)
{
    if (m_focused == field)
        return;
    m_focused = field;
    Q_EMIT focusedFieldChanged();
}

void TimerEntry::updateFilter()
{
    // Only while the window is key: other windows' keys never pass through here.
    const bool wanted = m_isKeyWindow && m_window;
    // m_filtering tracks installation, so install and removal stay paired, including in the
    // destructor.
    if (wanted == m_filtering)
        return;
    m_filtering = wanted;
    if (wanted)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool TimerEntry::textFieldHasFocus() const
{
    const auto* quickWindow = qobject_cast<QQuickWindow*>(m_window.data());
    const QQuickItem* item = quickWindow ? quickWindow->activeFocusItem() : nullptr;
    // Compared by class name, so subclasses of these text items count as text fields too.
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

} // namespace Brannox
