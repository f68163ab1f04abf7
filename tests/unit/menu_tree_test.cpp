// The menus and their actions, worked through the menu engine's keys as a player would:
// the main menu before and during a game, the modes, the options and their captions, the
// worlds, restarting and quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_view.h"

using testsupport::GameView;

namespace {

std::vector<std::string> captions(const myMenuEntry* menu) {
    std::vector<std::string> out;
    for (const myMenuEntry* e = menu; e != nullptr; e = e->next)
        out.push_back(e->caption != nullptr ? e->caption : "");
    return out;
}

// Highlights the entry in `row` of the menu on screen and presses Return.
std::string choose(int row) {
    menu_active_entry = row;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(menu_keyb_handler(13, 0, 0));
    return testing::internal::GetCapturedStdout();
}

const std::vector<std::string> kStartModes = {
    "Single Player",      "Multiplayer Local", "Simulated Game", "Multiplayer Server",
    "Multiplayer Client", "Options",           "Exit Game"};

std::vector<std::string> running(bool ai) {
    std::vector<std::string> rows = {"Resume Game"};
    if (ai) rows.push_back("AI Level");
    rows.push_back("");
    rows.push_back("Restart Game");
    rows.insert(rows.end(), kStartModes.begin(), kStartModes.end());
    return rows;
}

}  // namespace

class MenuTree : public GameView {
protected:
    void SetUp() override {
        GameView::SetUp();
        menu_activated = true;
        menu_active_entry = 2;
    }
};

TEST_F(MenuTree, BeforeAGameTheMainMenuOffersTheWaysToStartOne) {
    EXPECT_STREQ(main_menu->title, "QUORVEL");
    EXPECT_EQ(captions(main_menu), kStartModes);
    EXPECT_EQ(main_menu->elements, 9);
    // Escape, and Return in a message menu, keep it on screen while no game runs.
    menu_keyb_handler(27, 0, 0);
    EXPECT_TRUE(menu_is_active());
    EXPECT_EQ(menu_root, main_menu);
    menu_root = notImplemented;
    choose(1);
    EXPECT_TRUE(menu_is_active());
    EXPECT_EQ(menu_root, main_menu);
}

TEST_F(MenuTree, EachModeSetsThePlayersAndRebuildsTheMainMenu) {
    struct Case {
        const char* what;
        std::vector<int> rows;  // chosen one after another from the main menu
        playerType white, black;
        bool ai;
        bool searching;  // the computer is to move and thinks at once
    } cases[] = {
        {"Single Player, White", {2, 2}, LOCAL, AI, true, false},
        {"Single Player, Black", {2, 3}, AI, LOCAL, true, true},
        {"Multiplayer Local", {3}, LOCAL, LOCAL, false, false},
        {"Simulated Game", {4}, AI, AI, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int row : c.rows) choose(row);
        EXPECT_FALSE(menu_is_active());
        EXPECT_EQ(view->config_Player1, c.white);
        EXPECT_EQ(view->config_Player2, c.black);
        EXPECT_EQ(view->myKI != nullptr, c.searching);
        EXPECT_EQ(view->enable_local_input, c.white == LOCAL);
        EXPECT_EQ(menu_root, main_menu);
        EXPECT_EQ(captions(main_menu), running(c.ai));
        EXPECT_EQ(main_menu->elements, c.ai ? 13 : 12);
        view->newGame();
    }
}

TEST_F(MenuTree, ChoosingAModeKeepsThePositionOnlyRestartSetsItUp) {
    choose(3);  // Multiplayer Local
    testing::internal::CaptureStdout();
    board->bewegen(5, 2, 7, 2);
    testing::internal::GetCapturedStdout();
    playerTurn = 1;
    whiteTime = 12;
    menu_activated = true;
    choose(5);  // Single Player, in the running menu of a local game
    choose(3);  // Black: the computer plays White, but Black is to move
    EXPECT_FALSE(board->mySpielData[7][2].istLeer());
    EXPECT_EQ(playerTurn, 1);
    EXPECT_EQ(view->myKI, nullptr);

    menu_activated = true;
    choose(5);  // Restart Game
    EXPECT_TRUE(board->mySpielData[7][2].istLeer());
    EXPECT_FALSE(board->mySpielData[5][2].istLeer());
    EXPECT_EQ(playerTurn, 0);
    EXPECT_EQ(whiteTime, 0);
    EXPECT_EQ(view->config_Player1, AI);
    EXPECT_NE(view->myKI, nullptr) << "the computer, now to move, thinks at once";
}

