/*
 * Captures the whole root window as PNG data from the tool's standard output, cuts areas out of it
 * and counts pixels that differ from an expected picture. A failed capture gives a null image, and
 * an area copied from that is null too.
 */
#include "Screenshot.h"

#include "Tools.h"

#include <QDir>

namespace e2e {

QImage screenshot()
{
    const ToolResult r = runTool("import", {"-window", "root", "png:-"}, 15000);
    if (!r.ok)
        return {};
    return QImage::fromData(r.out, "PNG").convertToFormat(QImage::Format_RGB32);
}

QImage screenshot(const QRect& rootArea)
{
    return screenshot().copy(rootArea);
}

int differingPixels(const QImage& shot, QPoint at, const QImage& expected)
{
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QPoint p = at + QPoint(x, y);
            if (qAlpha(expected.pixel(x, y)) == 0)
                continue;  // not part of the comparison
            // The mask drops the alpha byte, so partly transparent expected pixels still compare
            // by colour.
            if (!shot.rect().contains(p) || (shot.pixel(p) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF))
                ++differing;
        }
    }
    return differing;
}

void keep(const QImage& image, const QString& name)
{
    image.save(QDir::current().filePath(name + ".png"));
}

}  // namespace e2e
