#include "drawing/GlyphFont.h"

#include "drawing/DevicePixels.h"
#include "drawing/Fonts.h"

#include <QFont>
#include <QPainter>
#include <QResource>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace platform {

struct GlyphFont::Face {
    QByteArray file;  // FreeType reads the face from these bytes for as long as it lives
    FT_Face face = nullptr;

    ~Face()
    {
        if (face)
            FT_Done_Face(face);
    }
};

namespace {

// FreeType's library and every face made from it, torn down faces first.
struct Registry {
    using Key = std::tuple<const char*, long>;  // resource, size in 1/64 pixels
    FT_Library library = nullptr;
    std::map<Key, std::unique_ptr<GlyphFont>> fonts;

    Registry()
    {
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
    }
    ~Registry()
    {
        fonts.clear();
        if (library)
            FT_Done_FreeType(library);
    }
};

Registry& registry()
{
    static Registry r;
    return r;
}

int pixels(FT_Pos f26dot6)
{
    return int((f26dot6 + 32) >> 6);
}

// Premultiplied `src` over premultiplied `dst`, where neighbouring glyphs overlap.
QRgb over(QRgb src, QRgb dst)
{
    const int keep = 255 - qAlpha(src);
    const auto blend = [keep](int s, int d) { return s + d * keep / 255; };
    return qRgba(blend(qRed(src), qRed(dst)), blend(qGreen(src), qGreen(dst)), blend(qBlue(src), qBlue(dst)),
                 blend(qAlpha(src), qAlpha(dst)));
}

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

}  // namespace

GlyphFont::GlyphFont(std::unique_ptr<Face> face, long ascent, long descent)
    : face_(std::move(face)), ascent_(ascent), descent_(descent)
{
}

GlyphFont::~GlyphFont() = default;

const GlyphFont* GlyphFont::of(const QFont& font)
{
    if (font.pixelSize() <= 0 || font.italic() || font.underline() || font.strikeOut() || font.overline())
        return nullptr;
    const char* resource = bundledFontFile(font.family(), font.bold());
    if (!resource)
        return nullptr;
    return find(resource, font.pixelSize() * 64L);
}

const GlyphFont* GlyphFont::find(const char* resource, long size)
{
    Registry& r = registry();
    const Registry::Key key{resource, size};
    auto it = r.fonts.find(key);
    if (it == r.fonts.end())
        it = r.fonts.emplace(key, load(resource, size)).first;
    return it->second.get();
}

const GlyphFont& GlyphFont::renderedAt(double scale) const
{
    const long size = std::lround(double(size_) * scale);
    if (size == size_)
        return *this;
    const GlyphFont* scaled = find(resource_, size);
    return scaled ? *scaled : *this;
}

std::unique_ptr<GlyphFont> GlyphFont::load(const char* resource, long size)
{
    FT_Library library = registry().library;
    if (!library)
        return nullptr;
    auto face = std::make_unique<Face>();
    face->file = QResource(QString::fromLatin1(resource)).uncompressedData();
    if (face->file.isEmpty())
        return nullptr;
    const auto* bytes = reinterpret_cast<const FT_Byte*>(face->file.constData());
    if (FT_New_Memory_Face(library, bytes, FT_Long(face->file.size()), 0, &face->face) != 0) {
        face->face = nullptr;
        return nullptr;
    }
    // At 72 dots per inch a point is a pixel: the size in 1/64 pixels, whole or not.
    if (FT_Set_Char_Size(face->face, 0, FT_F26Dot6(size), 72, 72) != 0)
        return nullptr;
    // The line's extent from the face's own ascender and descender, unrounded: the size's
    // metrics are rounded to pixels already, and Qt lays lines out by the exact ones.
    const FT_Fixed yScale = face->face->size->metrics.y_scale;
    const long ascent = FT_MulFix(face->face->ascender, yScale);
    const long descent = -FT_MulFix(face->face->descender, yScale);
    auto font = std::unique_ptr<GlyphFont>(new GlyphFont(std::move(face), ascent, descent));
    font->resource_ = resource;
    font->size_ = size;
    return font;
}

GlyphFont::Glyph& GlyphFont::glyph(unsigned index) const
{
    if (const auto it = glyphs_.find(index); it != glyphs_.end())
        return it->second;
    Glyph g;
    // The design advance straight from the face's metrics, without loading the outline.
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face_->face, index, FT_LOAD_NO_HINTING, &advance) == 0)
        g.advance = long(advance >> 10);  // 16.16 to 26.6
    return glyphs_.emplace(index, std::move(g)).first->second;
}

// The glyph rendered shifted right by `quarter` quarters of a pixel, light hinting, grey
// levels.
const GlyphFont::Coverage& GlyphFont::coverage(unsigned index, int quarter) const
{
    Coverage& c = glyph(index).at[quarter];
    if (c.rendered)
        return c;
    c.rendered = true;
    FT_Face face = face_->face;
    FT_Vector shift{quarter * 64 / kSubPixels, 0};
    FT_Set_Transform(face, nullptr, &shift);
    const bool loaded = FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_RENDER) == 0;
    FT_Set_Transform(face, nullptr, nullptr);
    if (!loaded)
        return c;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& b = slot->bitmap;
    c.left = slot->bitmap_left;
    c.top = slot->bitmap_top;
    if (b.width > 0 && b.rows > 0 && b.pixel_mode == FT_PIXEL_MODE_GRAY) {
        c.image = QImage(int(b.width), int(b.rows), QImage::Format_Alpha8);
        for (unsigned y = 0; y < b.rows; ++y)
            std::copy_n(b.buffer + std::ptrdiff_t(y) * b.pitch, b.width, c.image.scanLine(int(y)));
    }
    return c;
}

