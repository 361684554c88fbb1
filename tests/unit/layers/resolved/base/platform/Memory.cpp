/*
 * Allocate, as declared in Memory.hpp, is defined here to always return one.
 */
#include "platform/Memory.hpp"
int Allocate() { return 1; }
