/*
 * Runs a one-off question dialog. Each exec() builds the embedded QML window in a private engine,
 * passes in the struct's fields and the current appearance as initial properties, and spins a
 * local event loop until the window hides. The QML side records the first button chosen in
 * `choice`, which starts at -2, and then hides itself. exec() then reads `choice` and `checked`
 * back off the window.
 */
#include "Tirvelle/Shell/QuestionBox.h"

#include "Brannox/Foundation/Appearance.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <memory>

namespace Tirvelle {

namespace {

// Plain items only: Quick Controls would load their style for one rare window.
constexpr char kView[] = R"(
import QtQuick

Window {
    id: box
    property string text
    property string informativeText
    property var buttons: []
    property int defaultButton: 0
    property int cancelButton: -1
    property string checkBoxText
    property bool checked: false
    property bool warning: false
    property bool dark: false
    property color accent: "#2f6fdf"
    readonly property color ink: dark ? "#f2f2f2" : "#1d1d1f"
    // -2 until answered.
    property int choice: -2

    function answer(index) {
        if (choice === -2)
            choice = index
        visible = false
    }

    objectName: "QuestionBox"
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    width: 420
    height: content.implicitHeight + 40
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    color: dark ? "#2b2b2e" : "#f6f6f6"
    onClosing: answer(cancelButton)

    Item {
        focus: true
        Keys.onReturnPressed: box.answer(box.defaultButton)
        Keys.onEnterPressed: box.answer(box.defaultButton)
        Keys.onEscapePressed: if (box.cancelButton >= 0) box.answer(box.cancelButton)
    }

    Column {
        id: content
        x: 20
        y: 20
        width: box.width - 40
        spacing: 12

        Row {
            width: parent.width
            spacing: 12
            Text {
                id: sign
                visible: box.warning
                text: "\u26a0"
                font.pixelSize: 28
                color: "#e0a800"
            }
            Text {
                width: parent.width - (sign.visible ? sign.width + 12 : 0)
                text: box.text
                font.bold: true
                wrapMode: Text.Wrap
                color: box.ink
            }
        }
        Text {
            width: parent.width
            visible: text.length > 0
            text: box.informativeText
            wrapMode: Text.Wrap
            color: box.ink
        }
        Row {
            objectName: "checkBox"
            visible: box.checkBoxText.length > 0
            spacing: 8
            Rectangle {
                width: 16
                height: 16
                radius: 3
                border.color: box.dark ? "#8a8a8e" : "#6e6e73"
                color: box.checked ? box.accent : "transparent"
                Text {
                    anchors.centerIn: parent
                    visible: box.checked
                    text: "\u2713"
                    color: "white"
                }
                TapHandler { onTapped: box.checked = !box.checked }
            }
            Text {
                text: box.checkBoxText
                color: box.ink
                TapHandler { onTapped: box.checked = !box.checked }
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Repeater {
                model: box.buttons
                Rectangle {
                    objectName: "button" + index
                    width: Math.max(80, label.implicitWidth + 24)
                    height: 28
                    radius: 6
                    color: index === box.defaultButton ? box.accent
                                                       : (box.dark ? "#48484c" : "#e0e0e4")
                    Text {
                        id: label
                        anchors.centerIn: parent
                        text: modelData
                        color: index === box.defaultButton ? "white" : box.ink
                    }
                    TapHandler { onTapped: box.answer(index) }
                }
            }
        }
    }
}
)";

} // namespace

QuestionBox::Answer QuestionBox::exec() const
{
    // A new engine for each call keeps the box's QML apart from the application's engines. It and
    // the window go away when exec() returns, the window first because `object` is declared later.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QByteArray(kView), QUrl(QStringLiteral("QuestionBox.qml")));
    // Colours come from the appearance at the moment of asking and are not updated while the box
    // is open; `title` sets the window's own title property.
    const QVariantMap properties{
        {QStringLiteral("title"), QGuiApplication::applicationDisplayName()},
        {QStringLiteral("text"), text},
        {QStringLiteral("informativeText"), informativeText},
        {QStringLiteral("buttons"), buttons},
        {QStringLiteral("defaultButton"), defaultButton},
        {QStringLiteral("cancelButton"), cancelButton},
        {QStringLiteral("checkBoxText"), checkBoxText},
        {QStringLiteral("warning"), isWarning},
        {QStringLiteral("dark"),
         Brannox::Appearance::current().colorScheme() == Brannox::ColorScheme::dark},
        {QStringLiteral("accent"), Brannox::Appearance::current().accentColor()},
    };
    std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    // A QML error leaves no window: the error is logged, and the cancel button is returned
    // unchecked (-1 when there is none) without showing anything.
    if (!window) {
        qWarning("QuestionBox: %s", qPrintable(component.errorString()));
        return {cancelButton, false};
    }
    QEventLoop loop;
    // The loop is the connection's context object, so the connection ends with the loop. Answering
    // hides the window, and so does closing it; both end the wait.
    QObject::connect(window, &QWindow::visibleChanged, &loop, [&loop](bool visible) {
        if (!visible)
            loop.quit();
    });
    window->show();
    // Activation lets the focused key item receive Return, Enter and Escape without a click.
    window->requestActivate();
    // Blocks here while the nested loop keeps delivering events, timers and input to other
    // windows.
    loop.exec();
    const int choice = window->property("choice").toInt();
    // Example with buttons Close and Email Us and cancel 0: Escape or closing gives 0, and Return
    // on default 1 gives 1. A value of -2 means the window hid without any answer and is read as
    // the cancel button. Only the first answer counts, because answer() keeps a choice that is
    // already set.
    Answer answer{choice == -2 ? cancelButton : choice, window->property("checked").toBool()};
    return answer;
}

} // namespace Tirvelle
