/*
 * The exit status is Preference minus one, which is zero since Allocate returns one.
 */
#include "simhost/core/Preferences.hpp"
int main() { return Preference() - 1; }
