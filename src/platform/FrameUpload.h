#pragma once

namespace platform {

// How finished frames reach the X server. Qt's X backing store hands each frame over in
// memory shared with the server, and before it paints into a part the server may still be
// reading it waits for a round trip to the server. The window repaints small areas many
// times a second (the scrolling title), so that wait costs the server and the player more
// than sending those few pixels over the connection. Call before QApplication exists; a
// QT_XCB_NO_MITSHM the user set stays as it is.
void sendFramesOverTheConnection();

}  // namespace platform
