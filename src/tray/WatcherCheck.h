#pragma once

#include <QDBusPendingCall>
#include <QObject>

namespace tray {

// Whether the desktop's StatusNotifier watcher answers on the session bus. Qt's tray icon
// asks the watcher, and waits for its answers, when the icon is made: a watcher that is on
// the bus but does not answer would hold the program still for as long as the bus lets a
// call wait. The check asks the same once, as soon as it is made, without waiting; on a
// bus that answers at once (no watcher there, or none to ask) it is done by the time the
// window is shown.
class WatcherCheck : public QObject {
    Q_OBJECT
public:
    enum class State {
        Asking,     // no answer yet
        Answered,   // the watcher answered, or there is none to ask: the icon's making won't wait
        Unanswered  // the call's time ran out: the icon's making would wait as long
    };

    explicit WatcherCheck(QObject* parent = nullptr);

    State state() const;  // does not wait
    // Whether the watcher has answered that a StatusNotifier host is registered with it:
    // then Qt's icon goes to that host over the bus. Does not wait.
    bool hostRegistered() const;

signals:
    void done();  // once, when the state has left Asking

private:
    QDBusPendingCall call_;
};

}  // namespace tray
