/*
 * Collects the captions of the labels and buttons and the text box's text, in that order, each
 * with its font settled. A label's font falls back in steps: its own, then its container's, then
 * the window's. Buttons and the text box fall back straight to the window's.
 */
#include "player/StartupTexts.h"

#include "player/Layout.h"

#include <algorithm>

namespace {

using layout::Ctl;
using platform::FontSpec;

FontSpec resolved(const FontSpec& own, const FontSpec& container)
{
    return own.inherits() ? container : own;
}

FontSpec fontOfContainer(Ctl container)
{
    const auto box = std::find_if(layout::kPictureBoxes.begin(), layout::kPictureBoxes.end(),
                                  [container](const layout::PictureBoxRow& r) { return r.id == container; });
    // A container that is not a picture box counts as the window itself.
    if (box == layout::kPictureBoxes.end())
        return layout::kForm.font;
    return resolved(box->font, layout::kForm.font);
}

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

}  // namespace

std::vector<platform::GlyphFont::Text> startupTexts()
{
    std::vector<platform::GlyphFont::Text> texts;
    for (const layout::LabelRow& r : layout::kLabels)
        texts.push_back({resolved(r.font, fontOfContainer(r.container)), text(r.caption)});
    for (const layout::ButtonRow& r : layout::kButtons)
        texts.push_back({resolved(r.font, layout::kForm.font), text(r.caption)});
    texts.push_back({resolved(layout::kTextBox.font, layout::kForm.font), text(layout::kTextBox.text)});
    return texts;
}
