#pragma once

#include <QKeyCombination>

#include <functional>

class QWidget;

namespace platform {

// Whether a key held down runs its command again at the keyboard's repeat rate.
enum class KeyRepeat : bool { Once, Repeats };

// Runs `command` when `keys` are pressed while `window` is the active window, whichever
// of its controls has the focus; a control that uses the keys itself keeps them (a text
// field its typing and its cursor keys, a command button its Space).
void bindKey(QWidget& window, QKeyCombination keys, KeyRepeat repeat, std::function<void()> command);

}  // namespace platform
