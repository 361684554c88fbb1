#include "addon/services/Globals.hpp"
