#include "simhost/core/SimHost.hpp"
