// Core here depends on nothing else and simply yields zero each time.
int Core() { return 0; }
