// Defines Calls with no includes or calls; its result is always zero.
int Calls() { return 0; }
