// A failure in the user's language: the kind's words and, when it is one of
// the platform's own, the reason from the catalogue; the Windows path as it
// is, and a reason made up of parts or given by the host (its strerror, in
// the language of the C locale) as it came. In English it is
// Error::message() to the letter.
#pragma once

#include <QString>

#include "platform/base/error.h"

namespace app {

QString errorText(const platform::Error& error);

}  // namespace app
