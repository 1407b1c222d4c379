#include "platform/PictureLoader.h"

#include <algorithm>
#include <system_error>

namespace platform {

PictureLoader::PictureLoader(std::vector<QString> resources)
    : resources_(std::move(resources)), images_(resources_.size())
{
    const auto decodeAll = [this] {
        for (std::size_t i = 0; i < resources_.size(); ++i)
            images_[i] = QImage(resources_[i]);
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
        return QImage(resource);
    wait();
    return images_[std::size_t(it - resources_.begin())];
}

}  // namespace platform
