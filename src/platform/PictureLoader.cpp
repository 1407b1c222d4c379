#include "platform/PictureLoader.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <system_error>

namespace platform {

namespace {

// Decoded in the format its name ends in, without asking every image plugin whether it
// knows the data: that loads them all, the JPEG one and its library with them, to read a
// bitmap.
QImage decode(const QString& resource)
{
    QImageReader reader(resource, QFileInfo(resource).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

PictureLoader::PictureLoader(std::vector<QString> resources)
    : resources_(std::move(resources)), images_(resources_.size())
{
    const auto decodeAll = [this] {
        for (std::size_t i = 0; i < resources_.size(); ++i)
            images_[i] = decode(resources_[i]);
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
        return decode(resource);
    wait();
    return images_[std::size_t(it - resources_.begin())];
}

}  // namespace platform
