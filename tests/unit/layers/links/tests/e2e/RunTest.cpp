// RunTest takes no arguments, includes nothing and hands back zero unconditionally.
int RunTest() { return 0; }
