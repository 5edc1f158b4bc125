/*
 * Keeps the registry of named global shortcuts and turns stored choices into backend grabs. Each
 * name has an Entry with its default, the combination grabbed for it now, whether another program
 * holds it, and its key-up handlers; m_names keeps the order in which names were added. apply is
 * the one path from a stored or default choice to a grab: it releases the old grab, reads
 * shortcut() and grabs through the backend unless another entry already holds that combination.
 */
#include "Tirvelle/Platform/HotKeyService.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/UserDefaults.h"

#include <QKeySequence>

namespace Tirvelle {

namespace {

// Accepts only a sequence of one combination; "Ctrl+A, Ctrl+B", an empty text or an unreadable one
// gives none.
std::optional<QKeyCombination> parse(const QString& text)
{
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return std::nullopt;
    return sequence[0];
}

// PortableText is also the form parse reads, so a stored choice reads back as the same
// combination.
QString describe(QKeyCombination shortcut)
{
    return QKeySequence(shortcut).toString(QKeySequence::PortableText);
}

} // namespace

HotKeyService::HotKeyService(QObject* parent)
    : QObject(parent)
{}

HotKeyService::~HotKeyService() = default;

QString HotKeyService::storageKey(const QString& name)
{
    return QStringLiteral("KeyboardShortcuts_") + name;
}

void HotKeyService::addName(const QString& name, std::optional<QKeyCombination> defaultShortcut)
{
    // A repeated name keeps its first default and its place in the order.
    if (m_entries.contains(name))
        return;
    m_names.append(name);
    // Inserted before apply so that shortcut() finds the default when nothing is stored.
    m_entries.insert(name, Entry{defaultShortcut, std::nullopt, false, {}});
    apply(name);
}

std::optional<QKeyCombination> HotKeyService::defaultShortcut(const QString& name) const
{
    const auto entry = m_entries.constFind(name);
    return entry == m_entries.cend() ? std::nullopt : entry->defaultShortcut;
}

std::optional<QKeyCombination> HotKeyService::shortcut(const QString& name) const
{
    const QVariant stored = Brannox::UserDefaults::standard().object(storageKey(name));
    // Nothing stored, or a value that is not text, falls back to the default; a stored empty text
    // is still text and so does not.
    if (!stored.isValid() || stored.typeId() != QMetaType::QString)
        return defaultShortcut(name);
    // An empty text is a removed shortcut; a text this build cannot read, or a key the recorder
    // would refuse, counts as one too and stays stored as it is.
    const auto parsed = parse(stored.toString());
    if (parsed && !isAcceptable(*parsed)) {
        Brannox::Sherlog::warning(QStringLiteral("The stored shortcut ") + describe(*parsed) +
                                  QStringLiteral(" of \"") + name +
                                  QStringLiteral("\" is not used: it needs Control, Alt or Super"));
        return std::nullopt;
    }
    return parsed;
}

bool HotKeyService::isAcceptable(QKeyCombination shortcut)
{
    switch (shortcut.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
        return false;
    default:
        break;
    }
    // F5 alone passes, Shift+A fails and Ctrl+Shift+A passes: Shift is not among the modifiers
    // counted.
    const bool isFunctionKey = shortcut.key() >= Qt::Key_F1 && shortcut.key() <= Qt::Key_F35;
    const auto held =
        shortcut.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return isFunctionKey || held != Qt::NoModifier;
}

void HotKeyService::setShortcut(const QString& name, std::optional<QKeyCombination> shortcut)
{
    // None is stored as an empty text rather than removed, so the default does not come back; only
    // reset removes the stored value.
    Brannox::UserDefaults::standard().setObject(storageKey(name),
                                                shortcut ? describe(*shortcut) : QString());
    apply(name);
    Q_EMIT shortcutChanged(name);
}

void HotKeyService::reset(const QStringList& names)
{
    for (const QString& name : names) {
        // With the value removed, shortcut() returns the default again.
        Brannox::UserDefaults::standard().removeObject(storageKey(name));
        apply(name);
        Q_EMIT shortcutChanged(name);
    }
}

void HotKeyService::onKeyUp(const QString& name, std::function<void()> handler)
{
    const auto entry = m_entries.find(name);
    if (entry == m_entries.end()) {
        Brannox::Sherlog::error(QStringLiteral("No shortcut is named ") + name);
        return;
    }
    entry->handlers.push_back(std::move(handler));
}

bool HotKeyService::isTaken(const QString& name) const
{
    const auto entry = m_entries.constFind(name);
    return entry != m_entries.cend() && entry->taken;
}

void HotKeyService::keyReleased(QKeyCombination shortcut)
{
    for (const QString& name : std::as_const(m_names)) {
        const auto entry = m_entries.constFind(name);
        // Several names can share one grabbed combination; the handlers of each run, in the order
        // the names were added.
        if (entry == m_entries.cend() || entry->grabbed != shortcut)
            continue;
        // A handler may change the shortcuts; run a copy.
        const auto handlers = entry->handlers;
        for (const auto& handler : handlers)
            handler();
    }
}

void HotKeyService::grabAllAgain()
{
    for (const QString& name : std::as_const(m_names)) {
        // Every grab is released first so that apply sees no stale grabbed value when it decides
        // whether a combination is shared.
        Entry& entry = m_entries[name];
        if (entry.grabbed) {
            ungrab(*entry.grabbed);
            entry.grabbed.reset();
        }
    }
    for (const QString& name : std::as_const(m_names))
        apply(name);
}

void HotKeyService::release(Entry& entry)
{
    if (!entry.grabbed)
        return;
    const QKeyCombination old = *entry.grabbed;
    entry.grabbed.reset();
    // The backend grab stays while another entry still holds the same combination; only the last
    // holder ungrabs it.
    for (const Entry& other : std::as_const(m_entries)) {
        if (other.grabbed == old)
            return;
    }
    ungrab(old);
}

void HotKeyService::apply(const QString& name)
{
    Entry& entry = m_entries[name];
    release(entry);
    // taken is worked out anew; the old value only decides whether takenChanged is emitted.
    const bool wasTaken = std::exchange(entry.taken, false);
    if (const auto wanted = shortcut(name)) {
        bool shared = false;
        for (const Entry& other : std::as_const(m_entries))
            shared = shared || other.grabbed == wanted;
        switch (shared ? GrabResult::grabbed : grab(*wanted)) {
        case GrabResult::grabbed:
            entry.grabbed = wanted;
            break;
        case GrabResult::taken:
            entry.taken = true;
            Brannox::Sherlog::warning(QStringLiteral("The shortcut ") + describe(*wanted) +
                                      QStringLiteral(" of \"") + name +
                                      QStringLiteral("\" is taken by another program"));
            break;
        case GrabResult::failed:
            Brannox::Sherlog::warning(QStringLiteral("The shortcut ") + describe(*wanted) +
                                      QStringLiteral(" of \"") + name +
                                      QStringLiteral("\" cannot be used"));
            break;
        }
    }
    if (wasTaken != entry.taken)
        Q_EMIT takenChanged(name, entry.taken);
}

} // namespace Tirvelle
