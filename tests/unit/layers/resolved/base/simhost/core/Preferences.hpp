/*
 * Declares Preference and includes Memory.hpp, so every includer sees Allocate as well.
 */
#pragma once
#include "platform/Memory.hpp"
int Preference();
