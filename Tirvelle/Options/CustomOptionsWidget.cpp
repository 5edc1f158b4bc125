#include "Tirvelle/Options/CustomOptionsWidget.h"

#include "Brannox/Foundation/NotificationWidget.h"
#include "Brannox/Foundation/WidgetRegistry.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace Tirvelle {

namespace {

constexpr QLatin1StringView folder{"/qt/qml/Tirvelle/Options/"};

} // namespace

QUrl CustomOptionsWidget::pageUrl(const QString& file)
{
    return QUrl(QStringLiteral("qrc:") + folder + file);
}

std::optional<QUrl> CustomOptionsWidget::conventionalPage(const char* className)
{
    QString name = QString::fromLatin1(className);
    name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
    // An identifier, so the name never leaves this folder.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        return std::nullopt;
    // The calendar and reminders pages carry the singular in their names.
    for (const QLatin1StringView suffix :
         {QLatin1StringView("OptionsView.qml"), QLatin1StringView("OptionView.qml")}) {
        const QString file = name + suffix;
        // The module's files are resources.
        if (QFileInfo::exists(QLatin1Char(':') + folder + file))
            return pageUrl(file);
    }
    return std::nullopt;
}

OptionsPage CustomOptionsWidget::pageOf(const Brannox::WidgetKind& kind)
{
    const QUrl view = conventionalPage(kind.metaObject->className())
                          .value_or(pageUrl(QStringLiteral("SimpleWidgetOptionsView.qml")));
    return {view, kind.options.color, kind.options.background};
}

std::optional<OptionsPage> CustomOptionsWidget::optionsPage(const Brannox::BaseWidget& widget)
{
    // The notice card is no kind of the gallery, so it has no type to be found by.
    if (qobject_cast<const Brannox::NotificationWidget*>(&widget))
        return OptionsPage{pageUrl(QStringLiteral("NotificationWidgetOptionsView.qml")), false,
                           false};
    const auto kind = Brannox::WidgetRegistry::kindOf(widget);
    if (!kind)
        return std::nullopt;
    return pageOf(*kind);
}

OptionsPage CustomOptionsWidget::pageFor(const Brannox::BaseWidget& widget)
{
    return optionsPage(widget).value_or(
        OptionsPage{pageUrl(QStringLiteral("SimpleWidgetOptionsView.qml")), true, false});
}

} // namespace Tirvelle
