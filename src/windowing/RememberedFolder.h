#pragma once

#include <QString>

namespace platform {

// The folder of the last file chosen in the "Open File" dialog, kept for the next run in
// the player's settings file under the desktop's config folder
// ($XDG_CONFIG_HOME/corvanta/corvanta.conf), its one entry.

// The folder kept, where it is still a folder that can be listed; empty where none is
// kept, or the one kept has gone, cannot be read, or lies in a kernel file system (`banned`
// says which).
QString rememberedFolder(bool (*banned)(const QString& folder));

// Keeps the folder of `file` for the next run.
void rememberFolderOf(const QString& file);

}  // namespace platform
