#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace desktop {

// The cover of the track the desktop's media controls show, as a file in the session's
// runtime folder (XDG_RUNTIME_DIR) that they load by its URL. One file at a time, under a
// new name for each track (a client keeps a picture by its URL); the file goes when another
// track comes and when the player ends.
class CoverFile {
public:
    CoverFile() = default;
    ~CoverFile();
    CoverFile(const CoverFile&) = delete;
    CoverFile& operator=(const CoverFile&) = delete;

    // The file:// URL of track `track`'s cover, written out the first time that track is
    // asked for (`picture` gives its bytes); empty where it has none, the bytes are no
    // picture of a known kind, there is no runtime folder, or the file cannot be written.
    QString urlFor(const QString& track, const std::function<QByteArray()>& picture);

private:
    void remove();

    QString track_;
    QString path_;
    QString url_;
    int written_ = 0;
};

// The file name ending for a picture's bytes by their first bytes ("png", "jpg", "gif"),
// empty for anything else.
QString pictureSuffix(const QByteArray& bytes);

}  // namespace desktop
