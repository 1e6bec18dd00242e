// The play loop: the steps of a frame in order, the three layers of drawing, the end of a lost
// game and the Esc key.
#include "tests/game/game_fixture.h"

#include <algorithm>
#include <functional>

namespace {

// Drives RunPlayLoop, or one of its drawing steps alone, and compares the recorded calls as lines
// of text. The present limit set here ends a loop that never sees its quit key.
class PlayLoopTest : public GameTest {
   protected:
    void SetUp() override {
        GameTest::SetUp();
        AssignHandles();
        testkit::StopAtPresent(100000);
    }
};

// The expected row of five icons, 30 px apart from x 13. With 3 lives those at x 13, 43 and 73 are
// lit, and those at 103 and 133 are dark.
std::vector<std::string> LifeIcons(int lives) {
    std::vector<std::string> icons;
    for (int k = 1; k <= 5; k++) {
        icons.push_back(Draw(13 + 30 * (k - 1), 435, lives >= k ? LifeOnGraph : LifeOffGraph));
    }
    return icons;
}

TEST_F(PlayLoopTest, FirstFrameWithoutKeysThenEsc) {
    // Above the starting score of 0, so the frame leaves the high score alone and shows it as set.
    HiScore = 250;
    HiScoreReached = 0;
    // Esc is read after the first frame's present.
    testkit::HoldKeys(1, 100000, {KeyEsc});
    RunPlayLoop();
    // The whole frame in order. X is missing among the key reads because MovePlayer asks for it
    // only while an arrow is held. The 96 is the respawn roll of the waiting enemy; it falls
    // between the scene and the status bar.
    std::vector<std::string> expected = {
        Call("PumpMessages"),          Call("IsKeyDown", {KeyUp}),   Call("IsKeyDown", {KeyLeft}),
        Call("IsKeyDown", {KeyRight}), Call("IsKeyDown", {KeyDown}), Call("IsKeyDown", {KeyZ}),
        Call("ClearDrawTarget"),       Draw(0, 0, FieldGraph),       Draw(29, 29, PlayerGraph[9]),
        Draw(9, 428, PanelGraph),      Draw(0, 0, FrameGraph),       Call("RandomUpTo", {96})};
    Append(expected, Text(10, 10, "SCORE:0"));
    Append(expected, Text(280, 10, "HI-SCORE:250"));
    // The panel was already drawn with the scene. It is drawn again under the life icons, so the
    // order of the two matters.
    expected.push_back(Draw(9, 428, PanelGraph));
    Append(expected, LifeIcons(3));
    Append(expected, {Call("RandomUpTo", {10}), Draw(0, 0, FrameGraph), Call("PresentScreen"),
                      Call("ClearDrawScreen"), Call("IsKeyDown", {KeyEsc})});
    EXPECT_EQ(Described(), expected) << "one frame, then the quit test returns:\n"
                                     << DescribeFrom(0);
    EXPECT_EQ(QuitRequested, 1) << "Esc after the frame asks to quit";
}

TEST_F(PlayLoopTest, QuitAlreadyRequestedReturnsBeforeAnyCall) {
    // The quit flag is tested before the first frame, so a test that runs the loop twice has to
    // clear it in between.
    QuitRequested = 1;
    RunPlayLoop();
    EXPECT_TRUE(testkit::Calls().empty()) << "RunPlayLoop with QuitRequested 1:\n"
                                          << DescribeFrom(0);
}

TEST_F(PlayLoopTest, FrameThatLosesTheLastLifeIsHeldForTwoSeconds) {
    Lives = 1;
    EnemyState = 1;
    // The enemy stands exactly on the figure's start position, and ChaseAxis 5 keeps it there, so
    // the frame takes the one life left.
    EnemyX = 29;
    EnemyY = 29;
    ChaseAxis = 5;
    testkit::HoldKeys(0, 100000, {KeyEsc});  // not read in this frame
    RunPlayLoop();
    // The losing frame presents before the overlay, waits, clears and returns. Esc would be read
    // after the normal present, which this path never reaches.
    std::vector<std::string> tail = {Call("RandomUpTo", {10}), Call("PresentScreen"),
                                     Call("WaitMilliseconds", {2000}), Call("ClearDrawTarget")};
    std::vector<std::string> all = Described();
    ASSERT_GE(all.size(), tail.size()) << "calls of the losing frame";
    EXPECT_EQ(std::vector<std::string>(all.end() - 4, all.end()), tail)
        << "the losing frame ends with the two-second hold:\n"
        << DescribeFrom(0);
    // The five calls just before the tail are the life icons, the last thing the status bar draws.
    std::vector<std::string> icons(all.end() - 9, all.end() - 4);
    EXPECT_EQ(icons, LifeIcons(0)) << "all five life icons empty";
    EXPECT_EQ(QuitRequested, 0) << "Esc in the losing frame is not seen";
    EXPECT_EQ(testkit::CallsNamed("ClearDrawScreen").size(), 0u) << "no clear after the present";
    // DrawScene draws the frame picture once and DrawOverlay would draw it again, so a count of 1
    // shows that the overlay was skipped.
    int frames = 0;
    for (const auto& line : all) frames += line == Draw(0, 0, FrameGraph);
    EXPECT_EQ(frames, 1) << "no top layer: the frame overlay is drawn once";
}

TEST_F(PlayLoopTest, SceneDrawsWhatIsOnTheField) {
    EnemyState = 1;
    // Every object gets coordinates of its own, so a picture drawn at another object's place would
    // show in the comparison.
    EnemyX = 100;
    EnemyY = 110;
    BossActive = 1;
    BossX = 200;
    BossY = 210;
    ShotActive = 1;
    ShotX = 300;
    ShotY = 310;
    BulletsActive = 1;
    BulletDir[2] = DirUp;
    BulletX[2] = 50;
    BulletY[2] = 60;
    PlayerCell = 14;
    DrawScene();
    std::vector<std::string> expected = {Call("ClearDrawTarget"),       Draw(0, 0, FieldGraph),
                                         Draw(29, 29, PlayerGraph[14]), Draw(100, 110, EnemyGraph),
                                         Draw(200, 210, BossGraph),     Draw(300, 310, ShotGraph)};
    // While BulletsActive is set all ten slots are drawn without a look at their direction. Free
    // ones go to OffScreenPos, so the expected list needs ten entries for one live bullet.
    for (int i = 0; i < 10; i++) {
        expected.push_back(i == 2 ? Draw(50, 60, BulletGraph)
                                  : Draw(OffScreenPos, OffScreenPos, BulletGraph));
    }
    Append(expected, {Draw(9, 428, PanelGraph), Draw(0, 0, FrameGraph)});
    EXPECT_EQ(Described(), expected) << "DrawScene with everything on the field:\n"
                                     << DescribeFrom(0);
}

// The picture needs state 1, x at most 167 and y at least 398. One step past either limit, as at
// (168, 398) or (167, 397), suppresses it, and there is no lower limit on x, as -5 shows.
TEST_F(PlayLoopTest, EnemyTopPictureOnlyInTheLowerLeftCorner) {
    const struct {
        int x, y, state;
        bool drawn;
    } cases[] = {{167, 398, 1, true},
                 {-5, 470, 1, true},
                 {168, 398, 1, false},
                 {167, 397, 1, false},
                 {100, 450, 3, false}};
    for (const auto& c : cases) {
        testkit::Reset();
        EnemyX = c.x;
        EnemyY = c.y;
        EnemyState = c.state;
        DrawOverlay();
        bool drawn = false;
        // The overlay makes other draws too, so the whole list is searched for this one picture at
        // this one place.
        for (const auto& line : Described()) drawn |= line == Draw(c.x, c.y, EnemyTopGraph);
        EXPECT_EQ(drawn, c.drawn) << "EnemyTopGraph for an enemy at (" << c.x << ", " << c.y
                                  << ") in state " << c.state;
    }
}

// As in the scene, one live bullet brings draws for all ten slots, in slot order and after the
// frame picture.
TEST_F(PlayLoopTest, OverlayDrawsTheBulletsTopPictures) {
    BulletsActive = 1;
    BulletDir[9] = DirDown;
    BulletX[9] = 70;
    BulletY[9] = 80;
    DrawOverlay();
    std::vector<std::string> expected = {Draw(0, 0, FrameGraph)};
    for (int i = 0; i < 10; i++) {
        expected.push_back(i == 9 ? Draw(70, 80, BulletTopGraph)
                                  : Draw(OffScreenPos, OffScreenPos, BulletTopGraph));
    }
    EXPECT_EQ(Described(), expected) << "DrawOverlay with one bullet:\n" << DescribeFrom(0);
}

TEST_F(PlayLoopTest, StatusBarShowsScoreHighScoreAndLives) {
    // Covers the full range of Lives, both ends included. The negative score checks that the sign
    // is printed and that the value is not held at 0.
    for (int lives = 0; lives <= 5; lives++) {
        testkit::Reset();
        Lives = lives;
        Score = -4;
        HiScore = 12;
        DrawStatusBar();
        std::vector<std::string> expected = Text(10, 10, "SCORE:-4");
        Append(expected, Text(280, 10, "HI-SCORE:12"));
        expected.push_back(Draw(9, 428, PanelGraph));
        Append(expected, LifeIcons(lives));
        EXPECT_EQ(Described(), expected) << "DrawStatusBar with Lives " << lives << ":\n"
                                         << DescribeFrom(0);
    }
}

// The scene is drawn while the enemy still lives, then the hit is counted, and the overlay comes
// after that. At (20, 420) the enemy lies in the corner where its top picture would otherwise be
// drawn, so its absence shows the kill came in between.
TEST_F(PlayLoopTest, AKillStillShowsTheEnemyButNotItsTopPicture) {
    EnemyState = 1;
    EnemyX = 20;
    EnemyY = 420;
    ChaseAxis = 5;  // no chase step this frame
    // Moves the figure away from the enemy, so that the shot alone meets it.
    PlayerX = NextX = 300;
    ShotActive = 1;
    ShotDir = DirUp;
    ShotX = 20;
    ShotY = 430;  // moves to 420 this frame: on the enemy
    testkit::HoldKeys(1, 100000, {KeyEsc});
    RunPlayLoop();
    std::vector<std::string> all = Described();
    EXPECT_NE(std::find(all.begin(), all.end(), Draw(20, 420, EnemyGraph)), all.end())
        << "the killed enemy is drawn in this frame";
    EXPECT_EQ(std::find(all.begin(), all.end(), Draw(20, 420, EnemyTopGraph)), all.end())
        << "the killed enemy's top picture is not drawn";
    EXPECT_EQ(Kills, 1) << "the shot killed the enemy";
}

// One frame through RunPlayLoop, so the order of its steps decides the outcome.
struct FrameCase {
    const char* name;
    std::vector<int> keys;  // held in the frame
    // Runs after the shared reset, so a case may replace any default, ChaseAxis and HiScore among
    // them.
    std::function<void()> setUp;
    std::function<void(const std::string& name)> check;
};

// The bounds of the frame's random draws in call order. The order 96, 10 therefore says that the
// respawn roll came before the draw near the end of the frame.
std::vector<int> RandomDraws() {
    std::vector<int> ns;
    for (const auto& call : testkit::CallsNamed("RandomUpTo")) ns.push_back(call.args[0]);
    return ns;
}

TEST_F(PlayLoopTest, OrderOfTheStepsWithinAFrame) {
    const FrameCase cases[] = {
        {"a kill is rolled for respawn in the same frame",
         {},
         [] {
             // The kill puts the enemy into a waiting state, and only such a state makes
             // RollRespawn draw. The 96 in the list shows that the roll runs after the hit test.
             EnemyState = 1;
             EnemyX = EnemyY = 200;
             ShotActive = 1;
             ShotDir = DirUp;
             ShotX = 200;
             ShotY = 210;  // flies onto the enemy
         },
         [](const std::string& name) {
             EXPECT_EQ(Kills, 1) << name << ": the shot kills";
             EXPECT_EQ(RandomDraws(), (std::vector<int>{96, 10})) << name << ": draws";
         }},
        {"an enemy shot on the figure does not hit it",
         {KeyZ},
         [] {
             // The shot is tested against the enemy before the enemy is tested against the figure.
             // In the other order a life would be lost. The score goes from 10 to 40; with the
             // usual charge of 2 it would be 38.
             Score = 10;
             EnemyState = 1;
             EnemyX = EnemyY = 29;  // on the figure; the new shot at (27, 30) kills it
         },
         [](const std::string& name) {
             EXPECT_EQ(Kills, 1) << name << ": the new shot kills at once";
             EXPECT_EQ(Lives, 3) << name << ": no life lost";
             EXPECT_EQ(Score, 40) << name << ": 30 points, and the shot costs nothing";
         }},
        {"a shot fired as a bullet hits the figure costs nothing",
         {KeyZ},
         [] {
             // The bullet moves from y 28 to 29, onto the figure, which is thrown 25 px up from 29
             // to 4. The score must stay at 10 and not drop to 8.
             Score = 10;
             BulletsActive = 1;
             BulletCount = 1;
             BulletDir[0] = DirDown;
             BulletX[0] = 29;
             BulletY[0] = 28;  // moves onto the figure
         },
         [](const std::string& name) {
             EXPECT_EQ(Lives, 2) << name << ": the bullet hits";
             EXPECT_EQ(PlayerY, 4) << name << ": knocked back upwards";
             EXPECT_EQ(Score, 10) << name << ": no charge";
         }},
        {"the high score is compared after the charge",
         {KeyZ},
         [] {
             // HiScore 9 lies between the score before the charge, 10, and after it, 8. A
             // comparison made too early would raise it to 10 and set HiScoreReached.
             Score = 10;
             HiScore = 9;
         },
         [](const std::string& name) {
             EXPECT_EQ(Score, 8) << name << ": the shot costs 2";
             EXPECT_EQ(HiScore, 9) << name << ": the high score stays";
             EXPECT_EQ(HiScoreReached, 0) << name << ": not reached";
             auto texts = testkit::CallsNamed("DrawString");
             // Stops the case here if the count is wrong, because the next lines index both
             // entries.
             ASSERT_EQ(texts.size(), 2u) << name << ": the two status texts";
             EXPECT_EQ(texts[0].text, "SCORE:8") << name << ": the score shown after the charge";
             EXPECT_EQ(texts[1].text, "HI-SCORE:9") << name << ": the high score shown";
         }},
        {"the shot starts before the wrap and the wrap saves its cost",
         {KeyDown, KeyZ},
         [] {
             // The step takes y from 477 to 480, the shot starts one below at 481, and only then
             // does the wrap put the figure at -9. If the wrap came first, the shot would start at
             // -8.
             Score = 10;
             PlayerY = NextY = 477;
         },
         [](const std::string& name) {
             EXPECT_EQ(PlayerY, -9) << name << ": the figure wraps";
             EXPECT_EQ(ShotY, 481) << name << ": the shot starts from y 480";
             EXPECT_EQ(Score, 10) << name << ": no charge";
         }},
        {"the enemy chases the wrapped figure",
         {KeyRight},
         [] {
             // Seen from x 300 the figure is to the right before the wrap and to the left after
             // it, so the direction of the enemy's step tells which position it chased: 301 or
             // 299.
             PlayerX = NextX = 637;  // walks to 640 and wraps to -9
             EnemyState = 1;
             EnemyX = 300;
             EnemyY = 300;
             ChaseAxis = 0;
         },
         [](const std::string& name) {
             EXPECT_EQ(PlayerX, -9) << name << ": the figure wraps";
             EXPECT_EQ(EnemyX, 299) << name << ": the enemy steps left, towards -9";
         }},
        {"a new bullet moves once before it is drawn",
         {},
         [] {
             // Ten kills let the enemy fire. The bullet starts at (310, 310) and flies 50 px in
             // the same frame, so it ends at 260 or 360 on one axis, and the scene has to draw it
             // there.
             Kills = 10;
             Speed = 50;  // the enemy's roll is always 0
             EnemyState = 1;
             EnemyX = EnemyY = 300;
         },
         [](const std::string& name) {
             ASSERT_TRUE(BulletDir[0] >= 0 && BulletDir[0] <= 3) << name << ": fired";
             // A bullet moves on one axis only, so a change in either coordinate is enough.
             EXPECT_TRUE(BulletX[0] != 310 || BulletY[0] != 310)
                 << name << ": moved on from (310, 310)";
             auto all = Described();
             EXPECT_NE(std::find(all.begin(), all.end(), Draw(BulletX[0], BulletY[0], BulletGraph)),
                       all.end())
                 << name << ": drawn where it moved to";
         }},
    };
    for (const FrameCase& c : cases) {
        ResetPlayState();
        testkit::Reset();
        testkit::StopAtPresent(100000);
        // The previous case ended through Esc, which left this flag at 1. Without clearing it
        // RunPlayLoop would return before any call.
        QuitRequested = 0;
        // High enough that no case reaches it by accident; the case about the high score sets its
        // own value.
        HiScore = 1000;
        ChaseAxis = 5;  // no chase step unless a case asks for one
        c.setUp();
        // The case's keys are held until the first present and Esc from then on, so the loop plays
        // one frame with the keys and quits at the test after it.
        testkit::HoldKeys(0, 1, c.keys);
        testkit::HoldKeys(1, 100000, {KeyEsc});
        RunPlayLoop();
        EXPECT_EQ(testkit::Presents(), 1) << c.name << ": one frame played";
        c.check(std::string("one frame: ") + c.name);
    }
}

}  // namespace
