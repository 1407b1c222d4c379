#include "player/Form1.h"

#include "playback/Mp9.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The window hides to the tray without ending anything; it ends through Unload or "X".
    QApplication::setQuitOnLastWindowClosed(false);

    playback::Mp9 mp9;
    Form1 form(mp9);
    QObject::connect(&form, &platform::Form::unloaded, &app, [] { platform::endProgram(); });
    form.show();
    return app.exec();
}
