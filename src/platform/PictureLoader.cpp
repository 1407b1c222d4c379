#include "platform/PictureLoader.h"

#include <algorithm>

namespace platform {

PictureLoader::PictureLoader(std::vector<QString> resources)
    : resources_(std::move(resources)), images_(resources_.size())
{
    worker_ = std::thread([this] {
        for (std::size_t i = 0; i < resources_.size(); ++i)
            images_[i] = QImage(resources_[i]);
    });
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
        return QImage(resource);
    wait();
    return images_[std::size_t(it - resources_.begin())];
}

}  // namespace platform
