#include "simhost/api/Table.hpp"
