/*
 * Turns the layout's constant tables into live controls on one window and records each in a slot
 * numbered by its Ctl value, where control(), widget() and as() find it. The constructor's order
 * matters: the form and the picture boxes come before the controls placed in them, while pictures,
 * stacking and tab order come last because they look up slots already filled. Later,
 * reloadPictures() repeats just the picture step at another scale, leaving the controls, their
 * stacking and their tab order as they are.
 */
#include "player/Controls.h"

#include "controls/CommandButton.h"
#include "controls/Form.h"
#include "controls/HostSite.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/Line.h"
#include "controls/PictureBox.h"
#include "controls/ScrollingCaption.h"
#include "controls/TextBox.h"
#include "controls/Timer.h"
#include "pictures/PictureIcon.h"
#include "pictures/PictureLoader.h"
#include "pictures/PictureScale.h"

#include <QIcon>

#include <algorithm>
#include <vector>

using layout::Ctl;

namespace {

// The length is passed along because a string_view need not end in a null character.
QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Every picture of the layout but the window icon (decoded when drawn), in the order the
// builder applies them.
std::vector<QString> layoutPictures()
{
    std::vector<QString> names{text(layout::kForm.picture)};
    for (const layout::PictureBoxRow& r : layout::kPictureBoxes)
        names.push_back(text(r.picture));
    for (const layout::ImageRow& r : layout::kImages)
        names.push_back(text(r.picture));
    for (std::string_view resource : layout::kVolumePictureFiles)
        names.push_back(text(resource));
    // Rows without a picture give an empty name, which is dropped here so that the loader is not
    // asked for it.
    std::erase(names, QString());
    return names;
}

QRect rectOf(const layout::Box& b)
{
    return {b.left, b.top, b.width, b.height};
}

Qt::Alignment alignmentOf(layout::Align a)
{
    return a == layout::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
}

void setFontOf(QWidget& w, const platform::FontSpec& wanted)
{
    // A font that inherits is left unset, so Qt hands down the parent's font, in the end the one
    // buildForm() gives the window.
    if (!wanted.inherits())
        w.setFont(platform::fontOf(wanted));
}

}  // namespace

Controls::Controls(platform::Form& window) : window_(window)
{
    // The pictures decode on a worker while the controls are made; they go in last.
    platform::PictureLoader pictures(layoutPictures(), platform::pictureScaleFor(window_.devicePixelRatioF()));
    // Sets the window's font before any child is made and fills the window's own slot.
    buildForm();
    buildPictureBoxes();  // first: they are the containers of the others
    buildLabels();
    buildButtons();
    buildTextBox();
    buildImages();
    buildLines();
    buildTimers();
    buildMediaSite();
    // A member rather than a widget, yet it takes a slot so that control() can return it like the
    // rest.
    add(Ctl::volumePictures, volumePictures_, nullptr, false);
    prepareTexts();  // while the last pictures decode
    // Finds each box and image by its id, so their slots must be filled by now.
    setPictures(pictures);
    // One call for each container, because raise() orders a widget only among the children of the
    // same parent.
    stack(layout::kWindowStacking);
    stack(layout::kTitleBoxStacking);
    stack(layout::kVolumePanelStacking);
    orderTabs();
}

void Controls::buildForm()
{
    const layout::FormSpec& f = layout::kForm;
    window_.setWindowTitle(text(f.title));
    window_.setFont(platform::fontOf(f.font));
    add(Ctl::window, window_, &window_, true);
}

// The slot only points at the control and does not own it. A null widget marks something that is
// not on the screen, and `windowed` serves stack() alone. Adding the same id again would replace
// the earlier entry.
void Controls::add(Ctl id, platform::Control& control, QWidget* widget, bool windowed)
{
    slots_[index(id)] = {&control, widget, windowed};
    if (widget)
        widget->setObjectName(text(layout::formNameOf(id)));
}

QWidget& Controls::area(Ctl container)
{
    // The window is answered for separately because it is no PictureBox, and as() casts without a
    // check. Any other container must be a picture box whose slot is already filled.
    if (container == Ctl::window)
        return window_;
    return as<platform::PictureBox>(container).area();
}

