#include "gradebook/kit/settings.h"

namespace gb {

std::string contact = "orvek@velkora.com.tr";

}  // namespace gb
