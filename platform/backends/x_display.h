// Why an X display cannot be used, in words: when SDL finds no display it
// only says that no video device is available, and Xlib prints at most a
// line of its own. This connects to the display as a client would and
// reads the server's answer: nothing listening, or a server that refused.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// DISPLAY as "[host]:number[.screen]"; "unix" and an empty host are this
// computer's socket.
struct DisplayName {
  std::string host;
  int number = 0;
  friend bool operator==(const DisplayName&, const DisplayName&) = default;
};
std::optional<DisplayName> parse_display(std::string_view display);

// The server's first reply to a connection setup: its refusal in words
// ("refused the connection: Authorization required ..."), or nothing when
// it accepted. A reply too short to read is a refusal without a reason.
std::optional<std::string> setup_refusal(std::span<const unsigned char> reply);

// Connects to the display (within a second or two) and tells what is
// wrong: nothing answers there, or the server refused; "" when the server
// accepts a client, so the trouble lies elsewhere.
std::string x_display_problem(const std::string& display);

}  // namespace platform
