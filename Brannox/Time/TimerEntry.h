#pragma once

#include "Brannox/Time/TimerWidget.h"

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// One timer view's entry of hours, minutes and seconds: the three fields, the focused one, the
/// arrows, the typed keys and the two buttons. Each view has its own (the model holds the run).
///
/// Keys reach it through an application event filter that is installed only while the view's
/// window is the key window and goes with the entry; it takes the keys that the window receives
/// unless a text field there has the focus.
class TimerEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Brannox::TimerWidget* widget READ widget WRITE setWidget NOTIFY widgetChanged)
    Q_PROPERTY(int hours READ hours WRITE setHours NOTIFY hoursChanged)
    Q_PROPERTY(int minutes READ minutes WRITE setMinutes NOTIFY minutesChanged)
    Q_PROPERTY(int seconds READ seconds WRITE setSeconds NOTIFY secondsChanged)
    // A Field, or -1 for none.
    Q_PROPERTY(int focusedField READ focusedField NOTIFY focusedFieldChanged)
    Q_PROPERTY(bool hasInput READ hasInput NOTIFY hasInputChanged)
    // The window the keys come to, and whether it is the key window.
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool isKeyWindow READ isKeyWindow WRITE setKeyWindow NOTIFY isKeyWindowChanged)

public:
    enum Field
    {
        Hours,
        Minutes,
        Seconds,
    };
    Q_ENUM(Field)

    explicit TimerEntry(QObject* parent = nullptr);
    ~TimerEntry() override;

    TimerWidget* widget() const { return m_widget; }
    void setWidget(TimerWidget* widget);
    int hours() const { return m_values[Hours]; }
    void setHours(int value) { setField(Hours, value); }
    int minutes() const { return m_values[Minutes]; }
    void setMinutes(int value) { setField(Minutes, value); }
    int seconds() const { return m_values[Seconds]; }
    void setSeconds(int value) { setField(Seconds, value); }
    int focusedField() const { return m_focused; }
    bool hasInput() const;
    QWindow* window() const { return m_window; }
    void setWindow(QWindow* window);
    bool isKeyWindow() const { return m_isKeyWindow; }
    void setKeyWindow(bool key);
    /// Whether the key filter is installed now.
    bool isFiltering() const { return m_filtering; }

    static int limit(int field);

    Q_INVOKABLE void stepUp(int field);
    Q_INVOKABLE void stepDown(int field);
    /// A click on a field's column: the next digit typed replaces the value when the field was
    /// not focused before.
    Q_INVOKABLE void focus(int field);
    Q_INVOKABLE void clearFocus();
    Q_INVOKABLE void clearFields();
    /// Starts a run of the entered length; nothing when it is 0.
    Q_INVOKABLE void startFromFields();
    Q_INVOKABLE void mainAction();
    Q_INVOKABLE void cancelAction();
    /// Whether the key is taken (Qt's key code and the key's text): digits and "." into the
    /// focused field, Backspace and Delete, Return and Enter, the up and down arrows.
    Q_INVOKABLE bool handleKey(int key, const QString& text);

Q_SIGNALS:
    void widgetChanged();
    void hoursChanged();
    void minutesChanged();
    void secondsChanged();
    void focusedFieldChanged();
    void hasInputChanged();
    void windowChanged();
    void isKeyWindowChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setField(int field, int value);
    void setFocused(int field);
    void updateFilter();
    bool textFieldHasFocus() const;

    QPointer<TimerWidget> m_widget;
    int m_values[3] = {0, 0, 0};
    int m_focused = -1;
    bool m_justFocusedAndShouldResetOnKeyInput = false;
    QPointer<QWindow> m_window;
    bool m_isKeyWindow = false;
    bool m_filtering = false;
};

} // namespace Brannox
