// HEADER stringizes its argument, so the include's path is produced by a macro.
#define HEADER(x) #x
#include HEADER(simhost/core/Preferences.hpp)
int Named() { return Preference(); }
