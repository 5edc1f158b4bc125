/*
 * Global shortcuts on X11: each shortcut becomes passive key grabs on the root window. There is
 * one grab for every key code of its keysym and every lock-key combination of its modifiers. A
 * native event filter matches root key presses against the grabs, remembers the matching one and
 * reports the shortcut on its release. State holds the connection, the keysym table and the Num
 * Lock modifier bit, which readKeyboard refreshes. When the keyboard mapping changes, all grabs
 * are rebuilt before the old key codes are released.
 */
#include "Tirvelle/Platform/XcbHotKeyService.h"

#include "Tirvelle/Platform/XcbDisplayScreen.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
// xkb.h names a struct member "explicit".
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace Tirvelle {

namespace {

// The X error for a key combination another client has already grabbed.
constexpr std::uint8_t kBadAccess = 10;
constexpr xcb_keysym_t kNumLock = 0xff7f;

// Ties an xcb allocation to std::free; the pointer may be null.
template<typename T>
std::unique_ptr<T, decltype(&std::free)> own(T* pointer)
{
    return {pointer, &std::free};
}

/// The X keysym of a Qt key; 0 when there is none here.
xcb_keysym_t keysymOf(Qt::Key key)
{
    // Letters map to lowercase keysyms, e.g. Qt::Key_C gives 'c'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return xcb_keysym_t('a' + (key - Qt::Key_A));
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return xcb_keysym_t(key); // Latin-1 keysyms are their characters
    // Function keys map to consecutive keysyms, e.g. F3 is the F1 keysym plus 2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return xcb_keysym_t(0xffbe + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Escape:
        return 0xff1b;
    case Qt::Key_Tab:
        return 0xff09;
    case Qt::Key_Backspace:
        return 0xff08;
    case Qt::Key_Return:
        return 0xff0d;
    case Qt::Key_Enter:
        return 0xff8d;
    case Qt::Key_Insert:
        return 0xff63;
    case Qt::Key_Delete:
        return 0xffff;
    case Qt::Key_Home:
        return 0xff50;
    case Qt::Key_Left:
        return 0xff51;
    case Qt::Key_Up:
        return 0xff52;
    case Qt::Key_Right:
        return 0xff53;
    case Qt::Key_Down:
        return 0xff54;
    case Qt::Key_PageUp:
        return 0xff55;
    case Qt::Key_PageDown:
        return 0xff56;
    case Qt::Key_End:
        return 0xff57;
    case Qt::Key_Help:
        return 0xff6a;
    // Keys outside this table give 0, which grab reports as failed.
    default:
        return 0;
    }
}

// Alt becomes Mod1 and Meta becomes Mod4; any other modifier in the combination is dropped.
std::uint16_t maskOf(Qt::KeyboardModifiers modifiers)
{
    std::uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

} // namespace

struct XcbHotKeyService::State
{
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_key_symbols_t* symbols = nullptr;
    // Event type of XKB events on this connection; 0 when XKB is not in use, which turns off their
    // check in the filter.
    std::uint8_t xkbFirstEvent = 0;
    // The modifier bit Num Lock sets; 0 when no modifier carries it.
    std::uint16_t numLockMask = 0;

    // One shortcut as grabbed: every key code that produces its keysym, and its core modifier
    // mask.
    struct Grab
    {
        QKeyCombination shortcut;
        QList<xcb_keycode_t> keycodes;
        std::uint16_t mask = 0;
    };
    QList<Grab> grabs;
    /// The grab whose key is down, until its release.
    std::optional<std::pair<xcb_keycode_t, QKeyCombination>> pressed;

    ~State()
    {
        if (symbols)
            xcb_key_symbols_free(symbols);
    }

    // Rebuilds the keysym table and finds which of the eight modifier rows holds a Num Lock key
    // code; e.g. found in row 4, numLockMask becomes 16. Without a mapping or a Num Lock key code
    // it stays 0.
    void readKeyboard()
    {
        if (symbols)
            xcb_key_symbols_free(symbols);
        symbols = xcb_key_symbols_alloc(connection);
        numLockMask = 0;
        const auto numLockCodes = own(xcb_key_symbols_get_keycode(symbols, kNumLock));
        const auto mapping = own(xcb_get_modifier_mapping_reply(
            connection, xcb_get_modifier_mapping(connection), nullptr));
        if (!mapping || !numLockCodes)
            return;
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
        const int perModifier = mapping->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                // The Num Lock key code list ends at 0, and a zero entry in the modifier mapping
                // is an empty slot, so it is skipped.
                for (const xcb_keycode_t* n = numLockCodes.get(); code && *n; ++n) {
                    if (*n == code)
                        numLockMask = std::uint16_t(1u << modifier);
                }
            }
        }
    }

    // Grabs match modifiers exactly, so each shortcut is grabbed with Caps Lock and Num Lock both
    // on and off: 2 masks, or 4 once Num Lock has a bit.
    QList<std::uint16_t> variants(std::uint16_t mask) const
    {
        QList<std::uint16_t> all{mask, std::uint16_t(mask | XCB_MOD_MASK_LOCK)};
        if (numLockMask) {
            all.append(std::uint16_t(mask | numLockMask));
            all.append(std::uint16_t(mask | numLockMask | XCB_MOD_MASK_LOCK));
        }
        return all;
    }

    /// The modifiers of an event that a grab compares, without the lock keys.
    std::uint16_t significant(std::uint16_t state) const
    {
        // E.g. Control+Mod1 with Num Lock on reduces to Control+Mod1, equal to the grab's mask.
        return state &
               (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4);
    }

    // Ungrabs every lock variant of each key code, the same set grab requested.
    void ungrabKeys(const QList<xcb_keycode_t>& keycodes, std::uint16_t mask)
    {
        for (xcb_keycode_t keycode : keycodes) {
            for (std::uint16_t modifiers : variants(mask))
                xcb_ungrab_key(connection, keycode, root, modifiers);
        }
        xcb_flush(connection);
    }

    /// Every key code and modifiers the grabs hold on the server.
    QList<std::pair<xcb_keycode_t, std::uint16_t>> grabbedKeys() const
    {
        QList<std::pair<xcb_keycode_t, std::uint16_t>> keys;
        for (const Grab& grab : grabs) {
            for (xcb_keycode_t keycode : grab.keycodes) {
                for (std::uint16_t modifiers : variants(grab.mask))
                    keys.append({keycode, modifiers});
            }
        }
        return keys;
    }
};

