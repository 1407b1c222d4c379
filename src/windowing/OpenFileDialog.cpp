#include "windowing/OpenFileDialog.h"

#include "windowing/RememberedFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QPixmapCache>
#include <QStringList>

#include <array>
#include <malloc.h>
#include <string_view>
#include <utility>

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

// Icons and type names from the entry's kind and name alone. Qt's own provider asks the
// MIME database, which reads a file's first bytes when its name says nothing, and a read
// in /proc (kmsg) or on a share that stopped answering blocks for good: the listing's
// worker hangs, and the dialog with it when it waits for that worker.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? Folder : File); }

    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QStringLiteral("Folder");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
    }
};

// Folders of the kernel's own file systems: their entries are not files, and reading one
// may block. The dialog never starts in one of them.
constexpr std::array<std::string_view, 3> kSystemRoots = {"/proc", "/sys", "/dev"};

bool isUnderSystemRoot(const QString& folder)
{
    const QFileInfo info(folder);
    const QString path = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    for (std::string_view root : kSystemRoots) {
        const QString r = QString::fromLatin1(root.data(), qsizetype(root.size()));
        if (path == r || path.startsWith(r + u'/'))
            return true;
    }
    return false;
}

// Where the dialog starts: the first one of a run in the folder of the last file chosen in
// an earlier run, where that folder is still there; else Qt's dialog starts where the
// last one of this run ended, and the first one in the working folder. A working folder
// under a system root is passed over for the home folder (the folder the last dialog
// ended in is never one, see below).
QString startFolder()
{
    static bool firstOfTheRun = true;
    if (std::exchange(firstOfTheRun, false)) {
        if (QString remembered = rememberedFolder(isUnderSystemRoot); !remembered.isEmpty())
            return remembered;
    }
    return isUnderSystemRoot(QDir::currentPath()) ? QDir::homePath() : QString();
}

std::optional<QString> chooseFile(QWidget* parent)
{
    NameOnlyIconProvider icons;  // outlives the dialog and its listing's worker
    FileDialog dialog(parent, QStringLiteral("Open File"), startFolder());
    dialog.setObjectName(QStringLiteral("openFileDialog"));
    dialog.setIconProvider(&icons);
    // The desktop's own dialog where its platform theme offers one (GNOME, KDE, portals);
    // elsewhere Qt's widget dialog, which is what the test sessions drive.
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("MP3 Files (*.mp3)"));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const QStringList chosen = dialog.selectedFiles();
    // The folder the dialog ends in is the one the next starts in (this run's and, when
    // the dialog is destroyed, the saved one).
    if (isUnderSystemRoot(dialog.directory().absolutePath()))
        dialog.setDirectory(QDir::homePath());
    if (!accepted || chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    rememberFolderOf(chosen.first());
    return chosen.first();
}

// What the dialog leaves behind once it is gone: the style's renderings of its icons and
// frames in the pixmap cache, and its listing's memory, freed but kept by the allocator in
// pages between live blocks. The player shows no dialog again until the next Open, so
// both go back to the system.
void releaseWhatTheDialogLeft()
{
    QPixmapCache::clear();
    malloc_trim(0);
}

}  // namespace

std::optional<QString> openFileDialog(QWidget* parent)
{
    std::optional<QString> chosen = chooseFile(parent);
    // When a dialog goes, window managers give the focus back to its owner, except openbox
    // to an owner off the taskbar, which it counts out of its focus targets: the owner asks.
    if (parent)
        parent->window()->activateWindow();
    releaseWhatTheDialogLeft();
    return chosen;
}

}  // namespace platform
