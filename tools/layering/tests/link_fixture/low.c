/* Gives the fixture one external C function that returns zero. */
int low(void) { return 0; }