// Fails without X11 or without the DISPLAY screen. XKB is optional: when present it supplies the
// event base and detectable auto-repeat.
std::expected<std::unique_ptr<XcbHotKeyService>, Brannox::Error>
XcbHotKeyService::create(QObject* parent)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return std::unexpected(Brannox::Error{QStringLiteral("Global shortcuts need X11")});
    auto state = std::make_unique<State>();
    state->connection = x11->connection();
    const auto screen = XcbDisplayScreen::find(state->connection);
    if (!screen)
        return std::unexpected(screen.error());
    state->root = screen->root;
    state->readKeyboard();

    // A held key then sends presses only, and one release at the end.
    const auto xkb = own(xcb_xkb_use_extension_reply(
        state->connection,
        xcb_xkb_use_extension(state->connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
        nullptr));
    if (xkb && xkb->supported) {
        if (const auto* data = xcb_get_extension_data(state->connection, &xcb_xkb_id))
            state->xkbFirstEvent = data->first_event;
        const auto flags = own(xcb_xkb_per_client_flags_reply(
            state->connection,
            xcb_xkb_per_client_flags(state->connection, XCB_XKB_ID_USE_CORE_KBD,
                                     XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                     XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0),
            nullptr));
        // Only a warning: grabs still work, but a held key may then repeat press and release
        // pairs.
        if (!flags || !(flags->value & XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT))
            qWarning("Global shortcuts: no detectable auto-repeat; a held key may repeat");
    }
    return std::unique_ptr<XcbHotKeyService>(new XcbHotKeyService(std::move(state), parent));
}

XcbHotKeyService::XcbHotKeyService(std::unique_ptr<State> state, QObject* parent)
    : HotKeyService(parent)
    , m_state(std::move(state))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// Releases every grab held on the server as the service ends.
XcbHotKeyService::~XcbHotKeyService()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const State::Grab& grab : std::as_const(m_state->grabs))
        m_state->ungrabKeys(grab.keycodes, grab.mask);
}

