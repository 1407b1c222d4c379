#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace platform {

// What a control is to a screen reader. Our controls draw their own faces and texts, so
// Qt cannot tell; the window says it for each.
enum class AccessibleKind : uint8_t {
    Window,        // the top-level window
    Button,        // pressed by its press action, as by a click on its middle
    ButtonGroup,   // one picture with several buttons, its parts
    Slider,        // a value in a range (AccessibleRange)
    Readout,       // a text the player writes, read-only
    EditableText,  // a text box
    Label,         // a fixed caption
    Picture,
    Line,
    Grip,  // drags the window
    Pane,  // holds other controls
    kCount
};

// A button drawn inside another control's picture: its name and its place in the
// control's pixels. Its press action clicks the middle of that place.
struct AccessiblePart {
    QString name;
    QRect area;
};

// The value of a slider, in the unit it shows (seconds for the knob). The reads must not
// block: they are made on the UI thread whenever a screen reader asks.
struct AccessibleRange {
    std::function<double()> current;
    std::function<double()> maximum;
    std::function<void(double)> set;  // what a screen reader's new value does
    double minimum = 0;
};

// A state a screen reader reads out as it changes (the play state): a status bar named
// `name` inside the control, showing `text`. announceStatus() changes it.
struct AccessibleStatus {
    QString name;
    QString text;
};

// The accessible kind, name, parts and range of one widget, kept as a child object of it
// so that it lives and dies with the widget.
class AccessibleTraits : public QObject {
    Q_OBJECT
public:
    AccessibleTraits(QWidget& owner, AccessibleKind kind);

    AccessibleKind kind;
    std::vector<AccessiblePart> parts;
    std::optional<AccessibleRange> range;
    std::optional<AccessibleStatus> status;
    // What a screen reader gives as the control's description in place of its tooltip.
    std::optional<QString> description;

    // The traits given to `object`, or nullptr.
    static AccessibleTraits* of(const QObject* object);
};

// Gives `widget` its kind and accessible name (kept as its accessibleName). Call again to
// change them; parts and range stay.
AccessibleTraits& describeForScreenReaders(QWidget& widget, AccessibleKind kind, const QString& name);

}  // namespace platform
