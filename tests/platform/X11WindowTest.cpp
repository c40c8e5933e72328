#include "platform/X11Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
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

// Launchers end the id with "_TIME" and the X server time of the user's click (GNOME Shell:
// "gnome-shell-…_TIME123", KDE: "host;…_TIME123"); anything else carries no time, and no input
// reads beyond the id.
TEST(StartupId, TheTimeIsTheDecimalAfterTheLastTimeMark) {
    struct Case {
        std::string_view id;
        std::optional<std::uint32_t> time;
    };
    for (const Case& c : {
             Case{"gnome-shell-2187-vm-ruravove-3_TIME11259035", 11259035},
             Case{"vm;1704358294;512331;4711_TIME87", 87},
             Case{"übung-♩_TIME42", 42},
             Case{"a_TIME1_TIME2", 2},
             Case{"_TIME4294967295", 4294967295U},
             Case{"_TIME0000000007", 7},
             Case{"_TIME4294967296", std::nullopt},
             Case{"_TIME99999999999999999999", std::nullopt},
             Case{"_TIME0", std::nullopt},
             Case{"_TIME", std::nullopt},
             Case{"_TIME12a", std::nullopt},
             Case{"_TIME12 ", std::nullopt},
             Case{"_TIME-5", std::nullopt},
             Case{"_TIME+5", std::nullopt},
             Case{"_TIME1_x", std::nullopt},
             Case{"_time123", std::nullopt},
             Case{"TIME123", std::nullopt},
             Case{"no time at all", std::nullopt},
             Case{"", std::nullopt},
         })
        EXPECT_EQ(platform::x11::StartupTime(c.id), c.time) << c.id;
}

// An id goes into a UTF8_STRING property and a nul-ended message read line by line: it must be
// UTF-8 without control characters, and short enough for every listener's message limit.
TEST(StartupId, OnlyShortUtf8WithoutControlCharactersIsUsable) {
    using namespace std::string_literals;
    struct Case {
        std::string id;
        bool usable;
    };
    for (const Case& c : {
             Case{"a", true},
             Case{"gnome-shell-2187-vm-ruravove-3_TIME11259035", true},
             Case{"with \"quotes\" and \\ spaces", true},
             Case{"übung ♩ \xf0\x9f\x8e\xb5", true},
             Case{std::string(1024, 'x'), true},
             Case{std::string(1025, 'x'), false},
             Case{"", false},
             Case{"a\nb", false},
             Case{"a\tb", false},
             Case{"a\x7f", false},
             Case{"a\0b"s, false},
             Case{"\xff", false},
             Case{"\xc3", false},              // cut short
             Case{"\xc3x", false},             // no continuation
             Case{"\x80", false},              // a stray continuation
             Case{"\xc0\xaf", false},          // overlong
             Case{"\xe0\x80\xaf", false},      // overlong
             Case{"\xed\xa0\x80", false},      // a surrogate
             Case{"\xf4\x90\x80\x80", false},  // beyond U+10FFFF
             Case{"\xf0\x9f\x8e", false},      // cut short
         })
        EXPECT_EQ(platform::x11::UsableStartupId(c.id), c.usable) << c.id;
}

// Listeners split a message at spaces and read quotes and backslashes as escapes.
TEST(StartupId, TheRemoveMessageEscapesSpacesQuotesAndBackslashes) {
    struct Case {
        std::string_view id;
        std::string_view message;
    };
    for (const Case& c : {
             Case{"plain_TIME1", "remove: ID=plain_TIME1"},
             Case{"a b", "remove: ID=a\\ b"},
             Case{"\"q\"", "remove: ID=\\\"q\\\""},
             Case{"back\\slash", "remove: ID=back\\\\slash"},
             Case{"übung=♩;1", "remove: ID=übung=♩;1"},
         })
        EXPECT_EQ(platform::x11::RemoveMessage(c.id), c.message) << c.id;
}

}  // namespace
