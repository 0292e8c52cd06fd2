#pragma once

#include <string>

// Tells the player that something could not be saved (the learning record, the level defaults): a box
// titled kAppTitle that holds up the whole program until it is answered, since it may come while no
// window of the program is in front.
void ShowSaveFailure(const std::string& text);
