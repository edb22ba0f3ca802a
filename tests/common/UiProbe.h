#pragma once
// The host's UI probe (host/UiProbe.h) for the tests: the popup on a floor, the text of a tag, a
// press and settle, the rows of a list, read the same way a host script reads them.

#include "host/UiProbe.h"

namespace testing_support {
namespace probe = host::probe;
}  // namespace testing_support
