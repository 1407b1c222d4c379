#pragma once

#include <QObject>

#include <functional>

namespace tray {

enum class TrayClick;

// Clicks on the icon as releases. Under an XEmbed tray Qt's icon is a window of its own
// that reports activations on the press; this filter takes the presses on that window
// away from it and reports a click when the same button goes up over it again, so a
// press dragged off the icon does nothing. Where the icon is not such a window (a
// StatusNotifier host over D-Bus) no event comes here and Qt's activations stand.
class IconReleases : public QObject {
public:
    using Handler = std::function<void(TrayClick click)>;

    IconReleases(Handler onClick, QObject* parent);
    ~IconReleases() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler onClick_;
    int pressed_ = 0;  // the Qt::MouseButton held since a press on the icon, or 0
};

}  // namespace tray
