#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace platform {

// The open-file dialog: modal, titled "Open File", with the one filter
// "MP3 Files (*.mp3)". Gives the chosen file's full path, in full Unicode and of any
// length, or nothing when the user cancels or closes the dialog. The first dialog of a run
// starts in the folder of the file last chosen in an earlier run (RememberedFolder).
std::optional<QString> openFileDialog(QWidget* parent);

}  // namespace platform
