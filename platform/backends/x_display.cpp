/*
 * Finds out why an X display cannot be used by making a client's first contact with it. The
 * display name is parsed, a local or TCP socket is connected, a setup request is sent and the
 * start of the reply is read. Each step that fails ends in its own sentence, and an empty string
 * means the server accepted. The connect functions return -1 and leave the cause in errno, so it
 * must survive their cleanup calls.
 */
#include "platform/backends/x_display.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// A socket that closes itself.
struct Socket {
  int fd = -1;
  // Owns the descriptor, so a Socket must not be copied: both copies would close the same number.
  ~Socket() {
    if (fd >= 0) ::close(fd);
  }
};

// Limits each single wait to two seconds, not the whole exchange. It has to come before connect,
// which on Linux also obeys the send timeout.
void bound_waits(int fd) {
  timeval limit{2, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// This computer's socket of display n: the file, then the abstract name
// the X servers of Linux listen on as well. errno tells a failure.
int connect_local(int n) {
  // At most 27 characters even for the longest int, well within sun_path.
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
  int file_error = 0;
  for (const bool abstract : {false, true}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts with a zero byte, which the cleared address already holds, so the
    // path is copied one place further on.
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.c_str(), path.size());
    // In an abstract name every counted byte belongs to the name, so passing sizeof address would
    // ask for a different socket. Display 0 has a path of 17 characters, and the abstract form
    // counts 18.
    const socklen_t size =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    bound_waits(fd);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0) return fd;
    if (!abstract) file_error = errno;  // the file's reason is the one to tell
    ::close(fd);
  }
  // The second attempt and close may have changed errno since the file's failure was saved.
  errno = file_error;
  return -1;
}

int connect_tcp(const std::string& host, int n) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // getaddrinfo reports through its own codes, so errno is set by hand for the caller's message.
  // Display 1 is port 6001.
  if (::getaddrinfo(host.c_str(), std::to_string(6000 + n).c_str(), &hints, &found) != 0) {
    errno = EHOSTUNREACH;
    return -1;
  }
  int fd = -1;
  // Tries the host's addresses in turn until one connects; a failed one puts fd back to -1 so that
  // the loop goes on.
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (fd < 0) continue;
    bound_waits(fd);
    if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      // close may overwrite errno, so connect's reason is carried across it.
      const int error = errno;
      ::close(fd);
      fd = -1;
      errno = error;
    }
  }
  ::freeaddrinfo(found);
  return fd;
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

std::optional<DisplayName> parse_display(std::string_view display) {
  // The last colon divides, so a host may contain colons itself: "::1:0" is host "::1", display 0.
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  DisplayName name{std::string(display.substr(0, colon)), 0};
  if (name.host == "unix") name.host.clear();
  const std::string_view rest = display.substr(colon + 1);
  const char* end = rest.data() + rest.size();
  const auto [stop, error] = std::from_chars(rest.data(), end, name.number);
  // The number must be followed by the end or a dot: "localhost:10.0" gives 10, while ":0abc" is
  // rejected. The screen after the dot is not checked.
  if (error != std::errc{} || stop == rest.data() || (stop != end && *stop != '.')) {
    return std::nullopt;
  }
  return name;
}

std::optional<std::string> setup_refusal(std::span<const unsigned char> reply) {
  if (!reply.empty() && reply[0] == 1) return std::nullopt;  // Success
  std::string reason;
  if (reply.size() >= 8) {
    // Failed: the reason's length in byte 1; Authenticate: in the
    // additional data's length (bytes 6-7, 4-byte units). Both from byte 8.
    const std::size_t length =
        reply[0] == 0 ? reply[1] : 4u * (reply[6] | static_cast<std::size_t>(reply[7]) << 8);
    // The length is the server's claim and may exceed what was read, so it is cut to the bytes at
    // hand. An Authenticate reply with 5, 0 in bytes 6-7 claims 20 bytes.
    const std::size_t n = std::min(length, reply.size() - 8);
    reason.assign(reinterpret_cast<const char*>(reply.data()) + 8, n);
  }
  reason = trimmed(reason);
  return "refused the connection" + (reason.empty() ? std::string() : ": " + reason);
}

std::string x_display_problem(const std::string& display) {
  const std::optional<DisplayName> name = parse_display(display);
  if (!name) return "DISPLAY=" + display + " is not an X display name";
  Socket socket{name->host.empty() ? connect_local(name->number)
                                   : connect_tcp(name->host, name->number)};
  if (socket.fd < 0) {
    return "no X server answers at DISPLAY=" + display + " (" + std::strerror(errno) + ")";
  }
  // A setup request without authorization, little-endian, protocol 11.0.
  const unsigned char request[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (::write(socket.fd, request, sizeof request) != static_cast<ssize_t>(sizeof request)) {
    return "the X server at DISPLAY=" + display + " closed the connection";
  }
  std::vector<unsigned char> reply(512);
  // One read is enough for a Failed reply, at most 8 + 255 bytes. A timeout or a closed connection
  // leaves the reply empty, which setup_refusal reports as a refusal without a reason.
  const ssize_t got = ::read(socket.fd, reply.data(), reply.size());
  reply.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  const std::optional<std::string> refusal = setup_refusal(reply);
  if (!refusal) return "";
  return "the X server at DISPLAY=" + display + " " + *refusal +
         " (XAUTHORITY and xhost decide who may connect)";
}

}  // namespace platform
