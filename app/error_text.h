// A failure in the user's language: the kind's words from the catalogue,
// the Windows path as it is, the reason as the host or the platform gave it.
// In English it is Error::message() to the letter.
#pragma once

#include <QString>

#include "platform/base/error.h"

namespace app {

QString errorText(const platform::Error& error);

}  // namespace app
