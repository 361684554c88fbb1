#include "simhost/ui/User.hpp"
