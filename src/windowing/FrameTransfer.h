#pragma once

namespace platform {

// Called before the application object exists: the window's frames go to the X server
// inside the drawing requests rather than through shared memory. Qt waits for a round
// trip to the server before it paints again into memory it shares with it, which wakes
// the UI thread and Qt's X reader thread for every frame, 16.7 times a second while the
// title scrolls; the title's frames are a few kilobytes, cheaper to send than to wait for.
// A QT_XCB_NO_MITSHM the user has set stands.
void sendFramesInRequests();

}  // namespace platform
