/*
 * Includes the core header, and its main ends at once with exit status zero.
 */
#include "simhost/core/Core.hpp"
int main() { return 0; }
