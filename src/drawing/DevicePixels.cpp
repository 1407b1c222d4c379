/*
 * Tests a transform for an even positive scale, and draws pictures unscaled at whole device
 * pixels.
 */
#include "drawing/DevicePixels.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

namespace platform {

double plainScale(const QTransform& device)
{
    const bool plain = device.type() <= QTransform::TxScale && device.m11() == device.m22() && device.m11() > 0;
    return plain ? device.m11() : 0;
}

void drawAtDevicePixels(QPainter& p, const QPointF& at, const QImage& picture)
{
    const QTransform device = p.deviceTransform();
    const QPoint corner = device.map(at).toPoint();
    p.save();
    // The device transform is the world transform times the rest, so putting its inverse in front
    // leaves the identity.
    p.setWorldTransform(device.inverted() * p.worldTransform());  // device pixels from here
    p.drawImage(corner, picture);
    p.restore();
}

}  // namespace platform
