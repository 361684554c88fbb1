// NOTES expands to docs/Notes.hpp, so this computed include supplies Notes, which returns two.
#define NOTES "docs/Notes.hpp"
#include NOTES
int Noted() { return Notes(); }
