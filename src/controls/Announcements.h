#pragma once

class QString;
class QWidget;

namespace platform {

// Tells screen readers that the text `widget` shows went from `before` to its current
// text. Nothing when no screen reader listens or the widget is not described.
void announceTextChange(QWidget& widget, const QString& before);

// Tells screen readers a slider's new value. Nothing when no screen reader listens or
// the widget is not described.
void announceValueChange(QWidget& widget, double value);

// Sets the text of `widget`'s status (AccessibleTraits::status) and tells screen readers
// when it changed. Nothing for a widget without one.
void announceStatus(QWidget& widget, const QString& text);

// Announces a slider's value whenever its whole number changes, not at every small step
// (the knob moves every tick, its value in seconds once a second).
class WholeValueAnnouncer {
public:
    explicit WholeValueAnnouncer(QWidget& slider) : slider_(slider) {}

    void update(double value);

private:
    QWidget& slider_;
    long long announced_ = -1;
};

// The text a control shows: a label's caption, a text box's text; else nothing.
QString shownTextOf(const QWidget& widget);

}  // namespace platform
