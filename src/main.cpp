#include "player/PlayerWindow.h"

#include "media/MediaEngine.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The window hides to the tray without ending anything; it ends through Unload or "X".
    QApplication::setQuitOnLastWindowClosed(false);

    media::MediaEngine media;
    PlayerWindow window(media);
    QObject::connect(&window, &platform::Form::unloaded, &app, [] { platform::endProgram(); });
    window.show();
    return app.exec();
}
