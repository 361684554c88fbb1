// InHostTest is an ordinary function, not a test, returning constant zero.
int InHostTest() { return 0; }
