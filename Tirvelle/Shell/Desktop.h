#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>

namespace Tirvelle {

/// One Space of one screen: the screen's identifier, the Space's identifier ("" in the plain
/// list, where each screen has one desktop), and whether that Space is the one shown. Two
/// desktops are the same desktop whatever their active flag.
struct Desktop
{
    Q_GADGET
    Q_PROPERTY(QString screenID MEMBER screenID)
    Q_PROPERTY(QString spaceID MEMBER spaceID)
    Q_PROPERTY(bool isActiveSpace MEMBER isActiveSpace)

public:
    QString screenID;
    QString spaceID;
    bool isActiveSpace = false;

    /// "Desktop: [ScreenID: 1234 SpaceID: ABCD]", each with its last four characters.
    QString description() const;

    friend bool operator==(const Desktop& a, const Desktop& b)
    {
        return a.screenID == b.screenID && a.spaceID == b.spaceID;
    }
    friend size_t qHash(const Desktop& desktop, size_t seed = 0)
    {
        return qHashMulti(seed, desktop.screenID, desktop.spaceID);
    }
};

} // namespace Tirvelle

Q_DECLARE_METATYPE(Tirvelle::Desktop)
