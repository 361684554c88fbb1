/* A single sentence of prose, not C, so this file cannot be compiled. */
this is not C either;
