// HostTest is a plain function with no includes; it returns zero always.
int HostTest() { return 0; }
