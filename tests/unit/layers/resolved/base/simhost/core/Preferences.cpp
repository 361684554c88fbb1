/*
 * Preference forwards to Allocate, reached through Preferences.hpp's include of Memory.hpp.
 */
#include "simhost/core/Preferences.hpp"
int Preference() { return Allocate(); }
