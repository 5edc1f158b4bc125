#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Brannox {
class UserDefaults;
}

namespace Tirvelle {

/// The side panel's update card: shown while a newer version is known and the user has not
/// skipped it. Skipping is stored per version ("update-card-" + version) and read when the
/// panel is first shown, so the card comes back for the next version at a later start.
class MenuUpdateCard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the side panel")
    Q_PROPERTY(bool isShown READ isShown NOTIFY isShownChanged)
    Q_PROPERTY(QString updateDescription READ updateDescription NOTIFY updateDescriptionChanged)

public:
    static constexpr auto kSkippedKeyPrefix = QLatin1StringView("update-card-");

    explicit MenuUpdateCard(Brannox::UserDefaults& defaults, QObject* parent = nullptr);

    void setAvailableVersion(const std::optional<QString>& version);
    void setUpdateDescription(const std::optional<QString>& description);

    bool isShown() const { return m_availableVersion && !m_skipped; }
    QString updateDescription() const { return m_updateDescription.value_or(QString()); }
    bool isSkipped() const { return m_skipped; }

    /// Reads the skip flag of the version known now; nothing when none is known.
    Q_INVOKABLE void loadSkipFlag();
    /// "Skip": hides the card for the rest of the run and stores the flag of the version.
    Q_INVOKABLE void skip();
    /// "Update now".
    Q_INVOKABLE void updateNow() { Q_EMIT updateRequested(); }

Q_SIGNALS:
    void isShownChanged();
    void updateDescriptionChanged();
    void updateRequested();

private:
    void setSkipped(bool skipped);

    Brannox::UserDefaults& m_defaults;
    std::optional<QString> m_availableVersion;
    std::optional<QString> m_updateDescription;
    bool m_skipped = false;
};

} // namespace Tirvelle
