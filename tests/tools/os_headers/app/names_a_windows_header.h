// clang-format off
// Refused on either system: the window never calls the system itself.
#include "platform/base/result.h"
  #  include <Windows.h>
