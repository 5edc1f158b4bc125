/*
 * Checks whether exactly one of Shift, Control, Alt and Meta is held. Masking drops other flags,
 * so Control with Keypad passes but Control with Shift does not.
 */
#include "Tirvelle/Shell/EventModifiers.h"

namespace Tirvelle {
namespace {

constexpr Qt::KeyboardModifiers relevant =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

bool isOnlyControlPressed(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & relevant) == Qt::ControlModifier;
}

bool isOnlyOptionPressed(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & relevant) == Qt::AltModifier;
}

} // namespace Tirvelle
