/*
 * HostCalls forwards the header's inline Calls, so it returns Allocate's value of one.
 */
#include "addon/host/Calls.hpp"
int HostCalls() { return Calls(); }
