// clang-format off
// Refused: a room other than a per-system folder reaching the system.
#include <string>
#include <sys/stat.h>
