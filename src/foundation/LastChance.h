#pragma once
// What the program does when it is about to end on an error nobody handled: one action,
// registered by the window that holds the user's work (it saves a recovery copy).
#include <functional>

namespace leafline {

// Replaces the action (an empty function removes it).
void setLastChanceAction(std::function<void()> action);
// Runs the action once; whatever it throws is swallowed, as the program is ending anyway.
void runLastChanceAction();

} // namespace leafline
