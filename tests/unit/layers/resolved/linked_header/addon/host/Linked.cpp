/*
 * Reaches Preferences.hpp through an addon/host path; Linked returns Preference's value.
 */
#include "addon/host/Preferences.hpp"
int Linked() { return Preference(); }
