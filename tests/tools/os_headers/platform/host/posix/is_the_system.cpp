// clang-format off
// Allowed: the POSIX side of host/.
#include <fcntl.h>
#include <unistd.h>
