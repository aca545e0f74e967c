/*
 * Holds the game's position records, zeroed at start, beginning at record 0.
 */
#include "board/history.h"

GameRecord game_history[GAME_RECORDS];
int game_index = 0;
