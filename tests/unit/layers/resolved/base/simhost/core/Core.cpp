/*
 * Core returns Preference, which in turn yields Allocate's result, so Core gives one.
 */
#include "simhost/core/Preferences.hpp"
int Core() { return Preference(); }
