/*
 * Pulls a .txt file in through #include; UsesSlots then returns Preference().
 */
#include "addon/host/Slots.txt"
int UsesSlots() { return Preference(); }
