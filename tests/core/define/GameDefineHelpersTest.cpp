// The small geometry, number and text helpers of the game rules, at their edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/define/GameDefine.h"

using engine::Vec2;
using GameDefine::Define;

namespace {

// Turned directions come from trigonometry and are rarely exact, so they are compared with a small
// tolerance.
void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

TEST(RulesHelpers, DirectionsAndInterpolation) {
    EXPECT_EQ(Define::RotateDirection({2, 0}, 0), (Vec2{2, 0})) << "an angle of 0 keeps the length";
    ExpectNear(Define::RotateDirection({2, 0}, 90), {0, 1}, "turned and made unit");
    EXPECT_EQ(Define::RotateDirection({0, 0}, 45), (Vec2{0, 0}));
    ExpectNear(Define::AngleToDirection(180), {-1, 0}, "180 degrees");
    EXPECT_EQ(Define::GetDirectionNormalize({1, 1, 5}, {1, 1, -5}), (engine::Vec3{})) << "flat on z";
    EXPECT_FLOAT_EQ(Define::GetLinerFloat(10, 20, 0, 4, 1), 12.5f);
    EXPECT_FLOAT_EQ(Define::GetLinerFloat(10, 20, 0, 4, 9), 20) << "t is kept within 0..1";
    // An empty span would divide by zero: it counts as reached.
    EXPECT_FLOAT_EQ(Define::GetLinerFloat(10, 20, 4, 4, 1), 20);
    // A span that runs backwards counts as reached, like the empty one.
    EXPECT_FLOAT_EQ(Define::GetLinerFloat(10, 20, 5, 4, 1), 20);
    // At t = 0.5 the three points weigh 0.25, 0.5 and 0.25: x = 0.5 * 1 + 0.25 * 2 = 1 and y = 0.5
    // * 2 = 1.
    ExpectNear(Define::GetBezierCurv2D({0, 0}, {1, 2}, {2, 0}, 0.5f), {1, 1}, "curve midpoint");
    // The last computed point also stays in a static field, which the next curve call overwrites.
    EXPECT_EQ(Define::lastCurvePoint2D, Define::GetBezierCurv2D({0, 0}, {1, 2}, {2, 0}, 0.5f));
}

TEST(RulesHelpers, NumbersAndTexts) {
    struct Index {
        int position, size, group;
    };
    // Positions count from 1, so the group is (position - 1) / size: 10 with size 5 gives 9 / 5 =
    // 1, and 11 gives 2. A size of 0 gives group 0 instead of a division by zero.
    for (Index c : {Index{10, 5, 1}, Index{11, 5, 2}, Index{1, 5, 0}, Index{5, 5, 0}, Index{3, 0, 0}})
        EXPECT_EQ(Define::GenerateIndex(c.position, c.size), c.group) << c.position << "/" << c.size;
    // 0101 already shares a bit with 0011 and is left alone. 0100 shares none, so both bits are
    // added and it becomes 0111.
    EXPECT_EQ(Define::SetFlag(0b0101, 0b0011), 0b0101);
    EXPECT_EQ(Define::SetFlag(0b0100, 0b0011), 0b0111);
    // Zero counts as having no digits.
    EXPECT_EQ(Define::GetNumberDigitLength(0), 0);
    EXPECT_EQ(Define::GetNumberDigitLength(1000), 4);
    EXPECT_FLOAT_EQ(Define::Pow(0.5f, 2), 1) << "at least 1";

    Define helpers;  // the instance helpers need no world
    EXPECT_EQ(helpers.ConvertStringToIntArray(" 1, 2,3"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(helpers.ConvertStringToIntArray(""), std::nullopt);
    EXPECT_EQ(helpers.ConvertStringToIntArray("1,x"), std::nullopt) << "refused, not thrown";
    const std::vector<int> values{1, 2, 3};
    EXPECT_EQ(helpers.ConvertIntArrayToString(values), "1,2,3");
    const std::vector<std::string> remove{"[", "]"};
    // Either separator splits the text, the listed strings are taken out, and the empty piece
    // between two commas is kept.
    EXPECT_EQ(Define::split_string(",;", "[a,,b;c]", remove), (std::vector<std::string>{"a", "", "b", "c"}));
    EXPECT_EQ(helpers.GetIndexFromString("Slot12", "Slot"), 12);
    EXPECT_TRUE(helpers.CheckingSpecialText("hi! there"));
    EXPECT_FALSE(helpers.CheckingSpecialText("hi!there"));
    EXPECT_TRUE(Define::isVilidateString("abc", 2));
    // The length must be greater than the limit: three letters pass 2 but not 3.
    EXPECT_FALSE(Define::isVilidateString("abc", 3));
    EXPECT_EQ(helpers.HexConverter(Define::GetColor(255, 10, 171)), "[FF0AAB]");
}

TEST(RulesHelpers, CircleGesture) {
    Define helpers;
    Define::screenwidth = 1200;
    Define::screenheight = 640;  // a circle must be longer than 460 and close within 230
    std::vector<Vec2> circle;
    // 37 points on a radius of 100, ten degrees apart. Each step is about 17.4 long, so the path
    // is about 627, over 460, and it ends where it began.
    for (int i = 0; i <= 36; ++i) circle.push_back(Define::AngleToDirection(i * 10.0f) * 100);
    EXPECT_TRUE(helpers.isGestureCircleDone(circle));
    // A finished gesture empties the list, ready for the next one.
    EXPECT_TRUE(circle.empty());

    std::vector<Vec2> back{{0, 0},  {10, 0}, {20, 0}, {30, 0}, {40, 0},
                           {30, 0}, {20, 0}, {10, 0}, {0, 0},  {5, 0}};
    EXPECT_FALSE(helpers.isGestureCircleDone(back));
    EXPECT_TRUE(back.empty()) << "turning back ends the gesture";
    // Ten equal points have no length and no turn, so the gesture is neither done nor failed, and
    // the list must survive for more points to be added.
    std::vector<Vec2> shortLine(10, Vec2{1, 1});
    EXPECT_FALSE(helpers.isGestureCircleDone(shortLine));
    EXPECT_EQ(shortLine.size(), 10u) << "undecided: kept";
}

}  // namespace
