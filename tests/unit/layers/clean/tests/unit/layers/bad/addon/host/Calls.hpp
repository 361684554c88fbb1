#include "simhost/core/Core.hpp"
#include "../services/Globals.hpp"