platform::ScaleUnit Controls::unitOf(Ctl container)
{
    if (container == Ctl::window)
        return window_.scaleUnit();
    return as<platform::PictureBox>(container).scaleUnit();
}

void Controls::buildPictureBoxes()
{
    for (const layout::PictureBoxRow& r : layout::kPictureBoxes) {
        const platform::PictureBox::Style style{r.border == layout::Border::Flat, r.unit, r.back.toQColor()};
        auto* box = new platform::PictureBox(window_, window_.scaleUnit(), style);
        box->setPixelGeometry(rectOf(r.box));
        box->clear();
        setFontOf(*box, r.font);
        box->setToolTip(text(r.toolTip));
        add(r.id, *box, box, true);
    }
}

void Controls::buildLabels()
{
    for (const layout::LabelRow& r : layout::kLabels) {
        const platform::Label::Style style{r.fore.toQColor(),
                                           r.back.toQColor(),
                                           r.backStyle == layout::Back::Transparent,
                                           alignmentOf(r.align),
                                           r.sizing == layout::Sizing::ToContent,
                                           r.wrap == layout::Wrap::Words};
        // A label listed in kScrollingCaptions must sit in a picture box, not on the window: the
        // cast below is unchecked. The box gets its picture only later, in setPictures().
        if (std::ranges::find(layout::kScrollingCaptions, r.id) != layout::kScrollingCaptions.end()) {
            const QImage& behind = as<platform::PictureBox>(r.container).image();
            setUpLabel(r, *new platform::ScrollingCaption(area(r.container), unitOf(r.container), style, behind));
        } else {
            setUpLabel(r, *new platform::Label(area(r.container), unitOf(r.container), style));
        }
    }
}

// Shared by both label classes. L has to be a widget and a platform::Control at once, since add()
// takes the label in both roles.
template <class L> void Controls::setUpLabel(const layout::LabelRow& r, L& label)
{
    label.setPixelGeometry(rectOf(r.box));
    setFontOf(label, r.font);
    label.setCaption(text(r.caption));
    label.setToolTip(text(r.toolTip));
    if (r.pointer == layout::Pointer::Move)
        label.setCursor(Qt::SizeAllCursor);
    add(r.id, label, &label, false);
}

void Controls::buildButtons()
{
    for (const layout::ButtonRow& r : layout::kButtons) {
        const platform::CommandButton::Style style{r.face.toQColor(), r.look == layout::Look::Flat};
        auto* button = new platform::CommandButton(window_, window_.scaleUnit(), style);
        button->setPixelGeometry(rectOf(r.box));
        button->setText(text(r.caption));
        setFontOf(*button, r.font);
        add(r.id, *button, button, true);
    }
}

void Controls::buildTextBox()
{
    const layout::TextBoxSpec& r = layout::kTextBox;
    const platform::TextBox::Style style{r.fore.toQColor(), r.back.toQColor(), alignmentOf(r.align)};
    auto* box = new platform::TextBox(window_, window_.scaleUnit(), style);
    box->setPixelGeometry(rectOf(r.box));
    setFontOf(*box, r.font);
    box->setText(text(r.text));
    // The box is the receiver, so Qt drops the connection by itself if the box is destroyed before
    // the signal comes.
    QObject::connect(&window_, &platform::Form::firstFrameShown, box, &platform::TextBox::makeEditor);
    add(r.id, *box, box, true);
}

void Controls::buildImages()
{
    for (const layout::ImageRow& r : layout::kImages) {
        auto* image = new platform::Image(area(r.container), unitOf(r.container));
        image->setPixelGeometry(rectOf(r.box));
        add(r.id, *image, image, false);
    }
}

void Controls::buildLines()
{
    for (const layout::LineRow& r : layout::kLines) {
        auto* line = new platform::Line(area(r.container), QLine(r.x1, r.y1, r.x2, r.y2), r.color.toQColor(), r.width);
        add(r.id, *line, line, false);
    }
}

