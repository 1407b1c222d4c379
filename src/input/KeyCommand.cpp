/*
 * Ties a key combination to a command through a QShortcut that the window owns, so the binding
 * lasts as long as the window.
 */
#include "input/KeyCommand.h"

#include <QShortcut>
#include <QWidget>

namespace platform {

void bindKey(QWidget& window, QKeyCombination keys, KeyRepeat repeat, std::function<void()> command)
{
    auto* shortcut = new QShortcut(QKeySequence(keys), &window);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(repeat == KeyRepeat::Repeats);
    QObject::connect(shortcut, &QShortcut::activated, &window, std::move(command));
}

}  // namespace platform