// After a king has been taken, choosing a way to play starts a new game from the opening with
// both clocks at zero; nothing of the finished game can be played on.
TEST_F(MenuTree, AModeChosenAfterTheGameIsOverStartsANewGame) {
    struct Case {
        const char* what;
        std::vector<int> rows;  // in the running menu of a local game, which the cases share
        playerType white, black;
        bool searching;
    } cases[] = {
        {"Single Player, Black", {5, 3}, AI, LOCAL, true},
        {"Single Player, White", {5, 2}, LOCAL, AI, false},
        {"Multiplayer Local", {6}, LOCAL, LOCAL, false},
        {"Simulated Game", {7}, AI, AI, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        choose(3);  // Multiplayer Local
        testing::internal::CaptureStdout();
        board->bewegen(5, 2, 7, 2);
        testing::internal::GetCapturedStdout();
        playerTurn = -2;  // Black's king has been taken
        whiteTime = 75;
        blackTime = 61;
        menu_activated = true;
        for (int row : c.rows) choose(row);
        EXPECT_FALSE(menu_is_active());
        EXPECT_EQ(playerTurn, 0);
        EXPECT_EQ(whiteTime, 0);
        EXPECT_EQ(blackTime, 0);
        EXPECT_TRUE(board->mySpielData[7][2].istLeer()) << "the opening again";
        EXPECT_FALSE(board->mySpielData[5][2].istLeer());
        EXPECT_EQ(view->config_Player1, c.white);
        EXPECT_EQ(view->config_Player2, c.black);
        EXPECT_EQ(view->myKI != nullptr, c.searching) << "the computer, if White, thinks at once";
        EXPECT_EQ(view->enable_local_input, c.white == LOCAL);
        view->newGame();
    }
}

TEST_F(MenuTree, TheOptionsShowTheCurrentValues) {
    choose(7);
    EXPECT_EQ(menu_root, options);
    EXPECT_EQ(captions(options),
              (std::vector<std::string>{"Choose A World", "AI Level (1)", "Move AI Immediately (0)",
                                        "Show Animations (1)"}));
    choose(3);  // AI Level
    EXPECT_EQ(menu_root, kiStrength);
    EXPECT_EQ(captions(kiStrength),
              (std::vector<std::string>{"Easy", "Normal", "Can You Conquer Me?"}));
    choose(3);  // Normal
    EXPECT_EQ(view->getKiLevel(), 2);
    menu_activated = true;
    choose(7);
    choose(5);  // Show Animations
    choose(3);  // No
    EXPECT_FALSE(view->anims);
    EXPECT_FALSE(board->animations);
    menu_activated = true;
    choose(7);
    choose(4);  // Move AI Immediately
    choose(2);  // Yes
    EXPECT_TRUE(view->move_immediately);
    menu_activated = true;
    choose(7);
    EXPECT_EQ(captions(options),
              (std::vector<std::string>{"Choose A World", "AI Level (2)", "Move AI Immediately (1)",
                                        "Show Animations (0)"}));
}

TEST_F(MenuTree, EveryWorldCanBeChosenByItsRow) {
    const char* names[] = {"Somewhere in the Alps", "The Team", "Living Room", "The Dark Valey"};
    choose(7);
    choose(2);
    EXPECT_EQ(menu_root, world_menu);
    EXPECT_STREQ(world_menu->title, "Choose A World");
    for (int k : {2, 3, 1, 0}) {
        menu_root = world_menu;
        menu_activated = true;
        const std::string out = choose(k + 2);
        EXPECT_EQ(out, std::string("Using world: \"") + names[k] + "\"\n");
        EXPECT_EQ(allWorlds()->currentWorld, k);
    }
    EXPECT_EQ(captions(world_menu),
              (std::vector<std::string>{names[0], names[1], names[2], names[3]}));
}

TEST_F(MenuTree, ABlankRowShowsNotImplementedAndQuittingCanBeCalledOff) {
    choose(3);  // Multiplayer Local
    menu_activated = true;
    choose(3);  // the blank row
    EXPECT_EQ(menu_root, notImplemented);
    EXPECT_TRUE(menu_is_active());
    choose(2);  // its single entry returns to the running game
    EXPECT_FALSE(menu_is_active());

    menu_activated = true;
    choose(11);  // Exit Game
    EXPECT_EQ(menu_root, yesNo);
    EXPECT_EQ(captions(yesNo), (std::vector<std::string>{"No", "Yes"}));
    choose(2);
    EXPECT_FALSE(menu_is_active());
    EXPECT_EQ(menu_root, main_menu);
}

TEST_F(MenuTree, ResumingWithMoveImmediatelyPlaysAShownMove) {
    choose(2);
    choose(3);  // Black: the computer plays White
    testing::internal::CaptureStdout();
    for (int i = 0; i < 100000 && view->myKI != nullptr; ++i) view->update();
    testing::internal::GetCapturedStdout();
    dropQueuedTexts();
    ASSERT_TRUE(view->bitfield_valid);
    EXPECT_EQ(playerTurn, 0);
    view->move_immediately = true;
    menu_activated = true;
    choose(2);  // Resume Game
    EXPECT_EQ(playerTurn, 1);
    EXPECT_TRUE(view->enable_local_input);
}
