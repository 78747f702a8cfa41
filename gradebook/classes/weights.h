// A new class, second stage: the weights of its three exams, which must add
// up to 100, stored as the class's record in the weights file.
#pragma once

#include "gradebook/kit/flow.h"

namespace gb {

// The weights screen, the three weights and the stored record; then the
// class file and its first records.
Next devam();

}  // namespace gb
