// The outlines that follow the cursor while a new object is placed.
#include "addon/services/PlacementOutlines.hpp"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Line {
    double x1, y1, x2, y2;
};

// Each line of the outline at the cursor against the expected ones, in
// order, every one at the cursor's z.
void ExpectLines(PlacementOutline outline, const API_Coord3D& cursor, const std::vector<Line>& expected)
{
    const std::vector<OutlineLine> lines = PlacementOutlineLines(outline, cursor);
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_NEAR(lines[i].from.x, expected[i].x1, 1e-9);
        EXPECT_NEAR(lines[i].from.y, expected[i].y1, 1e-9);
        EXPECT_NEAR(lines[i].to.x, expected[i].x2, 1e-9);
        EXPECT_NEAR(lines[i].to.y, expected[i].y2, 1e-9);
        EXPECT_EQ(lines[i].from.z, cursor.z);
        EXPECT_EQ(lines[i].to.z, cursor.z);
    }
}

// Cursor (10, 5, 0).
TEST(PlacementOutlinesTest, EachOutlineAtTheCursor)
{
    // Beam: the rectangle 2 wide, 0.5 high from the cursor, x 10 to 12,
    // y 5 to 5.5, drawn up, right, down, back.
    const std::vector<Line> beam = {{10, 5, 10, 5.5}, {10, 5.5, 12, 5.5}, {12, 5.5, 12, 5}, {12, 5, 10, 5}};
    ExpectLines(PlacementOutline::Beam, {10, 5, 0}, beam);

    // Crowning: the beam's rectangle, then nine uprights every 0.2 from the
    // top (5.5) down: x = 10 + 0.2, ..., 10 + 1.8.
    std::vector<Line> crowning = beam;
    for (double x : {10.2, 10.4, 10.6, 10.8, 11.0, 11.2, 11.4, 11.6, 11.8})
        crowning.push_back({x, 5.5, x, 5});
    ExpectLines(PlacementOutline::Crowning, {10, 5, 0}, crowning);

    // Column: the square of 0.5 (x 10 to 10.5, y 5 to 5.5), then the one of
    // 0.3 inside it from (10 + 0.1, 5 + 0.1) to (10 + 0.4, 5 + 0.4).
    ExpectLines(PlacementOutline::Column, {10, 5, 0},
                {{10, 5, 10, 5.5}, {10, 5.5, 10.5, 5.5}, {10.5, 5.5, 10.5, 5}, {10.5, 5, 10, 5},
                 {10.1, 5.1, 10.1, 5.4}, {10.1, 5.4, 10.4, 5.4}, {10.4, 5.4, 10.4, 5.1}, {10.4, 5.1, 10.1, 5.1}});

    // List: the frame 0.5 wide, 1 high below the cursor (x 10 to 10.5, y 4
    // to 5), then seven text lines from x 10 + 0.4 back to 10 + 0.1 at
    // y = 5 - 0.1, ..., 5 - 0.7.
    std::vector<Line> list = {{10, 5, 10, 4}, {10, 4, 10.5, 4}, {10.5, 4, 10.5, 5}, {10.5, 5, 10, 5}};
    for (double y : {4.9, 4.8, 4.7, 4.6, 4.5, 4.4, 4.3})
        list.push_back({10.4, y, 10.1, y});
    ExpectLines(PlacementOutline::List, {10, 5, 0}, list);
}

// Cursor (-3, 2, 7.5): left of and below the origin, and raised; every
// line at z 7.5.
TEST(PlacementOutlinesTest, OutlinesFollowTheCursorAnywhere)
{
    // Beam: x -3 to -3 + 2 = -1, y 2 to 2.5.
    const std::vector<Line> beam = {{-3, 2, -3, 2.5}, {-3, 2.5, -1, 2.5}, {-1, 2.5, -1, 2}, {-1, 2, -3, 2}};
    ExpectLines(PlacementOutline::Beam, {-3, 2, 7.5}, beam);

    // Crowning: uprights at x = -3 + 0.2 = -2.8, ..., -3 + 1.8 = -1.2.
    std::vector<Line> crowning = beam;
    for (double x : {-2.8, -2.6, -2.4, -2.2, -2.0, -1.8, -1.6, -1.4, -1.2})
        crowning.push_back({x, 2.5, x, 2});
    ExpectLines(PlacementOutline::Crowning, {-3, 2, 7.5}, crowning);

    // Column: x -3 to -2.5, y 2 to 2.5; inside, x -2.9 to -2.6, y 2.1 to 2.4.
    ExpectLines(PlacementOutline::Column, {-3, 2, 7.5},
                {{-3, 2, -3, 2.5}, {-3, 2.5, -2.5, 2.5}, {-2.5, 2.5, -2.5, 2}, {-2.5, 2, -3, 2},
                 {-2.9, 2.1, -2.9, 2.4}, {-2.9, 2.4, -2.6, 2.4}, {-2.6, 2.4, -2.6, 2.1}, {-2.6, 2.1, -2.9, 2.1}});

    // List: x -3 to -2.5, y 2 - 1 = 1 to 2; text lines from x -3 + 0.4 =
    // -2.6 to -3 + 0.1 = -2.9 at y = 1.9, ..., 1.3.
    std::vector<Line> list = {{-3, 2, -3, 1}, {-3, 1, -2.5, 1}, {-2.5, 1, -2.5, 2}, {-2.5, 2, -3, 2}};
    for (double y : {1.9, 1.8, 1.7, 1.6, 1.5, 1.4, 1.3})
        list.push_back({-2.6, y, -2.9, y});
    ExpectLines(PlacementOutline::List, {-3, 2, 7.5}, list);
}

}  // namespace
