#include "platform/OpenFileDialog.h"

#include <QFileDialog>
#include <QStringList>

namespace platform {

std::optional<QString> openFileDialog(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Open File"));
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
