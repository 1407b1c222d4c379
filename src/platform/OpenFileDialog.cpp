#include "platform/OpenFileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace platform {

namespace {

// Qt's widget dialog shows the file-name completer's list as a popup window of its own,
// with no parent, and that popup holds the pointer grab. Return in the file-name field
// accepts the dialog with the list still open, and the list would stay (grab and all)
// until the dialog object is destroyed, after exec() has returned: a click on the player
// in that time would reach the list, not the window under the pointer. So any popup
// closes first, and only then the dialog: once the dialog is gone from the screen,
// nothing of it takes input.
class FileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void done(int result) override
    {
        while (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            if (QApplication::activePopupWidget() == popup)
                popup->hide();  // one that refuses to close
        }
        QFileDialog::done(result);
    }
};

}  // namespace

std::optional<QString> openFileDialog(QWidget* parent)
{
    FileDialog dialog(parent, QStringLiteral("Open File"));
    dialog.setObjectName(QStringLiteral("openFileDialog"));
    // The desktop's own dialog where its platform theme offers one (GNOME, KDE, portals);
    // elsewhere Qt's widget dialog, which is what the test sessions drive.
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("MP3 Files (*.mp3)"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}

}  // namespace platform
