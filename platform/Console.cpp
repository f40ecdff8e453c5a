/*
 * Tells whether a C stream writes to a terminal, through its file descriptor.
 */
#include "platform/Console.h"

#include <unistd.h>

bool IsTerminal(std::FILE* out)
{
    // isatty gives 1 only for a terminal, and 0 otherwise or on error.
    return isatty(fileno(out)) == 1;
}
