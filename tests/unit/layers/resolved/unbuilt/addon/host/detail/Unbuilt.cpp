// Its only line is prose rather than C++, so no compiler accepts this file.
this is not C++;
