#pragma once

#include <QList>
#include <QPoint>
#include <QString>

// Real input through the X server's test extension, by xdotool. Points are root (screen)
// pixels. Every step is followed by a 50 ms pause: a window manager's move loses pointer
// steps that come closer than 20 ms, and Qt needs the press before the moves.
namespace e2e::pointer {

inline constexpr int kLeft = 1;
inline constexpr int kMiddle = 2;
inline constexpr int kRight = 3;

bool moveTo(QPoint p);
bool click(QPoint p, int button = kLeft);
bool press(QPoint p, int button = kLeft);  // moves there and holds the button down
bool release(int button = kLeft);
// Press at the first point, move through the others, release at the last.
bool drag(const QList<QPoint>& path, int button = kLeft);

}  // namespace e2e::pointer

namespace e2e::keyboard {

bool type(const QString& asciiText);
bool key(const QString& keysym);  // "Return", "Escape"

}  // namespace e2e::keyboard
