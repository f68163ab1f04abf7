// Shared constants of the game: board size, piece identifiers, movement tables, set-up
// table, and the tuning values of animation, search and input.
#pragma once

// The board is the surface of a torus: both axes wrap around.
inline constexpr int MAX_X = 16;  // columns
inline constexpr int MAX_Y = 8;   // rows

// Player 0 is White and moves first, player 1 Black; 2 stands for "no player".
inline constexpr int MAX_SPIELER = 2;

// A piece's identifier is its index in its owner's array; 16 stands for "no piece".
inline constexpr int ANZ_FIGUREN = 16;
inline constexpr int KOENIG = 0;
inline constexpr int DAME = 1;
inline constexpr int LAEUFER1 = 2;
inline constexpr int LAEUFER2 = 3;
inline constexpr int TURM1 = 4;
inline constexpr int TURM2 = 5;
inline constexpr int SPRINGER1 = 6;
inline constexpr int SPRINGER2 = 7;
inline constexpr int BAUER1 = 8;
inline constexpr int BAUER2 = 9;
inline constexpr int BAUER3 = 10;
inline constexpr int BAUER4 = 11;
inline constexpr int BAUER5 = 12;
inline constexpr int BAUER6 = 13;
inline constexpr int BAUER7 = 14;
inline constexpr int BAUER8 = 15;

// Material value per piece identifier, used by the computer player.
inline constexpr float bewertung[ANZ_FIGUREN] = {1000000, 9, 6, 6, 6, 6, 4, 4,
                                                 1,       1, 1, 1, 1, 1, 1, 1};

// Movement types: 0 pawn towards lower columns, 1 pawn towards higher columns, 2 knight,
// 3 rook, 4 bishop, 5 queen, 6 king. The type also selects the piece's model.
inline constexpr int ANZ_TYPEN = 7;
inline constexpr const char* TYPEN[ANZ_TYPEN] = {"BauerL",  "BauerR", "Springer", "Turm",
                                                 "Laeufer", "Dame",   "Koenig"};

// Steps a piece may take along one direction; 0 means it slides (up to RECUR_MAX steps).
inline constexpr int RECUR_MAX = 32;
inline constexpr int rekursionsTiefe[ANZ_TYPEN] = {1, 1, 1, 0, 0, 0, 1};
inline constexpr int schlagRekursionsTiefe[ANZ_TYPEN] = {1, 1, 1, 0, 0, 0, 1};

