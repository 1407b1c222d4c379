#pragma once
// Drawing helpers shared by every picture of the skin: bevels, gradients, noise and the
// final step that turns soft antialiased edges into the hard edges a GIF or an outline needs.

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <cstdint>

namespace paint {

// A rounded rectangle; r spans whole pixels, so QRectF(17, 14, 320, 55) covers x 17..336.
QPainterPath rounded(const QRectF& r, qreal radius);

QLinearGradient vertical(const QRectF& r, const QColor& top, const QColor& bottom);
QLinearGradient horizontal(const QRectF& r, const QColor& left, const QColor& right);

// Strokes the inside of path `width` pixels deep: `topLeft` along the top and left edges,
// `bottomRight` along the bottom and right edges, split on 45-degree lines at the corners.
// Light from the top left on a raised part, from the bottom right on a sunken one.
void bevel(QPainter& p, const QPainterPath& path, const QColor& topLeft, const QColor& bottomRight, qreal width);

// A one-pixel outline just inside path: the silhouette line that keeps cut edges crisp.
void outline(QPainter& p, const QPainterPath& path, const QColor& colour, qreal width = 1.0);

// Soft glow: the path stroked several times, wide and faint to narrow and bright.
void glowStroke(QPainter& p, const QPainterPath& path, const QColor& colour, qreal coreWidth);

// A mottled texture: `base` with its lightness varied by smooth value noise (cells of
// `cell` pixels) plus fine grain, +-amplitude levels in all. Deterministic for a seed.
// At a device pixel ratio above 1 (of `scale`) the texture is made at that many pixels,
// its cells as many times larger, and carries the ratio.
QImage mottle(QSize size, const QColor& base, int amplitude, int cell, std::uint32_t seed, qreal scale = 1);

// Pixels at least half covered become opaque with their own colour; the rest fully
// transparent. Returns Format_ARGB32 with alpha 0 or 255 only.
QImage hardenEdges(const QImage& soft);

// A picture of `logical` size at `scale` device pixels to the pixel: the logical size times
// the scale, rounded up, with that device pixel ratio, so that a painter on it draws in
// logical coordinates. At scale 1 a plain image of the logical size.
QImage canvas(QSize logical, qreal scale, QImage::Format format);

// The transparency of `scaled` (drawn at a larger scale, alpha 0 or 255) made to follow
// `base`, the same picture at scale 1: every device pixel over a base pixel whose
// neighbours (and itself) are all transparent becomes transparent, and over one whose
// neighbours are all opaque becomes opaque. Along the outline, where the base changes,
// the scaled drawing keeps its own edge, at its own resolution.
QImage followOutline(const QImage& scaled, const QImage& base);

// A painter on img with antialiasing on.
void begin(QPainter& p, QImage& img);

}  // namespace paint
