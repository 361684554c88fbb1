// Memory stands alone, needing no header, and returns zero on every call.
int Memory() { return 0; }