// Move and capture directions per type, indexed [type][dy + 2][dx + 2]: a 5 x 5 grid
// centred on the piece, dx the column step and dy the row step.
inline constexpr bool bewegungen[ANZ_TYPEN][5][5] = {
    // 0 BauerL
    {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    // 1 BauerR
    {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    // 2 Springer
    {{0, 1, 0, 1, 0}, {1, 0, 0, 0, 1}, {0, 0, 0, 0, 0}, {1, 0, 0, 0, 1}, {0, 1, 0, 1, 0}},
    // 3 Turm
    {{0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 1, 0, 1, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}},
    // 4 Laeufer
    {{0, 0, 0, 0, 0}, {0, 1, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 1, 0, 1, 0}, {0, 0, 0, 0, 0}},
    // 5 Dame
    {{0, 0, 0, 0, 0}, {0, 1, 1, 1, 0}, {0, 1, 0, 1, 0}, {0, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
    // 6 Koenig
    {{0, 0, 0, 0, 0}, {0, 1, 1, 1, 0}, {0, 1, 0, 1, 0}, {0, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
};

// Pawns capture diagonally ahead; every other type captures the way it moves.
inline constexpr bool schlagBewegungen[ANZ_TYPEN][5][5] = {
    // 0 BauerL
    {{0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 0, 0, 0}},
    // 1 BauerR
    {{0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 0}},
    // 2 Springer
    {{0, 1, 0, 1, 0}, {1, 0, 0, 0, 1}, {0, 0, 0, 0, 0}, {1, 0, 0, 0, 1}, {0, 1, 0, 1, 0}},
    // 3 Turm
    {{0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 1, 0, 1, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}},
    // 4 Laeufer
    {{0, 0, 0, 0, 0}, {0, 1, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 1, 0, 1, 0}, {0, 0, 0, 0, 0}},
    // 5 Dame
    {{0, 0, 0, 0, 0}, {0, 1, 1, 1, 0}, {0, 1, 0, 1, 0}, {0, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
    // 6 Koenig
    {{0, 0, 0, 0, 0}, {0, 1, 1, 1, 0}, {0, 1, 0, 1, 0}, {0, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
};

// Set-up of one army, indexed [aufst_y][aufst_x]: (piece identifier, movement type), with
// identifier 16 for an empty cell. Player p's army stands at column 8 * p + aufst_x, so
// both armies have the same arrangement, White's in columns 2 to 5, Black's in 10 to 13.
inline constexpr int aufstellung[8][8][2] = {
    {{16, 0}, {16, 0}, {16, 0}, {16, 0}, {16, 0}, {16, 0}, {16, 0}, {16, 0}},
    {{16, 0}, {16, 0}, {16, 0}, {16, 0}, {16, 0}, {16, 0}, {16, 0}, {16, 0}},
    {{16, 0}, {16, 0}, {8, 0}, {4, 3}, {6, 2}, {12, 1}, {16, 0}, {16, 0}},
    {{16, 0}, {16, 0}, {9, 0}, {2, 4}, {1, 5}, {13, 1}, {16, 0}, {16, 0}},
    {{16, 0}, {16, 0}, {10, 0}, {3, 4}, {0, 6}, {14, 1}, {16, 0}, {16, 0}},
    {{16, 0}, {16, 0}, {11, 0}, {7, 2}, {5, 3}, {15, 1}, {16, 0}, {16, 0}},
    {{16, 0}, {16, 0}, {16, 0}, {16, 0}, {16, 0}, {16, 0}, {16, 0}, {16, 0}},
    {{16, 0}, {16, 0}, {16, 0}, {16, 0}, {16, 0}, {16, 0}, {16, 0}, {16, 0}},
};

// Animation: squares of path per second, and the height factor of the knight's arc.
inline constexpr float animationspeed = 2.0f;
inline constexpr float springerHoehe = 8.5f;

inline constexpr float PI = 3.1415927f;
inline constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;

// The ring as the game view draws it. A column of squares spans 360 / 16 degrees around the
// ring's axis and a row, a band around the tube, 360 / 8 degrees; the band's radians are
// the value the pieces have always been placed with, to the last bit, so that the picture
// stays the same.
inline constexpr float RING_COLUMN_DEGREES = 22.5f;
inline constexpr float RING_BAND_DEGREES = 45.0f;
inline constexpr float RING_BAND_RADIANS = 0.785398f;
// A piece at rest stands the ring's radius / 3.3 from the tube's centre line: a little
// inside the surface (the tube's radius is the ring's / 3), so that no base floats over it.
inline constexpr float PIECE_STAND_DIVISOR = 3.3f;

// Start values of maximising and minimising search nodes.
inline constexpr int SEARCHNODE_INIT_ISMAX = -50000000;
inline constexpr int SEARCHNODE_INIT_ISMIN = 50000000;

// Computer-player budget per frame, normally and while a mouse button is held.
inline constexpr float kiCPUtime = 15.0f;
inline constexpr float kiCPUtime_mousedown = 0.1f;

// Mouse states and buttons as the game view sees them.
inline constexpr int MOUSEDRAG = 255;
inline constexpr int MOUSEMOVE = 254;
inline constexpr int MOUSEDOWN = 0;
inline constexpr int MOUSEUP = 1;
inline constexpr int MOUSEBUTTON1 = 0;
inline constexpr int MOUSEBUTTON2 = 2;
inline constexpr int MOUSEBUTTON3 = 1;
inline constexpr int MOUSEBUTTONNONE = -1;

// First GL selection names of pieces and of squares.
inline constexpr int PIECES_OFFSET = 50;
inline constexpr int TORUS_OFFSET = 100;

inline constexpr bool DEBUGMODE = true;
inline constexpr bool treedebug = false;
