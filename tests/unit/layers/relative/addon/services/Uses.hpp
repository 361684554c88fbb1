#pragma once
#include "Globals.hpp"
#include "addon/host/../services/Globals.hpp"
