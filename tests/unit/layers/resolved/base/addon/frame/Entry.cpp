/*
 * Entry adds one to the inline Calls, which returns Allocate's one, giving two.
 */
#include "addon/host/Calls.hpp"
int Entry() { return Calls() + 1; }
