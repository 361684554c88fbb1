// A test may reach into either side.
#include "addon/services/Uses.hpp"
#include "simhost/core/Core.hpp"
#include <gtest/gtest.h>
