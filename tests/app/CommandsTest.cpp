/*
 * Table tests for functions that edit path texts and for the calculation that places a window on
 * the screen. They need no window and no fixture; the one for the canonical form relies on a
 * folder of the real file system, and the re-casing one on paths that do not exist.
 */
#include <gtest/gtest.h>

#include "app/Commands.h"

TEST(AddBackslash, EndsTheTextInExactlyOneSeparatorAndChangesTheCallersText) {
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"", "/"}, {"/", "/"}, {"/opt/tools", "/opt/tools/"}, {"/opt/tools/", "/opt/tools/"}};
    for (const auto& row : rows) {
        std::string text = row.in;
        // The function edits its argument in place and also returns the text, so both are
        // compared.
        EXPECT_EQ(AddBackslash(text), row.out);
        EXPECT_EQ(text, row.out);
    }
}

// A dot counts only with something after it: "abc." stays whole, while ".wav" leaves nothing.
TEST(StripExtension, RemovesTheLastExtensionOnly) {
    const struct {
        const char* in;
        const char* out;
    } rows[] = {{"Klack.wav", "Klack"}, {"a.b.wav", "a.b"}, {".wav", ""},
                {"abc.", "abc."},       {"abc", "abc"},     {"", ""}};
    for (const auto& row : rows) EXPECT_EQ(StripExtension(row.in), row.out) << row.in;
}

// Each word starts with a capital and goes on in small letters, with '/', '-', '_', a space and
// '(' starting a new word; the extension becomes small throughout.
TEST(LongPathName, PathsWithoutALongFormAreReCased) {
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"/no/my-dir/the_file (copy).EXE", "/No/My-Dir/The_File (Copy).exe"},
        {"/NO/PROGRA~1/TOOL/VORIVE.EXE", "/No/Progra~1/Tool/Vorive.exe"},
        {"c:x", "C:x"},
        {"", ""},
        {"über/ÄB", "über/Äb"},  // letters outside ASCII keep their case
    };
    for (const auto& row : rows) EXPECT_EQ(LongPathName(row.in), row.out) << row.in;
}

TEST(LongPathName, AnExistingPathComesBackInItsCanonicalForm) {
    EXPECT_EQ(LongPathName("/usr/../usr/bin"), "/usr/bin");
}

// Top is 0.45 * H - h / 2 and left is (W - w) / 2, rounded and never below 0. For the first row
// 5184 - 3997.5 = 1186.5 gives 1187, and 10650 / 2 gives 5325. In the third row left would be -355
// and becomes 0.
TEST(CenterFormPlace, PutsTheCentreAt45PercentOfTheScreenHeight) {
    const struct {
        double W, H, w, h;
        int top, left;
    } rows[] = {
        {15360, 11520, 4710, 7995, 1187, 5325},   // 1024 x 768
        {9600, 7200, 4710, 7995, 0, 2445},        // 640 x 480: would be -757
        {4000, 11520, 4710, 7995, 1187, 0},       // narrower than the window
        {28800, 16200, 4710, 7995, 3293, 12045},  // 1920 x 1080
    };
    for (const auto& row : rows) {
        const FormPlace place = CenterFormPlace(row.W, row.H, row.w, row.h);
        EXPECT_EQ(place.top, row.top) << row.W << "x" << row.H;
        EXPECT_EQ(place.left, row.left) << row.W << "x" << row.H;
    }
}
