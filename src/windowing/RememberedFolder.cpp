/*
 * Keeps one folder path in the settings and tests it anew on each read, since the folder may have
 * changed since it was saved.
 */
#include "windowing/RememberedFolder.h"

#include <QFileInfo>
#include <QSettings>

namespace platform {

namespace {

const QString kKey = QStringLiteral("openDialog/folder");

QSettings playerSettings()
{
    return QSettings(QSettings::UserScope, QStringLiteral("corvanta"), QStringLiteral("corvanta"));
}

}  // namespace

QString rememberedFolder(bool (*banned)(const QString& folder))
{
    const QString folder = playerSettings().value(kKey).toString();
    if (folder.isEmpty())
        return {};
    const QFileInfo info(folder);
    // Listing a folder needs read permission, reaching its entries execute permission. `banned`
    // comes last, so it is asked only about an absolute, existing folder.
    if (!info.isAbsolute() || !info.isDir() || !info.isReadable() || !info.isExecutable() || banned(folder))
        return {};
    return info.absoluteFilePath();
}

void rememberFolderOf(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    QSettings settings = playerSettings();
    if (settings.value(kKey).toString() == folder)
        return;
    settings.setValue(kKey, folder);
    settings.sync();
}

}  // namespace platform
