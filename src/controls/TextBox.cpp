#include "controls/TextBox.h"

#include "controls/Announcements.h"
#include "drawing/ControlText.h"
#include "drawing/FocusFrame.h"
#include "drawing/Fonts.h"
#include "drawing/SystemColors.h"
#include "input/MouseRelay.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace platform {

namespace {

// Where a frameless Qt text field puts its line of text: 2 pixels in from its sides,
// centred down with the odd pixel below; across, the text and one pixel for the cursor
// are aligned in that space. (The field also makes room for glyphs that reach left of
// their start, which the bundled faces' digits and letters do not.)
constexpr int kFieldMarginX = 2;
constexpr int kCursorWidth = 1;

// The width a line of text may take in the field and still stand whole.
int fieldLineWidth(const QRect& field)
{
    return field.width() - 2 * kFieldMarginX - kCursorWidth;
}

QPoint fieldTextOrigin(const QRect& field, QSize text, Qt::Alignment alignment)
{
    const int lineTop = field.top() + (field.height() - text.height() + 1) / 2;
    const int lineLeft = field.left() + kFieldMarginX;
    const int lineWidth = field.width() - 2 * kFieldMarginX;
    const int used = text.width() + kCursorWidth;
    int scroll = 0;
    if (alignment & Qt::AlignHCenter)
        scroll = (used - lineWidth) / 2;
    else if (alignment & Qt::AlignRight)
        scroll = used - lineWidth + 1;
    return {lineLeft - scroll, lineTop};
}

}  // namespace

TextBox::TextBox(QWidget& container, ScaleUnit containerUnit, const Style& style)
    : QWidget(&container), Placed(*this, containerUnit), style_(style)
{
    setFocusPolicy(Qt::StrongFocus);
}

QString TextBox::text() const
{
    return field_ ? field_->text() : text_;
}

void TextBox::setText(const QString& text)
{
    // The same text again changes nothing shown and announces nothing; the readout
    // writes its text at every timer tick.
    const QString before = this->text();
    if (text == before)
        return;
    if (field_) {
        field_->setText(text);  // narrowed to fit by the field's textChanged
    } else {
        text_ = text;
        update();
    }
    announceTextChange(*this, before);
}

void TextBox::makeEditor()
{
    if (field_)
        return;
    loadBundledFonts();
    field_ = new QLineEdit(text_, this);
    text_.clear();
    field_->setFrame(false);
    field_->setAccessibleName(accessibleName());  // a screen reader hears the field by the box's name
    field_->setAlignment(style_.alignment);
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Base, style_.backColor);
    palette.setColor(QPalette::Text, style_.foreColor);
    field_->setPalette(palette);
    field_->setGeometry(fieldRect());
    connect(field_, &QLineEdit::textChanged, this, &TextBox::fitFieldText);
    connect(field_, &QLineEdit::textEdited, this, [this] {
        if (edited)
            edited();
    });
    fitFieldText();
    new MouseRelay(*field_, events, containerUnit(), MouseRelay::Mode::Pass, kLeftButton | kRightButton);
    const bool focused = hasFocus();
    QWidget::setTabOrder(this, field_);  // the field follows the box in the tab order, as if made with it
    setFocusProxy(field_);
    field_->show();
    // Made after the field's place in the tab order is set: Qt's tab order moves a box
    // that has other children before its field.
    new FocusFrame(*field_, *this);
    if (focused)
        field_->setFocus();
}

bool TextBox::event(QEvent* event)
{
    if (isMouseEvent(event)) {
        event->accept();  // on the border, or left unhandled by the field
        return true;
    }
    return QWidget::event(event);
}

void TextBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(systemColor(SystemColor::WindowFrame));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (field_)
        return;
    const QRect field = fieldRect();
    p.fillRect(field, style_.backColor);
    p.setClipRect(field);
    drawText(p, textLine(), Qt::AlignLeft | Qt::AlignTop, text_, font(), style_.foreColor, narrowing());
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    makeEditor();
}

void TextBox::resizeEvent(QResizeEvent*)
{
    resized();
}

void TextBox::resized()
{
    if (!field_)
        return;
    field_->setGeometry(fieldRect());
    fitFieldText();
}

// A text too wide for the box is drawn narrower, in its own height, just enough to stand
// whole in it rather than scroll out of sight at one side.
double TextBox::narrowing() const
{
    return narrowingToFit(font(), text(), fieldLineWidth(fieldRect()));
}

// The field draws with Qt's text path: its font is stretched to the narrowing, and
// narrowed further while Qt's rounding of the stretched glyphs still leaves it too wide.
void TextBox::fitFieldText()
{
    QFont narrowed = font();
    const int room = fieldLineWidth(fieldRect());
    const QString shown = field_->text();
    for (int stretch = int(narrowing() * 100); stretch < 100; --stretch) {
        narrowed.setStretch(stretch);
        if (stretch <= 1 || QFontMetrics(narrowed).horizontalAdvance(shown) <= room)
            break;
    }
    if (field_->font() != narrowed)
        field_->setFont(narrowed);
}

void TextBox::prepareText()
{
    if (!field_)
        platform::prepareText(textLine(), Qt::AlignLeft | Qt::AlignTop, text_, font());
}

// Where the box draws its text while it has no field.
QRect TextBox::textLine() const
{
    QSize size = textSize(font(), text_);
    size.setWidth(int(std::ceil(size.width() * narrowing())));
    return {fieldTextOrigin(fieldRect(), size, style_.alignment), size};
}

QRect TextBox::fieldRect() const
{
    return rect().adjusted(1, 1, -1, -1);
}

}  // namespace platform
