#pragma once

#include <QImage>
#include <QString>

#include <atomic>
#include <thread>
#include <vector>

namespace platform {

// Decodes one picture in the format its resource's name ends in; a null image for a
// missing or unreadable resource.
QImage decodePicture(const QString& resource);
// Its size, from the picture's header where its format tells it, else by decoding it.
QSize pictureSize(const QString& resource);

// The picture of `resource` at `scale` (resourceAtScale), carrying the scale as its device
// pixel ratio; the plain picture where there is none at that scale.
QImage decodePictureAtScale(const QString& resource, double scale);

// Decodes pictures (resource paths such as ":/artwork.gif") on a worker thread from the
// moment it is made, so that the decoding overlaps other start-up work on the GUI thread.
// Each is decoded at `scale` only (decodePictureAtScale). picture() waits until the
// worker has decoded that picture (they are decoded in the list's order); a picture not in
// the list is decoded on the spot.
class PictureLoader {
public:
    explicit PictureLoader(std::vector<QString> resources, double scale = 1);
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // The decoded picture; a null image for a missing or unreadable resource.
    QImage picture(const QString& resource);

private:
    void wait();

    std::vector<QString> resources_;
    double scale_;
    std::vector<QImage> images_;
    std::atomic<std::size_t> decoded_{0};  // pictures [0, decoded_) are ready
    std::thread worker_;
};

}  // namespace platform
