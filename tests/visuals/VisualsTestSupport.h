#pragma once
// Small helpers shared by the visuals tests: a temporary folder and whole-file reads/writes.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "common/TempFolder.h"

namespace visuals_test {

using testing_support::TempFolder;

}  // namespace visuals_test
