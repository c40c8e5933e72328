#include "platform/X11Window.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// A toolbar only where the window manager gives a toolbar a close button and a utility window a
// minimise button; names are matched exactly, as window managers write them.
TEST(WindowType, AToolbarUnderOpenboxAUtilityWindowElsewhere) {
    struct Case {
        std::string_view windowManager;
        std::string_view type;
    };
    for (const Case& c :
         {Case{"Openbox", "_NET_WM_WINDOW_TYPE_TOOLBAR"},
          Case{"GNOME Shell", "_NET_WM_WINDOW_TYPE_UTILITY"},
          Case{"Mutter", "_NET_WM_WINDOW_TYPE_UTILITY"},
          Case{"KWin", "_NET_WM_WINDOW_TYPE_UTILITY"}, Case{"Xfwm4", "_NET_WM_WINDOW_TYPE_UTILITY"},
          Case{"openbox", "_NET_WM_WINDOW_TYPE_UTILITY"}, Case{"", "_NET_WM_WINDOW_TYPE_UTILITY"}})
        EXPECT_EQ(platform::x11::WindowTypeFor(c.windowManager), c.type) << c.windowManager;
}

}  // namespace
