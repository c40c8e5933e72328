#pragma once

// Choices made for Qt before the application object exists; a user's own setting of the same
// variable stands.
namespace platform {

// Chooses the X11 platform when an X display is there, also under Wayland (XWayland), where a
// window can keep itself on top and place itself.
void PreferX11();

// Sends the window's repaints to the X server as plain images instead of through shared
// memory: for the few small areas a swinging pass changes, the shared-memory path's round
// trip to the server costs more than the copy it saves.
void PreferPlainXImages();

}  // namespace platform
