#pragma once

#include "platform/Window.h"

// Game › "Review &Due (N)...": a Game of the pairs of the record's TileSet that are due, most overdue
// first, then of new pairs within the day's limit ([Defaults] NewPerDay), until a Screen is full.

// Brings the item's count of due pairs up to date (the menu is about to open). Without a TileSet to
// count in the item reads "Review &Due...".
void RefreshReviewDueItem(plat::WindowId mainWindow);

// Starts the review Game, titled "-- Review". When nothing is due and the day's new pairs are played,
// a box says when the next pair falls due and offers new pairs beyond the day's limit. 0.
int ReviewDueCommand(plat::WindowId mainWindow);
