/*
 * Inline Calls forwards to Allocate, which Memory.hpp declares and Memory.cpp defines.
 */
#pragma once
#include "platform/Memory.hpp"
inline int Calls() { return Allocate(); }
