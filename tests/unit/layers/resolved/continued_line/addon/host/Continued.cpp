/*
 * The backslash continues this include onto the next line; Continued returns Preference().
 */
#include \
  "simhost/core/Preferences.hpp"
int Continued() { return Preference(); }
