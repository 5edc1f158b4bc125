#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace Brannox {
class AppsWidget;
}

namespace Tirvelle {

/// What the apps widget's options page does beside showing: the list of installed
/// applications a search leaves, and adding or removing one of them, told to the analytics.
class AppsWidgetOptions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("Brannox/Apps/AppsWidget.h")

public:
    using QObject::QObject;
    static AppsWidgetOptions* create(QQmlEngine*, QJSEngine*) { return new AppsWidgetOptions(); }

    /// The applications (maps with "path" and "name") whose name contains the query, both
    /// lower-cased, in list order; all of them for an empty query. The query is taken as typed.
    Q_INVOKABLE static QVariantList matching(const QVariantList& applications,
                                             const QString& query);
    /// Removes every shortcut of the application when the widget has one, else appends it.
    Q_INVOKABLE static void toggle(Brannox::AppsWidget* widget, const QString& path);
};

} // namespace Tirvelle
