// Announcements to speech-dispatcher, the service the desktop's screen
// reader speaks through, in Turkish; a part in another language (pawnboard's
// English line) in that language.
#pragma once

#include <memory>
#include <string>

#include "platform/picture/narrator.h"

namespace platform {

// A sink for the speech-dispatcher that $SPEECHD_ADDRESS (or the session's
// default) names; none, with the reason, when none answers.
std::unique_ptr<speech::Sink> speech_dispatcher(const std::string& client, std::string& reason);

}  // namespace platform
