#pragma once

#include <QKeyCombination>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace Tirvelle {

/// Global keyboard shortcuts that work whichever application is in front. Each shortcut has a
/// name and a default; the user's own choice is stored by name in the standard settings store
/// (an empty text when the user removed it) and replaces the default. Handlers run on the main
/// thread when the shortcut's key is released. Backends grab and report the keys; a
/// combination another program holds is reported as taken and stays unused.
class HotKeyService : public QObject
{
    Q_OBJECT

public:
    explicit HotKeyService(QObject* parent = nullptr);
    ~HotKeyService() override;

    /// Makes `name` known with its default and grabs its current shortcut. Later calls for the
    /// same name change nothing.
    void addName(const QString& name, std::optional<QKeyCombination> defaultShortcut);
    QStringList names() const { return m_names; }
    /// The stored shortcut, or the default when nothing is stored; none when removed.
    std::optional<QKeyCombination> shortcut(const QString& name) const;
    std::optional<QKeyCombination> defaultShortcut(const QString& name) const;
    /// Stores and grabs the user's choice; none removes the shortcut.
    void setShortcut(const QString& name, std::optional<QKeyCombination> shortcut);
    /// Back to the defaults: the stored choices of `names` are removed.
    void reset(const QStringList& names);
    /// Adds a key-up handler for `name`.
    void onKeyUp(const QString& name, std::function<void()> handler);
    /// Whether another program holds the name's shortcut, so it cannot be used.
    bool isTaken(const QString& name) const;

    /// Where the user's choice for `name` is stored.
    static QString storageKey(const QString& name);
    /// Whether `shortcut` may be a global shortcut: a function key, or a key held with Control,
    /// Alt or Super. A plain or shifted letter would take that key from every program; a
    /// modifier alone is no key. A stored choice that is not acceptable counts as removed.
    static bool isAcceptable(QKeyCombination shortcut);

Q_SIGNALS:
    void shortcutChanged(const QString& name);
    void takenChanged(const QString& name, bool taken);

protected:
    enum class GrabResult
    {
        grabbed,
        taken,  // another program holds it
        failed, // the key has no key code here, or the server refused otherwise
    };

    virtual GrabResult grab(QKeyCombination shortcut) = 0;
    virtual void ungrab(QKeyCombination shortcut) = 0;

    /// For backends: the key of a grabbed shortcut was released.
    void keyReleased(QKeyCombination shortcut);
    /// For backends: the keyboard mapping changed; every shortcut is grabbed again.
    void grabAllAgain();

private:
    struct Entry
    {
        std::optional<QKeyCombination> defaultShortcut;
        std::optional<QKeyCombination> grabbed;
        bool taken = false;
        std::vector<std::function<void()>> handlers;
    };

    void apply(const QString& name);
    void release(Entry& entry);

    QStringList m_names;
    QMap<QString, Entry> m_entries;
};

} // namespace Tirvelle