void Controls::buildTimers()
{
    for (const layout::TimerRow& r : layout::kTimers) {
        auto* timer = new platform::Timer(window_, r.interval, true);
        // With no widget in its slot, a timer must not appear in a stacking or tab order list,
        // where the widget is used without a null check.
        add(r.id, *timer, nullptr, false);
    }
}

void Controls::buildMediaSite()
{
    auto* site = new platform::HostSite(window_, window_.scaleUnit());
    site->setPixelGeometry(rectOf(layout::kMediaSite));
    add(Ctl::mediaSite, *site, site, true);
}

void Controls::prepareTexts()
{
    for (const Slot& slot : slots_) {
        // A slot stays null if no build step registered its Ctl value.
        if (slot.control)
            slot.control->prepareText();
    }
}

namespace {

// The layout's 32 px icon, with the application's icon at the desktop's other sizes for
// docks and switchers (those in the resources; a build without them has the one). Each
// is decoded in its own format when drawn: QIcon::addFile would ask every image plugin
// whether it knows the data, and load them all (JPEG with its library) to read a PNG.
QIcon windowIconOf(const QString& layoutIcon)
{
    // 32 is left out because the layout's own icon, first in the list, has that size.
    static constexpr int kOtherSizes[] = {16, 48, 64, 128, 256};
    std::vector<QString> resources{layoutIcon};
    for (const int size : kOtherSizes)
        resources.push_back(QStringLiteral(":/icons/corvanta-%1.png").arg(size));
    return platform::pictureIcon(resources);
}

}  // namespace

// The window's icon and artwork, the boxes' and images' pictures (a self-sizing box takes
// its picture's size), and the volume pictures.
void Controls::setPictures(platform::PictureLoader& pictures)
{
    const layout::FormSpec& f = layout::kForm;
    window_.setWindowIcon(windowIconOf(text(f.icon)));
    window_.setPicture(pictures.picture(text(f.picture)));
    for (const layout::PictureBoxRow& r : layout::kPictureBoxes) {
        if (!r.picture.empty())
            as<platform::PictureBox>(r.id).setPicture(pictures.picture(text(r.picture)),
                                                      r.sizing == layout::Sizing::ToContent);
    }
    for (const layout::ImageRow& r : layout::kImages)
        as<platform::Image>(r.id).setPicture(pictures.picture(text(r.picture)));
    // Appended in table order, so a picture's place in the list matches its place in
    // kVolumePictureFiles.
    for (std::string_view resource : layout::kVolumePictureFiles)
        volumePictures_.add(pictures.picture(text(resource)));
}

void Controls::reloadPictures(double scale)
{
    platform::PictureLoader pictures(layoutPictures(), scale);
    // The volume pictures are appended, not replaced, so without this the old ones would stay in
    // front and the list would double. Boxes and images need no such step, as each is given its
    // new picture by id.
    volumePictures_.clear();
    setPictures(pictures);
}

// Raises the controls from the bottom up, windowless ones first, so that each windowed
// control lies over every windowless one and the order holds within each kind.
template <std::size_t N> void Controls::stack(const std::array<Ctl, N>& topmostFirst)
{
    std::vector<Ctl> order(topmostFirst.begin(), topmostFirst.end());
    // Windowed controls move to the front, with the order inside each group kept. Given A and C
    // windowless, B and D windowed, the list A, B, C, D becomes B, D, A, C. Raised from the back,
    // C goes up first and B last, so B ends on top and A lies over C but under D.
    std::stable_partition(order.begin(), order.end(), [this](Ctl c) { return slots_[index(c)].windowed; });
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        widget(*it)->raise();
}

void Controls::orderTabs()
{
    QWidget* previous = nullptr;
    for (Ctl id : layout::kTabOrder) {
        QWidget* w = widget(id);
        // A control that takes no focus is passed over, and `previous` stays at the last one that
        // does, so the chain closes over the gap.
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        // setTabOrder() links two widgets at a time, so the pairs have to be made in sequence: A
        // to B, then B to C. The first control that can take the focus has no predecessor and
        // receives the focus instead.
        if (previous)
            QWidget::setTabOrder(previous, w);
        else
            w->setFocus();
        previous = w;
    }
}
