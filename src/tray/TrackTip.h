#pragma once

#include <QString>

namespace tray {

// The icon's tip for the loaded track: "Title - Artist" from its tags, the title alone
// where they name no artist, the file's name where they give no title; empty with no file.
QString trackTip(const QString& title, const QString& artist, const QString& path);

}  // namespace tray