// Returns failed when no key code produces the key and taken when another client holds any of the
// combinations; otherwise grabbed. Only a grabbed shortcut is kept in grabs.
HotKeyService::GrabResult XcbHotKeyService::grab(QKeyCombination shortcut)
{
    const xcb_keysym_t keysym = keysymOf(shortcut.key());
    // The key code list ends at XCB_NO_SYMBOL, and duplicate codes are kept once.
    const auto found = keysym ? own(xcb_key_symbols_get_keycode(m_state->symbols, keysym))
                              : own<xcb_keycode_t>(nullptr);
    State::Grab grab{shortcut, {}, maskOf(shortcut.keyboardModifiers())};
    for (const xcb_keycode_t* code = found.get(); code && *code != XCB_NO_SYMBOL; ++code) {
        if (!grab.keycodes.contains(*code))
            grab.keycodes.append(*code);
    }
    if (grab.keycodes.isEmpty())
        return GrabResult::failed;

    // Without owner events the keys come to the root window also while one of our own windows
    // has the focus.
    QList<xcb_void_cookie_t> cookies;
    for (xcb_keycode_t keycode : std::as_const(grab.keycodes)) {
        // Checked requests let each grab's error be read back below, after all of them have been
        // sent.
        for (std::uint16_t modifiers : m_state->variants(grab.mask))
            cookies.append(xcb_grab_key_checked(m_state->connection, 0, m_state->root, modifiers,
                                                keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    GrabResult result = GrabResult::grabbed;
    for (const xcb_void_cookie_t& cookie : std::as_const(cookies)) {
        if (const auto error = own(xcb_request_check(m_state->connection, cookie))) {
            // BadAccess outranks other errors: an error of another kind followed by BadAccess
            // yields taken, while a later error of another kind leaves taken as it is.
            if (result == GrabResult::grabbed || error->error_code == kBadAccess)
                result = error->error_code == kBadAccess ? GrabResult::taken : GrabResult::failed;
        }
    }
    if (result != GrabResult::grabbed) {
        // Ungrabbing only ever removes this client's own grabs.
        m_state->ungrabKeys(grab.keycodes, grab.mask);
        return result;
    }
    m_state->grabs.append(grab);
    return result;
}

void XcbHotKeyService::ungrab(QKeyCombination shortcut)
{
    // Walks backwards so removeAt does not shift entries still to be visited; the entry is copied
    // before removal for the ungrab.
    for (qsizetype i = m_state->grabs.size() - 1; i >= 0; --i) {
        const State::Grab grab = m_state->grabs.at(i);
        if (grab.shortcut != shortcut)
            continue;
        m_state->grabs.removeAt(i);
        m_state->ungrabKeys(grab.keycodes, grab.mask);
    }
    // A release of a shortcut no longer grabbed is then not reported.
    if (m_state->pressed && m_state->pressed->second == shortcut)
        m_state->pressed.reset();
}

// Only key events delivered to the root window are considered, which is where the grabs deliver.
bool XcbHotKeyService::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (key->event != m_state->root)
            return false;
        if (type == XCB_KEY_PRESS) {
            for (const State::Grab& grab : std::as_const(m_state->grabs)) {
                // A press matches when its key code is one of the grab's and its modifiers,
                // without lock keys, equal the grab's mask; returning true hides it from Qt.
                if (grab.keycodes.contains(key->detail) &&
                    grab.mask == m_state->significant(key->state)) {
                    m_state->pressed = {key->detail, grab.shortcut};
                    return true;
                }
            }
            return false;
        }
        // The shortcut is reported on release of the key that started it. The release of any other
        // key, such as a modifier, leaves the press pending.
        if (m_state->pressed && m_state->pressed->first == key->detail) {
            const QKeyCombination shortcut = m_state->pressed->second;
            m_state->pressed.reset();
            keyReleased(shortcut);
            return true;
        }
        return false;
    }
    if (type == XCB_MAPPING_NOTIFY) {
        const auto* mapping = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
        // Keyboard and modifier mapping changes rebuild the grabs; a pointer button mapping change
        // does not.
        if (mapping->request != XCB_MAPPING_POINTER)
            keyboardMappingChanged();
        return false;
    }
    // Every XKB event shares the first event code, so the kind decides; only new-keyboard and map
    // notifications rebuild the grabs.
    if (m_state->xkbFirstEvent && type == m_state->xkbFirstEvent) {
        // The second byte of every XKB event is its kind.
        const std::uint8_t kind = reinterpret_cast<const std::uint8_t*>(event)[1];
        if (kind == XCB_XKB_NEW_KEYBOARD_NOTIFY || kind == XCB_XKB_MAP_NOTIFY)
            keyboardMappingChanged();
    }
    return false;
}

void XcbHotKeyService::keyboardMappingChanged()
{
    // The server tells of a new keyboard on the first key typed on another keyboard, which
    // may be a shortcut's modifier: its key comes a moment later. So the new key codes are
    // grabbed before the old ones are let go, never leaving the shortcut ungrabbed in
    // between; a grab of a key this client holds replaces its own grab.
    const auto before = m_state->grabbedKeys();
    // The pending press is cleared with the grabs because key codes may differ under the new map.
    // readKeyboard runs before grabAllAgain so that new grabs use the new table.
    m_state->grabs.clear();
    m_state->pressed.reset();
    m_state->readKeyboard();
    grabAllAgain();
    const auto after = m_state->grabbedKeys();
    // Only pairs no longer grabbed are released; pairs present both before and after stay held
    // throughout.
    for (const auto& [keycode, modifiers] : before) {
        if (!after.contains(std::pair(keycode, modifiers)))
            xcb_ungrab_key(m_state->connection, keycode, m_state->root, modifiers);
    }
    xcb_flush(m_state->connection);
}

} // namespace Tirvelle
