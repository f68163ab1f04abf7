"""The menu worked with keys and the middle button: arrows move the highlight round,
Return chooses, Escape goes back to the main menu, and Escape or the middle button show
and hide the menu during a game."""
from quorvel_e2e import MAIN_MENU, anchored, assert_menu, assert_text, entry_point, running_menu

OPTIONS = ["Choose A World", "AI Level (1)", "Move AI Immediately (0)", "Show Animations (1)"]


def turn_line(shot):
    """The turn line shows at the bottom: texts are only drawn while no menu shows."""
    text = "It's white's turn now"
    assert_text(shot, text, *anchored(text, "center-lower"))


def test_arrows_return_and_escape_work_the_menu(game):
    game.key("Down", "Down")
    game.eventually(lambda s: assert_menu(s, "QUORVEL", MAIN_MENU, highlighted=2))
    game.key("Up", "Up", "Up")  # past the first entry to the last
    game.eventually(lambda s: assert_menu(s, "QUORVEL", MAIN_MENU, highlighted=6))
    game.key("Up", "Return")
    # The highlight stays in its row and is wrapped into the shorter menu: the first.
    game.eventually(lambda s: assert_menu(s, "Options", OPTIONS, highlighted=0))
    game.key("Escape")  # back to the main menu, which stays while no game runs
    game.eventually(lambda s: assert_menu(s, "QUORVEL", MAIN_MENU, highlighted=0))


def test_escape_and_the_middle_button_show_and_hide_the_menu_in_a_game(game):
    # The highlight stays in the row of the last choice, the blank row of the running menu.
    game.click(*entry_point(1, 7))  # Multiplayer Local
    game.eventually(turn_line)
    game.key("Escape")
    game.eventually(lambda s: assert_menu(s, "QUORVEL", running_menu(False), highlighted=1))
    game.key("Escape")
    game.eventually(turn_line)
    game.click(100, 400, button=2)
    game.eventually(lambda s: assert_menu(s, "QUORVEL", running_menu(False), highlighted=1))
    game.click(100, 400, button=2)
    game.eventually(turn_line)