// Advances are the face's design advances (light hinting moves outlines up and down
// only), kerning unrounded: the pen runs in 1/64 pixels.
template <typename Visit> long GlyphFont::layOut(QStringView text, Visit&& visit) const
{
    FT_Face face = face_->face;
    const bool kerns = FT_HAS_KERNING(face);
    long pen = 0;
    unsigned previous = 0;
    for (const char32_t c : text.toUcs4()) {
        const unsigned index = FT_Get_Char_Index(face, c);
        if (kerns && previous && index) {
            FT_Vector kerning{};
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &kerning) == 0)
                pen += kerning.x;
        }
        visit(index, pen);
        pen += glyph(index).advance;
        previous = index;
    }
    return pen;
}

bool GlyphFont::covers(QStringView text) const
{
    const QList<uint> codes = text.toUcs4();
    return std::all_of(codes.begin(), codes.end(),
                       [this](uint c) { return !isControl(c) && FT_Get_Char_Index(face_->face, c) != 0; });
}

int GlyphFont::width(QStringView text) const
{
    return pixels(layOut(text, [](unsigned, long) {}));
}

int GlyphFont::height() const
{
    return pixels(ascent_ + descent_);
}

// The line's start is placed in 1/64 logical pixels and every pen position taken to device
// pixels by `scale`; each glyph stands at the whole device pixel left of its pen position,
// rendered shifted by the rest in quarters of a pixel (rounded down after adding 1/64), and
// the baseline at the nearest whole device pixel.
std::vector<GlyphFont::Placed> GlyphFont::place(QSize box, int flags, QStringView text, double scale,
                                                QRect& bounds) const
{
    const GlyphFont& rendered = renderedAt(scale);
    const auto device = [scale](long logical) { return std::lround(double(logical) * scale); };
    const long width = layOut(text, [](unsigned, long) {});
    const long left = (flags & Qt::AlignHCenter) ? (box.width() * 64L - width) / 2 : 0;
    const long top = (flags & Qt::AlignVCenter) ? (box.height() * 64L - ascent_ - descent_) / 2 : 0;
    const int baseline = pixels(device(top + ascent_));
    std::vector<Placed> placed;
    layOut(text, [&](unsigned index, long pen) {
        const long x = device(left + pen);
        const long fraction = x & 63;
        const long quarters = fraction ? (fraction + 1) * kSubPixels / 64 : 0;  // 0 to 4
        const int whole = int(x >> 6) + int(quarters / kSubPixels);
        const Coverage& c = rendered.coverage(index, int(quarters % kSubPixels));
        if (c.image.isNull())
            return;
        const QPoint at(whole + c.left, baseline - c.top);
        placed.push_back({&c, at});
        bounds |= QRect(at, c.image.size());
    });
    return placed;
}

void GlyphFont::prepare(const QRect& r, int flags, QStringView text, double scale) const
{
    QRect bounds;
    place(r.size(), flags, text, scale, bounds);
}

// The glyphs blended into one premultiplied picture of their inked bounds.
QImage GlyphFont::ink(const std::vector<Placed>& placed, const QRect& bounds, QColor color)
{
    QImage ink(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    ink.fill(0);
    const QRgb rgba = color.rgba();
    for (const Placed& g : placed) {
        const QPoint origin = g.at - bounds.topLeft();
        for (int y = 0; y < g.coverage->image.height(); ++y) {
            const uchar* cover = g.coverage->image.constScanLine(y);
            auto* line = reinterpret_cast<QRgb*>(ink.scanLine(origin.y() + y)) + origin.x();
            for (int x = 0; x < g.coverage->image.width(); ++x) {
                if (!cover[x])
                    continue;
                const QRgb src =
                    qPremultiply(qRgba(qRed(rgba), qGreen(rgba), qBlue(rgba), qAlpha(rgba) * cover[x] / 255));
                line[x] = over(src, line[x]);
            }
        }
    }
    return ink;
}

// The text's picture is drawn in one go. Under a plain scale and move the picture is put
// at device pixels, from the device pixel nearest to the corner of `r`; under any other
// transform it is drawn at its own device pixel ratio through the painter's transform.
void GlyphFont::draw(QPainter& p, const QRect& r, int flags, QStringView text, QColor color) const
{
    const double plain = plainScale(p.deviceTransform());
    const double scale = plain > 0 ? plain : std::max(std::abs(p.deviceTransform().m22()), 1e-3);
    QRect bounds;
    const std::vector<Placed> placed = place(r.size(), flags, text, scale, bounds);
    if (bounds.isEmpty())
        return;
    QImage picture = ink(placed, bounds, color);
    if (plain > 0) {
        drawAtDevicePixels(p, QPointF(r.topLeft()) + QPointF(bounds.topLeft()) / scale, picture);
        return;
    }
    picture.setDevicePixelRatio(scale);
    p.drawImage(QPointF(r.topLeft()) + QPointF(bounds.topLeft()) / scale, picture);
}

}  // namespace platform
