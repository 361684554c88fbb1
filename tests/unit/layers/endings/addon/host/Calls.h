#pragma once
#include <simhost/core/SimHost.hpp>
