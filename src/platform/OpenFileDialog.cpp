#include "platform/OpenFileDialog.h"

#include <QFileDialog>
#include <QStringList>

namespace platform {

std::optional<QString> openFileDialog(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Open File"));
    dialog.setObjectName(QStringLiteral("openFileDialog"));
    // Qt's own dialog everywhere: the same look and the same answers under every desktop,
    // and it can be driven from outside in tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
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
