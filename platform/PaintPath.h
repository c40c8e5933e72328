#pragma once

namespace platform {

// Sends the window's repaints to the X server as plain images instead of through shared
// memory: for the few small areas a swinging frame changes, the shared-memory path's round
// trip to the server costs more than the copy it saves. A user's own QT_XCB_NO_MITSHM stands.
// Call before the application object is made.
void PreferPlainXImages();

}  // namespace platform
