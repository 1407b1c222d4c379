#include "player/PlayerWindow.h"

#include "media/MediaEngine.h"
#include "platform/CloseRequests.h"

#include <QApplication>

#include <optional>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The window hides to the tray without ending anything; it ends through Unload or "X".
    QApplication::setQuitOnLastWindowClosed(false);

    // The engine ends before anything it uses: here after the window on every way out
    // through the event loop, and at once when the display goes.
    std::optional<media::MediaEngine> media(std::in_place);
    PlayerWindow window(*media);
    QObject::connect(&window, &platform::Form::unloaded, &app, [] { platform::endProgram(); });
    platform::closeOnTerminationSignals(window);
    platform::stopBeforeDisplayLossExit([&media] { media.reset(); });
    window.show();
    return app.exec();
}
