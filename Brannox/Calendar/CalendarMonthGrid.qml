import QtQuick
import Brannox

// The calendar widget at the small size: the month of `today`, its weekday letters from the
// locale's first weekday, the weekend in grey and the current day on a disc.
Column {
    id: grid

    property date today
    property color widgetColor
    property color textColor
    readonly property color weekendColor: "gray"
    readonly property int todayTone: month.todayNumberToneOf(widgetColor)
    readonly property int todayIndex: month.days.findIndex(day => day.isToday)
    readonly property color todayNumberColor: todayTone === 1 ? "black" : todayTone === 2 ? "white" : textColor

    spacing: 0

    CalendarMonth {
        id: month
        today: grid.today
    }

    Row {
        objectName: "monthHeader"
        spacing: 4
        leftPadding: 8
        bottomPadding: 8
        Text {
            objectName: "monthName"
            text: month.monthName.toUpperCase()
            color: grid.widgetColor
            font.family: Fonts.system
            font.pixelSize: 10
            font.bold: true
        }
        Text {
            objectName: "yearText"
            text: month.yearText
            color: grid.textColor
            font.family: Fonts.system
            font.pixelSize: 10
            font.bold: true
        }
    }

    Grid {
        objectName: "weekdayLetters"
        columns: 7
        columnSpacing: 0
        Repeater {
            model: month.weekdayLetters
            Text {
                required property int index
                required property string modelData
                width: 20
                height: 14
                horizontalAlignment: Text.AlignHCenter
                text: modelData
                color: month.weekendLetterColumns[index] ? grid.weekendColor : grid.textColor
                font.family: Fonts.system
                font.pixelSize: 9
                font.bold: true
            }
        }
    }

    // One text a day and one disc under the current day's number: the month's 42 cells are most
    // of the widget's items.
    Item {
        width: monthDays.width
        height: monthDays.height

        Rectangle {
            objectName: "todayDisc"
            visible: grid.todayIndex >= 0
            x: (grid.todayIndex % 7) * 20 + 2
            y: Math.floor(grid.todayIndex / 7) * 18 + 1
            width: 16
            height: 16
            radius: 8
            color: grid.widgetColor
        }

        Grid {
            id: monthDays
            objectName: "monthDays"
            columns: 7
            columnSpacing: 0
            rowSpacing: 0
            Repeater {
                model: month.days
                Text {
                    required property var modelData
                    width: 20
                    height: 18
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: modelData.day
                    opacity: modelData.inMonth ? 1 : 0
                    color: modelData.isWeekend ? grid.weekendColor
                                               : modelData.isToday ? grid.todayNumberColor
                                                                   : grid.textColor
                    font.family: Fonts.system
                    font.pixelSize: 9
                    font.bold: true
                }
            }
        }
    }
}
