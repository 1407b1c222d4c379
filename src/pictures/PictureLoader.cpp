#include "pictures/PictureLoader.h"

#include "pictures/PictureScale.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <system_error>

namespace platform {

namespace {

// Reads in the format its name ends in, without asking every image plugin whether it
// knows the data: that loads them all, the JPEG one and its library with them, to read a
// bitmap.
struct PictureReader : QImageReader {
    explicit PictureReader(const QString& resource) : QImageReader(resource, QFileInfo(resource).suffix().toLatin1())
    {
        setAutoDetectImageFormat(false);
    }
};

}  // namespace

QImage decodePicture(const QString& resource)
{
    return PictureReader(resource).read();
}

QImage decodePictureAtScale(const QString& resource, double scale)
{
    const QString scaled = resourceAtScale(resource, scale);
    if (scaled != resource && QFileInfo::exists(scaled)) {
        QImage image = decodePicture(scaled);
        if (!image.isNull()) {
            image.setDevicePixelRatio(scale);
            return image;
        }
    }
    return decodePicture(resource);
}

QSize pictureSize(const QString& resource)
{
    const QSize size = PictureReader(resource).size();
    return size.isValid() ? size : decodePicture(resource).size();
}

PictureLoader::PictureLoader(std::vector<QString> resources, double scale)
    : resources_(std::move(resources)), scale_(scale), images_(resources_.size())
{
    const auto decodeAll = [this] {
        for (std::size_t i = 0; i < resources_.size(); ++i) {
            images_[i] = decodePictureAtScale(resources_[i], scale_);
            decoded_.store(i + 1, std::memory_order_release);
            decoded_.notify_all();
        }
    };
    try {
        worker_ = std::thread(decodeAll);
    } catch (const std::system_error&) {
        decodeAll();  // no thread to be had: decode here, only later
    }
}

PictureLoader::~PictureLoader()
{
    wait();
}

void PictureLoader::wait()
{
    if (worker_.joinable())
        worker_.join();
}

QImage PictureLoader::picture(const QString& resource)
{
    if (resource.isEmpty())
        return {};
    const auto it = std::find(resources_.begin(), resources_.end(), resource);
    if (it == resources_.end())
        return decodePictureAtScale(resource, scale_);
    // Only as long as this picture takes: the ones before it in the list are done by then.
    const std::size_t index = std::size_t(it - resources_.begin());
    for (std::size_t done = decoded_.load(std::memory_order_acquire); done <= index;
         done = decoded_.load(std::memory_order_acquire))
        decoded_.wait(done, std::memory_order_acquire);
    return images_[index];
}

}  // namespace platform
