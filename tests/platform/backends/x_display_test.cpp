// DISPLAY names and the X server's answer to a connection setup, read into
// the words of the message for a display that cannot be used.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backends/x_display.h"

namespace {

using platform::DisplayName;

TEST(XDisplay, DisplayNames) {
  struct Case {
    const char* display;
    std::optional<DisplayName> expected;
  };
  // The host is empty for a local display, and "unix" counts as local too. The screen after the
  // point is dropped, so ":91.0" is display 91. In "[::1]:2" the last colon is the one that
  // splits. An empty result means the name cannot be read, as when anything but a screen follows
  // the number.
  const Case cases[] = {
      {":0", DisplayName{"", 0}},
      {":91.0", DisplayName{"", 91}},
      {"unix:3", DisplayName{"", 3}},
      {"localhost:10.0", DisplayName{"localhost", 10}},
      {"[::1]:2", DisplayName{"[::1]", 2}},
      {"", std::nullopt},
      {"bogus", std::nullopt},
      {":", std::nullopt},
      {":x", std::nullopt},
      {":1x", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::parse_display(c.display), c.expected) << c.display;
}

// A reply: status, reason length, protocol 11.0, the additional data's
// length in 4-byte units, then the reason.
std::vector<unsigned char> reply(unsigned char status, unsigned char reason_length,
                                 unsigned short extra_units, const std::string& reason) {
  std::vector<unsigned char> r(8 + reason.size(), 0);
  r[0] = status;
  // Passed apart from the reason, so a row can claim a length the reply does not hold.
  r[1] = reason_length;
  r[2] = 11;
  // Low byte first: 17 units are stored as 17, 0.
  r[6] = static_cast<unsigned char>(extra_units & 255);
  r[7] = static_cast<unsigned char>(extra_units >> 8);
  for (std::size_t i = 0; i < reason.size(); ++i) r[8 + i] = static_cast<unsigned char>(reason[i]);
  return r;
}

TEST(XDisplay, SetupReplies) {
  const std::string auth = "Authorization required, but no authorization protocol specified\n";
  struct Case {
    const char* what;
    std::vector<unsigned char> reply;
    std::optional<std::string> expected;
  };
  // Status 0 takes its reason by the length byte, which leaves out the two filler spaces; status 2
  // has none and goes by the units, 2 * 4 = 8 bytes. Trailing line ends and zeros are dropped. A
  // claimed 200 bytes stops at the three present, and three bytes in all are less than the header
  // of eight, so no reason is given.
  const Case cases[] = {
      {"success", reply(1, 0, 0, std::string(32, 'x')), std::nullopt},
      {"failed with a reason", reply(0, static_cast<unsigned char>(auth.size()), 17, auth + "  "),
       "refused the connection: Authorization required, but no authorization protocol specified"},
      {"authenticate, padded", reply(2, 0, 2, std::string("No way\0\0", 8)),
       "refused the connection: No way"},
      {"a reason longer than the reply", reply(0, 200, 50, "cut"), "refused the connection: cut"},
      {"nothing read", {}, "refused the connection"},
      {"too short", {0, 5, 11}, "refused the connection"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::setup_refusal(c.reply), c.expected) << c.what;
}

}  // namespace
