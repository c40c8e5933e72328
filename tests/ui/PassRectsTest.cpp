/*
 * Checks pass_rects::JoinBands and pass_rects::Split pixel by pixel against tables of small cases.
 * Each test runs the function on one row of its table, then walks the square kAll and uses
 * TimesCovered to compare the returned rectangles with what the input says about that pixel. How a
 * result is cut up is left open, as long as the pixels agree and, for joins, the count and the
 * area.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "ui/direct/PassRects.h"

using pass_rects::Cover;

namespace {

// Counts on after the first hit, so that a caller can tell a pixel covered once from one covered
// twice.
int TimesCovered(const std::vector<QRect>& rects, QPoint p) {
    int times = 0;
    for (const QRect& rect : rects) times += rect.contains(p);
    return times;
}

const QRect kAll(0, 0, 60, 60);  // every case lies inside

}  // namespace

struct JoinCase {
    const char* name;
    std::vector<QRect> rects;
    std::size_t joined;  // how many rectangles are left
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes.
void PrintTo(const JoinCase& c, std::ostream* out) { *out << c.name; }

class JoinBands : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinBands, KeepsEveryPixelAndJoinsOnlyBandsOfTheSameRowsCloseTogether) {
    // JoinBands changes the vector in place, so it gets a copy and the case keeps the original for
    // comparison.
    std::vector<QRect> rects = GetParam().rects;
    pass_rects::JoinBands(rects, 8);
    EXPECT_EQ(rects.size(), GetParam().joined);
    for (int y = kAll.top(); y <= kAll.bottom(); ++y)
        for (int x = kAll.left(); x <= kAll.right(); ++x)
            if (TimesCovered(GetParam().rects, {x, y}) > 0) {
                ASSERT_GT(TimesCovered(rects, {x, y}), 0) << x << "," << y;
            }
    // A join spans its rows only, and no more columns than its bands and the gaps between.
    long before = 0, after = 0;
    for (const QRect& r : GetParam().rects) before += r.width() * r.height();
    for (const QRect& r : rects) after += r.width() * r.height();
    // For eight_apart the areas 80 + 192 = 272 become one band of 25 by 16 = 400, within the limit
    // of 272 + 256 = 528.
    EXPECT_LE(after, before + 8L * 16 * static_cast<long>(GetParam().rects.size()));
}

// In eight_apart columns 22 to 29 are free, which is 8 and still joins; nine_apart leaves 15 to 23
// free and stays apart.
const JoinCase kJoins[] = {
    {"none", {}, 0},
    {"overlapping", {{10, 16, 6, 16}, {13, 16, 6, 16}}, 1},
    {"eight_apart", {{30, 0, 5, 16}, {10, 0, 12, 16}}, 1},
    {"nine_apart", {{10, 0, 5, 16}, {24, 0, 5, 16}}, 2},
    {"other_rows", {{10, 0, 5, 16}, {10, 16, 5, 16}}, 2},
    {"other_height", {{10, 32, 5, 16}, {12, 32, 5, 4}}, 2},
    {"two_rods_and_a_square",
     {{20, 0, 6, 16}, {20, 16, 7, 16}, {22, 0, 6, 16}, {23, 16, 7, 16}, {14, 5, 20, 20}},
     3},
};

INSTANTIATE_TEST_SUITE_P(Cases, JoinBands, ::testing::ValuesIn(kJoins),
                         [](const auto& row) { return std::string(row.param.name); });

struct SplitCase {
    const char* name;
    QRect area;
    std::vector<Cover> covers;
};
void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, PutsEachPixelWhereItsCoversSay) {
    const SplitCase& c = GetParam();
    std::vector<QRect> outside, under;
    pass_rects::Split(c.area, c.covers, outside, under);
    for (int y = kAll.top(); y <= kAll.bottom(); ++y)
        for (int x = kAll.left(); x <= kAll.right(); ++x) {
            const QPoint p(x, y);
            bool covered = false, hidden = false;
            for (const Cover& cover : c.covers) {
                covered |= cover.rect.contains(p);
                hidden |= cover.opaque && cover.rect.contains(p);
            }
            const bool inArea = c.area.contains(p);
            // Outside pieces do not overlap, so each pixel is put once.
            ASSERT_EQ(TimesCovered(outside, p), inArea && !covered ? 1 : 0) << x << "," << y;
            if (!inArea) {
                ASSERT_EQ(TimesCovered(under, p), 0) << x << "," << y;
            }
            if (inArea && covered && !hidden) {
                ASSERT_GT(TimesCovered(under, p), 0) << x << "," << y;
            }
            // With two covers a pixel may lie below both an opaque and a see-through one, as (22,
            // 22) does in two_overlapping. Whether `under` holds it is left open there.
            if (hidden && c.covers.size() == 1) {
                ASSERT_EQ(TimesCovered(under, p), 0) << x << "," << y;
            }
        }
}

// In over_a_corner the cover starts outside the area, so `under` may hold only columns and rows 5
// to 9 of it.
const SplitCase kSplits[] = {
    {"no_cover", {5, 5, 20, 30}, {}},
    {"cover_elsewhere", {5, 5, 20, 30}, {{{40, 40, 5, 5}, false}}},
    {"opaque_inside", {5, 5, 20, 30}, {{{10, 10, 5, 5}, true}}},
    {"see_through_inside", {5, 5, 20, 30}, {{{10, 10, 5, 5}, false}}},
    {"over_a_corner", {5, 5, 20, 30}, {{{0, 0, 10, 10}, false}}},
    {"across", {5, 5, 20, 30}, {{{0, 15, 60, 3}, true}}},
    {"covers_all", {5, 5, 20, 30}, {{{0, 0, 60, 60}, true}}},
    {"two_overlapping",
     {5, 5, 40, 40},
     {{{10, 10, 15, 15}, true}, {{20, 20, 15, 15}, false}, {{0, 40, 8, 8}, false}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Split, ::testing::ValuesIn(kSplits),
                         [](const auto& row) { return std::string(row.param.name); });
