// A self-contained Entry that includes nothing and always returns zero.
int Entry() { return 0; }
