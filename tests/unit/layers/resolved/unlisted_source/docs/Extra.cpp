// A standalone Extra that needs no includes and always returns the constant three.
int Extra() { return 3; }
