/*
 * Builds an icon from pictures of several sizes that stay undecoded until drawn. pictureIcon reads
 * each resource's size, drops those without one, sorts the rest by area and hands paths and sizes
 * to an icon engine. Painting and pixmap requests both end in scaledPixmap, which picks a picture
 * through pictureFor, decodes it and shrinks it if needed. The ascending order is what makes that
 * choice right.
 */
#include "pictures/PictureIcon.h"

#include "pictures/PictureLoader.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

struct Picture {
    QString resource;
    QSize size;
};

bool covers(const Picture& p, const QSize& size)
{
    return p.size.width() >= size.width() && p.size.height() >= size.height();
}

qint64 areaOf(const Picture& p)
{
    // Widened before multiplying, so that large sides cannot overflow an int.
    return qint64(p.size.width()) * p.size.height();
}

class PictureIconEngine final : public QIconEngine {
public:
    // `pictures` from the smallest to the largest.
    explicit PictureIconEngine(std::vector<Picture> pictures) : pictures_(std::move(pictures)) {}

    QIconEngine* clone() const override { return new PictureIconEngine(pictures_); }
    QString key() const override { return QStringLiteral("PictureIconEngine"); }
    bool isNull() override { return pictures_.empty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const Picture& p : pictures_)
            sizes << p.size;
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const Picture* p = pictureFor(size);
        // Bounding by the picture's own size means it is never enlarged: with 16x16 and 48x48
        // pictures, a request for 24x24 gives 24x24 and one for 64x64 gives 48x48.
        return p ? p->size.scaled(size.boundedTo(p->size), Qt::KeepAspectRatio) : QSize();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `device` in device pixels (QIcon::pixmap asks so), `scale` the ratio to show it at.
    QPixmap scaledPixmap(const QSize& device, QIcon::Mode, QIcon::State, qreal scale) override
    {
        const Picture* p = pictureFor(device);
        if (!p)
            return {};
        QImage picture = decodePicture(p->resource);
        // A picture that already has the resulting size skips the smooth scaling.
        if (picture.size() != actualSize(device, QIcon::Normal, QIcon::Off))
            picture = picture.scaled(device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPixmap pixmap = QPixmap::fromImage(std::move(picture));
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The pixmap is requested in device pixels: a 16x16 rect at ratio 2 asks for 32x32.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size() * scale, mode, state, scale));
    }

private:
    // The smallest picture that covers `size`, else the largest.
    const Picture* pictureFor(const QSize& size) const
    {
        if (pictures_.empty())
            return nullptr;
        // The list ascends by area, so the first match is the smallest that covers. The pointer
        // returned stays valid because the list never changes after construction.
        const auto covering =
            std::find_if(pictures_.begin(), pictures_.end(), [&](const Picture& p) { return covers(p, size); });
        return covering != pictures_.end() ? &*covering : &pictures_.back();
    }

    std::vector<Picture> pictures_;
};

}  // namespace

QIcon pictureIcon(const std::vector<QString>& resources)
{
    std::vector<Picture> pictures;
    for (const QString& resource : resources) {
        const QSize size = pictureSize(resource);
        if (size.isValid() && !size.isEmpty())
            pictures.push_back({resource, size});
    }
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const Picture& a, const Picture& b) { return areaOf(a) < areaOf(b); });
    // The QIcon takes ownership of the engine.
    return QIcon(new PictureIconEngine(std::move(pictures)));
}

}  // namespace platform
