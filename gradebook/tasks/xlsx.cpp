#include "gradebook/tasks/xlsx.h"

#ifndef __EMSCRIPTEN__
#include <zlib.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/files/cp857.h"
#include "platform/files/host_file.h"

namespace gb::tasks {
namespace {

// A part of the workbook larger than this is not inflated: a roster's sheet
// is a few tens of megabytes at most, and a zip can claim any size.
constexpr std::size_t kMostPartBytes = 512u << 20;
// Cells past these are not kept (as sheets.cpp keeps them).
constexpr std::size_t kMostColumns = 256, kMostRows = 40000;

std::uint32_t le(std::string_view bytes, std::size_t at, int size) {
  if (at + static_cast<std::size_t>(size) > bytes.size()) return 0;
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// ---- The zip ------------------------------------------------------------

struct Member {
  std::uint32_t method = 0, packed = 0, size = 0, header = 0;
};

// The member named `name` from the zip's central directory.
std::optional<Member> find_member(std::string_view zip, std::string_view name) {
  // The end record, within its 22 bytes and a comment of at most 65,535 from the end.
  if (zip.size() < 22) return std::nullopt;
  const std::size_t lowest = zip.size() > 65557 ? zip.size() - 65557 : 0;
  std::size_t end = zip.size() - 22;
  while (le(zip, end, 4) != 0x06054b50) {
    if (end == lowest) return std::nullopt;
    --end;
  }
  std::size_t at = le(zip, end + 16, 4);
  for (std::uint32_t count = le(zip, end + 10, 2); count > 0 && le(zip, at, 4) == 0x02014b50;
       --count) {
    const std::size_t name_size = le(zip, at + 28, 2);
    if (zip.substr(std::min(zip.size(), at + 46), name_size) == name) {
      return Member{le(zip, at + 10, 2), le(zip, at + 20, 4), le(zip, at + 24, 4),
                    le(zip, at + 42, 4)};
    }
    at += 46 + name_size + le(zip, at + 30, 2) + le(zip, at + 32, 2);
  }
  return std::nullopt;
}

// Where a member's packed bytes are, and how they are packed.
struct Packed {
  std::string_view bytes;
  std::uint32_t method = 0, size = 0;
};

std::optional<Packed> packed_member(std::string_view zip, std::string_view name) {
  const auto m = find_member(zip, name);
  if (!m || m->size > kMostPartBytes || le(zip, m->header, 4) != 0x04034b50) return std::nullopt;
  const std::size_t data = m->header + 30 + le(zip, m->header + 26, 2) + le(zip, m->header + 28, 2);
  if (data + m->packed > zip.size()) return std::nullopt;
  if (m->method != 0 && m->method != 8) return std::nullopt;
  return Packed{zip.substr(data, m->packed), m->method, m->size};
}

// A member's deflated bytes inflated a piece at a time. A large one is
// inflated on a thread of its own, a few pieces ahead of their reader, so
// that inflating a sheet and reading its XML take the time of the longer
// of the two rather than of both; a small one (or where no thread can be
// started) as its pieces are asked for, in one piece of its size. The
// pieces' room is made first.
class Inflater {
 public:
  static constexpr std::size_t kPiece = 128u << 10, kPieces = 4;
  static constexpr std::size_t kAlongside = 1u << 20;  // the least inflated on a thread

  explicit Inflater(const Packed& member) : size_(member.size) {
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.bytes.data()));
    z_.avail_in = static_cast<uInt>(member.bytes.size());
    if (inflateInit2(&z_, -MAX_WBITS) != Z_OK) {
      ended_ = true;
      return;
    }
    started_ = true;
    const bool alongside = member.size >= kAlongside;
    // One byte more than a small member claims, for its stream's end.
    piece_ = alongside ? kPiece : std::min<std::size_t>(kPiece, std::size_t{member.size} + 1);
    count_ = alongside ? kPieces : 1;
    room_ = std::make_unique_for_overwrite<char[]>(piece_ * count_);
    platform::prefault(room_.get(), piece_ * count_);  // every piece is filled
    if (!alongside) return;
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      // Then inflated as asked for.
    }
  }
  ~Inflater() {
    if (thread_.joinable()) {
      {
        const std::lock_guard lock(mutex_);
        stop_ = true;
      }
      changed_.notify_all();
      thread_.join();
    }
    if (started_) inflateEnd(&z_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // The next piece, valid till release(), and whether it is the last of a
  // whole stream; false when there is none (the last was read, or the
  // stream is damaged).
  bool next(std::string_view& piece, bool& last) {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable() && taken_ == made_ && !ended_) fill(made_ % count_, lock);
    changed_.wait(lock, [&] { return taken_ < made_ || ended_; });
    if (taken_ == made_) return false;
    const std::size_t at = taken_++ % count_;
    piece = std::string_view(room_.get() + at * piece_, sizes_[at]);
    last = ended_ && taken_ == made_ && whole_;
    return true;
  }
  // The piece from next() is read: its room may be filled again.
  void release() {
    {
      const std::lock_guard lock(mutex_);
      ++released_;
    }
    changed_.notify_all();
  }
  // Once every piece was read: whether the stream ended as a stream must,
  // holding as many bytes as it claims.
  bool whole() {
    const std::lock_guard lock(mutex_);
    return ended_ && whole_ && taken_ == made_;
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    while (!ended_) {
      changed_.wait(lock, [&] { return stop_ || made_ - released_ < count_; });
      if (stop_) return;
      fill(made_ % count_, lock);
      changed_.notify_all();
    }
  }
  // Inflates the next piece into the room at `at`, `lock` let go meanwhile
  // (the room is no piece the reader holds, and z_ is the filler's alone).
  void fill(std::size_t at, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    z_.next_out = reinterpret_cast<Bytef*>(room_.get() + at * piece_);
    z_.avail_out = static_cast<uInt>(piece_);
    int status = Z_OK;
    while (status == Z_OK && z_.avail_out > 0) status = inflate(&z_, Z_NO_FLUSH);
    // More than it claims is as damaged as less.
    const bool damaged = (status != Z_OK && status != Z_STREAM_END) || z_.total_out > size_;
    const bool end = status == Z_STREAM_END && !damaged;
    lock.lock();
    if (!damaged) sizes_[at] = piece_ - z_.avail_out, ++made_;
    ended_ = end || damaged;
    whole_ = end && z_.total_out == size_;
  }

  z_stream z_{};
  std::uint32_t size_;
  bool started_ = false;
  std::size_t piece_ = 0, count_ = 0;  // the bytes of a piece, and how many there are
  std::unique_ptr<char[]> room_;       // the pieces' room, one after another
  std::array<std::size_t, kPieces> sizes_{};
  std::mutex mutex_;
  std::condition_variable changed_;
  // Pieces made, taken by the reader and given back; and how it ended.
  std::size_t made_ = 0, taken_ = 0, released_ = 0;
  bool ended_ = false, whole_ = false, stop_ = false;
  std::thread thread_;
};

// Reads the bytes a window left unused, `seam`, with only as much of the
// next piece as they need. Where the rest of the piece is to be read in
// place from; npos when the whole piece went into the seam.
template <class Take>
std::size_t read_seam(std::string& seam, std::string_view piece, bool last, Take& take) {
  for (std::size_t lent = 0;;) {
    const std::size_t before = seam.size() - lent;  // the bytes of the windows before
    const std::size_t more =
        std::min(piece.size() - lent, std::max<std::size_t>(seam.size(), 4096));
    seam.append(piece.substr(lent, more));
    lent += more;
    const bool all = lent == piece.size();
    const std::size_t used = std::min(seam.size(), take(std::string_view(seam), last && all));
    if (all) {
      seam.erase(0, used);
      return std::string_view::npos;
    }
    if (used >= before) {
      seam.clear();
      return used - before;
    }
    seam.erase(0, used);
  }
}

// Hands the member's bytes to `take(window, last)` as they inflate, a
// window at a time, so that a large sheet is never all in memory. `take`
// says how many bytes of the window it used; the rest comes again at the
// front of the next window. False for none or one that is damaged.
template <class Take>
bool inflate_member(std::string_view zip, std::string_view name, Take take) {
  const auto m = packed_member(zip, name);
  if (!m) return false;
  if (m->method == 0) {
    take(m->bytes, true);
    return true;
  }
  Inflater inflater(*m);
  std::string seam;
  std::string_view piece;
  bool last = false;
  while (inflater.next(piece, last)) {
    const std::size_t from = seam.empty() ? 0 : read_seam(seam, piece, last, take);
    if (from != std::string_view::npos) {
      const std::string_view rest = piece.substr(from);
      seam.assign(rest.substr(std::min(rest.size(), take(rest, last))));
    }
    inflater.release();
    if (last) break;
  }
  return inflater.whole();
}

// The member's bytes, inflated; nothing for none or one that is damaged.
std::optional<std::string> member(std::string_view zip, std::string_view name) {
  std::string out;
  const bool read = inflate_member(zip, name, [&](std::string_view bytes, bool) {
    out += bytes;
    return bytes.size();
  });
  if (!read) return std::nullopt;
  return out;
}

// ---- XML ----------------------------------------------------------------

// Where `c` is in `text` from `from` on, or npos: sixteen bytes at a
// time where the processor can, since the short and ever-changing spans
// between a sheet's tags make a loop of one byte at a time guess wrong at
// nearly every end.
std::size_t next_of(std::string_view text, char c, std::size_t from) {
  const char* const first = text.data();
  const char* const last = first + text.size();
  const char* p = first + std::min(from, text.size());
#ifdef __SSE2__
  const __m128i wanted = _mm_set1_epi8(c);
  for (; last - p >= 16; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted));
    if (found != 0) return static_cast<std::size_t>(p - first) + __builtin_ctz(found);
  }
#endif
  for (; p != last; ++p) {
    if (*p == c) return static_cast<std::size_t>(p - first);
  }
  return std::string_view::npos;
}

// Whether `text` holds `what` at `at`. Inline, so that for the few bytes
// of a tag's name known here the compiler compares them in a load or two.
[[gnu::always_inline]] inline bool holds_at(std::string_view text, std::size_t at,
                                            std::string_view what) {
  if (at > text.size() || text.size() - at < what.size()) return false;
  return std::memcmp(text.data() + at, what.data(), what.size()) == 0;
}

bool same(std::string_view a, std::string_view b) {
  return a.size() == b.size() && holds_at(a, 0, b);
}

bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One tag at a time: its name, its attributes, whether it closes.
class Tags {
 public:
  // `xml` whole, or (`last` false) a piece that more of the text follows:
  // then a tag cut at its end is left for the next piece.
  explicit Tags(std::string_view xml, bool last = true) : xml_(xml), last_(last) {}
  // The next tag; false at the end. Comments, declarations and
  // processing instructions are passed over.
  bool next() {
    while (true) {
      // In a sheet a tag most often follows the one before at once.
      const std::size_t open =
          at_ < xml_.size() && xml_[at_] == '<' ? at_ : next_of(xml_, '<', at_);
      if (open == std::string_view::npos) return false;
      text_start_ = at_;
      text_end_ = open;
      if (!last_ && open + 9 > xml_.size()) return false;  // "<![CDATA[" may be cut
      if (open + 1 < xml_.size() && xml_[open + 1] == '!') {
        if (xml_.compare(open, 4, "<!--") == 0) {
          if (!skip_to(open, "-->")) return false;
          continue;
        }
        if (xml_.compare(open, 9, "<![CDATA[") == 0) {
          if (!skip_to(open, "]]>")) return false;
          continue;
        }
      }
      const std::size_t close = next_of(xml_, '>', open);
      if (close == std::string_view::npos) {
        if (last_) at_ = xml_.size();
        return false;
      }
      tag_ = xml_.substr(open + 1, close - open - 1);
      at_ = close + 1;
      if (tag_.empty() || tag_[0] == '?' || tag_[0] == '!') continue;
      closing_ = tag_[0] == '/';
      empty_ = tag_.back() == '/';
      if (closing_) tag_.remove_prefix(1);
      if (empty_) tag_.remove_suffix(1);
      find_name();
      return true;
    }
  }
  // The name without its prefix ("x:c" is "c").
  std::string_view name() const { return name_; }
  bool closing() const { return closing_; }
  bool empty() const { return empty_; }
  // An attribute's raw value ("" when it has none).
  std::string_view attribute(std::string_view key) const {
    std::string_view value;
    attributes({{key, &value}});
    return value;
  }
  // The raw values of the attributes asked for, the tag read once from its
  // name on: NAME="VALUE" pairs between spaces. One not there is left as it is.
  void attributes(
      std::initializer_list<std::pair<std::string_view, std::string_view*>> wanted) const {
    std::size_t at = name_end_;
    while (at < tag_.size()) {
      while (at < tag_.size() && space(tag_[at])) ++at;
      const std::size_t name = at;
      while (at < tag_.size() && tag_[at] != '=' && !space(tag_[at])) ++at;
      if (at + 1 >= tag_.size() || tag_[at] != '=') return;
      const std::size_t end = next_of(tag_, tag_[at + 1], at + 2);
      if (end == std::string_view::npos) return;
      const std::string_view found = tag_.substr(name, at - name);
      for (const auto& [key, value] : wanted) {
        if (same(found, key)) {
          *value = tag_.substr(at + 2, end - at - 2);
        }
      }
      at = end + 1;
    }
  }
  // The text between the tag before and this one.
  std::string_view text_before() const { return xml_.substr(text_start_, text_end_ - text_start_); }
  // How much of the text the tags read so far took.
  std::size_t used() const { return at_; }
  // The text not read yet, and a step past the first `bytes` of it.
  std::string_view rest() const { return xml_.substr(at_); }
  void skip(std::size_t bytes) { at_ += bytes; }

 private:
  void find_name() {
    std::size_t end = 0, colon = std::string_view::npos;
    for (; end < tag_.size() && !space(tag_[end]); ++end) {
      if (tag_[end] == ':' && colon == std::string_view::npos) colon = end;
    }
    name_end_ = end;
    name_ = colon == std::string_view::npos ? tag_.substr(0, end)
                                            : tag_.substr(colon + 1, end - colon - 1);
  }
  // Past the next `end` from `from`; false when a piece with more to come
  // does not hold it.
  bool skip_to(std::size_t from, std::string_view end) {
    const std::size_t found = xml_.find(end, from);
    if (found == std::string_view::npos && !last_) return false;
    at_ = found == std::string_view::npos ? xml_.size() : found + end.size();
    return true;
  }
  std::string_view xml_, tag_, name_;
  bool last_ = true;
  std::size_t at_ = 0, text_start_ = 0, text_end_ = 0, name_end_ = 0;
  bool closing_ = false, empty_ = false;
};

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// XML's entities and OOXML's "_xHHHH_" escapes decoded onto `out`.
void decode(std::string_view text, std::string& out) {
  if (std::none_of(text.begin(), text.end(), [](char c) { return c == '&' || c == '_'; })) {
    out += text;
    return;
  }
  constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == '&') {
      const std::string_view rest = text.substr(at);
      const auto named = std::find_if(std::begin(kEntities), std::end(kEntities),
                                      [&](const auto& e) { return rest.starts_with(e.first); });
      if (named != std::end(kEntities)) {
        out += named->second;
        at += named->first.size();
        continue;
      }
      const std::size_t semicolon = rest.find(';');
      if (rest.starts_with("&#") && semicolon != std::string_view::npos) {
        const bool hex = rest.size() > 2 && (rest[2] == 'x' || rest[2] == 'X');
        std::uint32_t value = 0;
        const char* first = rest.data() + (hex ? 3 : 2);
        const auto read = std::from_chars(first, rest.data() + semicolon, value, hex ? 16 : 10);
        if (read.ec == std::errc() && read.ptr == rest.data() + semicolon && value < 0x110000) {
          append_utf8(out, value);
          at += semicolon + 1;
          continue;
        }
      }
    } else if (c == '_' && at + 6 < text.size() && text[at + 1] == 'x' && text[at + 6] == '_') {
      std::uint32_t value = 0;
      const char* first = text.data() + at + 2;
      const auto read = std::from_chars(first, first + 4, value, 16);
      if (read.ec == std::errc() && read.ptr == first + 4) {
        append_utf8(out, value);
        at += 7;
        continue;
      }
    }
    out += c;
    ++at;
  }
}

// ---- The workbook -------------------------------------------------------

bool digit(char c) { return c >= '0' && c <= '9'; }

// Is `raw` already the shortest text of its number: a whole number, or
// one of at least 1 with a fraction, in at most 15 digits (a double holds
// any 15 as they are), no zero leading and none trailing its fraction?
bool shortest_already(std::string_view raw) {
  if (raw.empty() || raw.size() > 16 || (raw[0] == '0' && raw.size() > 1)) return false;
  std::size_t point = raw.size();  // the first '.' after a digit
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '.' && point == raw.size() && i > 0) {
      point = i;
    } else if (!digit(raw[i])) {
      return false;
    }
  }
  if (point == raw.size()) return raw.size() < 16;
  return raw[0] != '0' && point + 1 < raw.size() && raw.back() != '0';
}

std::string number_text(std::string_view raw) {
  std::string text(raw);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size()) return text;
  char out[32];
  return std::string(out, std::to_chars(out, out + sizeof out, value).ptr);
}

bool line_break(char c) { return c == '\n' || c == '\r'; }

// A set of bytes, looked up at once.
class ByteSet {
 public:
  constexpr explicit ByteSet(std::string_view bytes) {
    for (const char c : bytes) has_[static_cast<unsigned char>(c)] = true;
  }
  bool has(char c) const { return has_[static_cast<unsigned char>(c)]; }
  // Where the first of the set is in `text` from `from` on (its size for
  // none): a byte at a time, for the few bytes of a name or a value.
  std::size_t first_in(std::string_view text, std::size_t from) const {
    while (from < text.size() && !has(text[from])) ++from;
    return from;
  }

 private:
  bool has_[256] = {};
};

constexpr ByteSet kSpaces(" \t\r\n");
constexpr ByteSet kNameEnds(" \t\r\n=>/");
// A '>' in a value ends the tag as Tags reads it.
constexpr ByteSet kValueEnds("\"'>");
// A cell's text ends at a '<'; an entity, an escape or a line break is
// read the long way.
constexpr ByteSet kTextEnds("<&_\r\n");

// The strings of xl/sharedStrings.xml as it inflates, kept in `cells` as a
// cell has them (a line break as a space): each <si>'s <t> texts, its
// phonetic runs (<rPh>) left out.
class SharedStrings {
 public:
  explicit SharedStrings(SheetCells& cells) : cells_(cells) {}

  // The next piece of the XML; how much of it was read.
  std::size_t read(std::string_view xml, bool last) {
    Tags tags(xml, last);
    while (true) {
      if (quick_string(tags)) continue;
      if (!tags.next()) break;
      step(tags);
    }
    return tags.used();
  }
  std::vector<SheetCells::Kept> take() {
    finish();
    return std::move(strings_);
  }

 private:
  void step(const Tags& tags) {
    const std::string_view name = tags.name();
    if (name == "si" && !tags.closing()) {
      finish();
      any_ = true;
    } else if (name == "rPh") {
      phonetic_ = !tags.closing() && !tags.empty();
    } else if (name == "t") {
      if (tags.closing() && in_text_ && !phonetic_ && any_) decode(tags.text_before(), text_);
      in_text_ = !tags.closing() && !tags.empty();
    }
  }
  // A string of one plain text, <si><t>TEXT</t></si>, read at once.
  bool quick_string(Tags& tags) {
    static constexpr std::string_view kOpen = "<si><t>", kClose = "</t></si>";
    const std::string_view rest = tags.rest();
    if (phonetic_ || !holds_at(rest, 0, kOpen)) return false;
    const std::size_t end = kTextEnds.first_in(rest, kOpen.size());
    if (end == rest.size() || rest[end] != '<' || !holds_at(rest, end, kClose)) return false;
    finish();
    any_ = true;
    text_.assign(rest.substr(kOpen.size(), end - kOpen.size()));
    in_text_ = false;
    tags.skip(end + kClose.size());
    return true;
  }
  void finish() {
    std::replace_if(text_.begin(), text_.end(), line_break, ' ');
    if (any_) strings_.push_back(cells_.keep(text_));
    text_.clear();
  }

  SheetCells& cells_;
  std::vector<SheetCells::Kept> strings_;
  std::string text_;
  bool any_ = false, phonetic_ = false, in_text_ = false;
};

// "B7" as its column and row from 0; false when it is not an address.
bool address_of(std::string_view text, std::size_t& column, std::size_t& row) {
  std::size_t at = 0, c = 0, r = 0;
  for (; at < text.size() && text[at] >= 'A' && text[at] <= 'Z' && c < 1u << 20; ++at) {
    c = c * 26 + static_cast<std::size_t>(text[at] - 'A' + 1);
  }
  for (std::size_t digits = at; digits < text.size() && r < 1u << 24; ++digits) {
    if (text[digits] < '0' || text[digits] > '9') return false;
    r = r * 10 + static_cast<std::size_t>(text[digits] - '0');
  }
  if (c == 0 || r == 0 || at == text.size()) return false;
  column = c - 1;
  row = r - 1;
  return true;
}

// The attributes of a tag in their plain form, ` NAME="VALUE"` after each
// other, the tag's name read, up to its end ("/>" or ">"). Where a tag is
// in any other form (or the text ends first) ends() is false and the tag
// is left to Tags, which reads every form.
class PlainAttributes {
 public:
  // `text` from just past the tag's name.
  explicit PlainAttributes(std::string_view text) : text_(text) {}
  // The next NAME and VALUE; false at the tag's end or at a form not plain.
  bool next(std::string_view& name, std::string_view& value) {
    if (at_ >= text_.size() || !kSpaces.has(text_[at_])) return end_here();
    while (at_ < text_.size() && kSpaces.has(text_[at_])) ++at_;
    const std::size_t start = at_;
    at_ = kNameEnds.first_in(text_, at_);
    if (at_ + 1 >= text_.size() || at_ == start || text_[at_] != '=') return end_here();
    const char quote = text_[at_ + 1];
    if (quote != '"' && quote != '\'') return end_here();
    const std::size_t end = kValueEnds.first_in(text_, at_ + 2);
    if (end == text_.size() || text_[end] != quote) return end_here();
    name = text_.substr(start, at_ - start);
    value = text_.substr(at_ + 2, end - at_ - 2);
    at_ = end + 1;
    return true;
  }
  // Whether the tag ended plainly, and as an empty one ("/>"); how much of
  // the text it took.
  bool ends() const { return ends_; }
  bool empty() const { return empty_; }
  std::size_t used() const { return at_; }

 private:
  bool end_here() {
    empty_ = holds_at(text_, at_, "/>");
    ends_ = empty_ || holds_at(text_, at_, ">");
    at_ += empty_ ? 2 : 1;
    return false;
  }
  std::string_view text_;
  std::size_t at_ = 0;
  bool ends_ = false, empty_ = false;
};

// Where the first of the bytes `Bytes` is from `p` on (`end` for none):
// sixteen bytes at a time where the processor can and the text is that
// long, since an attribute's value or a cell's text is most often a few
// bytes to a dozen.
template <char... Bytes>
const char* first_of(const char* p, const char* end) {
#ifdef __SSE2__
  if (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int mask = _mm_movemask_epi8((_mm_cmpeq_epi8(bytes, _mm_set1_epi8(Bytes)) | ...));
    if (mask != 0) return p + __builtin_ctz(mask);
    p += 16;
  }
#endif
  while (p != end && ((*p != Bytes) && ...)) ++p;
  return p;
}

// A cell's attributes in the form nearly every writer gives them, each a
// space, a one-letter name and a value in double quotes, to the tag's end
// (">" or "/>"): r= into `address` and t= into `type`, the rest passed
// over. How many bytes of `text` (from just past the tag's name) the tag
// took, or 0 for any other form, which PlainAttributes reads the same way.
std::size_t short_attributes(std::string_view text, std::string_view& address,
                             std::string_view& type, bool& empty) {
  const char* const first = text.data();
  const char* const end = first + text.size();
  const char* p = first;
  while (end - p >= 4 && p[0] == ' ' && p[1] >= 'a' && p[1] <= 'z' && p[2] == '=' && p[3] == '"') {
    const char* value = p + 4;
    const char* q = first_of<'"', '\'', '>'>(value, end);
    if (q == end || *q != '"') return 0;
    if (p[1] == 'r') address = std::string_view(value, static_cast<std::size_t>(q - value));
    if (p[1] == 't') type = std::string_view(value, static_cast<std::size_t>(q - value));
    p = q + 1;
  }
  if (p != end && *p == '>') {
    empty = false;
    return static_cast<std::size_t>(p + 1 - first);
  }
  if (end - p >= 2 && p[0] == '/' && p[1] == '>') {
    empty = true;
    return static_cast<std::size_t>(p + 2 - first);
  }
  return 0;
}

// The cells of a sheet's XML as they come, into `cells`.
class SheetReader {
 public:
  SheetReader(const std::vector<SheetCells::Kept>& strings, SheetCells& cells)
      : strings_(strings), cells_(cells) {}

  // The next piece of the sheet's XML; how much of it was read.
  std::size_t read(std::string_view xml, bool last) {
    Tags tags(xml, last);
    while (true) {
      if (quick_cell(tags) || quick_row(tags)) continue;
      if (!tags.next()) break;
      step(tags);
    }
    return tags.used();
  }

 private:
  enum class Tag { kRow, kCell, kValue, kPhonetic, kOther };

  // Which of the tags the reader minds `name` is ("v" and "t" both hold a
  // cell's text), without a call to compare for each.
  static Tag tag_of(std::string_view name) {
    switch (name.size()) {
      case 1:
        return name[0] == 'c'                     ? Tag::kCell
               : name[0] == 'v' || name[0] == 't' ? Tag::kValue
                                                  : Tag::kOther;
      case 3:
        return same(name, "row") ? Tag::kRow : same(name, "rPh") ? Tag::kPhonetic : Tag::kOther;
      default:
        return Tag::kOther;
    }
  }

  void step(Tags& tags) {
    switch (tag_of(tags.name())) {
      case Tag::kRow:
        if (!tags.closing()) start_row(tags.attribute("r"));
        break;
      case Tag::kCell:
        if (tags.closing()) {
          end_cell(text_);
        } else {
          start_cell(tags);
        }
        break;
      case Tag::kValue:
        if (tags.closing() && !skipping_) decode(tags.text_before(), text_);
        break;
      case Tag::kPhonetic:  // a phonetic run's <t> is no part of the text
        skipping_ = !tags.closing() && !tags.empty();
        break;
      case Tag::kOther:
        break;
    }
  }

  void start_row(std::string_view number) {
    std::size_t r = 0;
    const bool given =
        std::from_chars(number.data(), number.data() + number.size(), r).ec == std::errc() && r > 0;
    row_ = given ? r - 1 : row_ + 1;
    column_ = 0;
  }

  // A cell's place and type from its r="..." and t="...".
  void place_cell(std::string_view address, std::string_view type) {
    std::size_t c = 0, r = 0;
    if (address_of(address, c, r)) {
      column_ = c;
      row_ = r;
    }
    type_ = type_of(type);
  }

  void start_cell(Tags& tags) {
    std::string_view address, type;
    tags.attributes({{"r", &address}, {"t", &type}});
    place_cell(address, type);
    text_.clear();
    if (tags.empty()) ++column_;
  }

  // A row's tag in its plain form, or its end, read at once; false,
  // nothing read, for any other form.
  bool quick_row(Tags& tags) {
    const std::string_view rest = tags.rest();
    if (holds_at(rest, 0, "</row>")) {
      tags.skip(6);
      return true;
    }
    if (!holds_at(rest, 0, "<row")) return false;
    // Most often its number is its first attribute, and no other is
    // named r: then the rest of the tag need not be read.
    const std::size_t close = next_of(rest, '>', 4);
    if (close == std::string_view::npos) return false;
    const std::string_view tag = rest.substr(4, close - 4);
    PlainAttributes first(tag);
    std::string_view name, value, number;
    if (first.next(name, value) && same(name, "r") &&
        tag.find("r=", first.used()) == std::string_view::npos) {
      start_row(value);
      tags.skip(close + 1);
      return true;
    }
    PlainAttributes attributes(rest.substr(4));
    while (attributes.next(name, value)) {
      if (same(name, "r")) number = value;
    }
    if (!attributes.ends()) return false;
    start_row(number);
    tags.skip(4 + attributes.used());
    return true;
  }

  // A cell in the form nearly every cell of a sheet has, its tag plain and
  // its text one <v> or one inline <is><t>, read at once; false, nothing
  // read, for any other, which is then read tag by tag.
  bool quick_cell(Tags& tags) {
    static constexpr std::string_view kValueOpen = "<v>", kValueClose = "</v></c>";
    static constexpr std::string_view kInlineOpen = "<is><t>", kInlineClose = "</t></is></c>";
    const std::string_view rest = tags.rest();
    if (rest.size() < 3 || rest[0] != '<' || rest[1] != 'c') return false;
    std::string_view address, type;
    bool empty = false;
    std::size_t used = short_attributes(rest.substr(2), address, type, empty);
    if (used == 0) {
      PlainAttributes attributes(rest.substr(2));
      std::string_view name, value;
      address = type = {};
      while (attributes.next(name, value)) {
        if (same(name, "r")) address = value;
        if (same(name, "t")) type = value;
      }
      if (!attributes.ends()) return false;
      used = attributes.used();
      empty = attributes.empty();
    }
    const std::size_t start = 2 + used;
    if (empty) {
      place_cell(address, type);
      ++column_;
      tags.skip(start);
      return true;
    }
    // Each form's tags named as constants, so that they are compared inline.
    const bool value = holds_at(rest, start, kValueOpen);
    if (!value && !holds_at(rest, start, kInlineOpen)) return false;
    const std::size_t from = start + (value ? kValueOpen : kInlineOpen).size();
    // A cell's text ends at a '<'; an entity, an escape or a line break is
    // read the long way.
    std::size_t end = static_cast<std::size_t>(
        first_of<'<', '&', '_', '\r', '\n'>(rest.data() + from, rest.data() + rest.size()) -
        rest.data());
    const bool plain = end < rest.size() && rest[end] == '<';
    if (!plain) end = next_of(rest, '<', end);
    if (end == std::string_view::npos ||
        !(value ? holds_at(rest, end, kValueClose) : holds_at(rest, end, kInlineClose))) {
      return false;
    }
    place_cell(address, type);
    const std::string_view raw = rest.substr(from, end - from);
    if (!plain &&
        std::any_of(raw.begin(), raw.end(), [](char c) { return c == '&' || c == '_'; })) {
      decoded_.clear();
      decode(raw, decoded_);
      end_cell(decoded_);
    } else {
      end_cell(raw, plain);
    }
    tags.skip(end + (value ? kValueClose : kInlineClose).size());
    return true;
  }

  // `one_line`: the text is known to hold no line break.
  void end_cell(std::string_view text, bool one_line = false) {
    put(text, one_line);
    ++column_;
  }

  // What a cell's t="..." says its text is.
  enum class Type { kNumber, kShared, kBool, kText };

  static Type type_of(std::string_view t) {
    if (t.empty()) return Type::kNumber;
    if (same(t, "s")) return Type::kShared;
    if (same(t, "b")) return Type::kBool;
    if (t == "inlineStr" || t == "str" || t == "e" || t == "d") return Type::kText;
    return Type::kNumber;
  }

  // The cell's text made of what its tags held, put in its place.
  void put(std::string_view text, bool one_line) {
    if (row_ > kMostRows || column_ >= kMostColumns) return;
    switch (type_) {
      case Type::kShared: {
        std::size_t index = 0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), index);
        if (read.ec == std::errc() && index < strings_.size() && strings_[index].size > 0) {
          cells_.put(row_, column_, strings_[index]);
        }
        return;
      }
      case Type::kBool:
        if (text == "1" || text == "0") text = text == "1" ? "TRUE" : "FALSE";
        break;
      case Type::kText:
        break;
      case Type::kNumber:
        if (!shortest_already(text)) {
          // "83.70" is the shortest text of its number without its trailing
          // zeros when "83.7" is, and then needs no trip through a double.
          const std::string_view cut = text.substr(0, text.find_last_not_of('0') + 1);
          if (cut.size() < text.size() && cut.find('.') != std::string_view::npos &&
              shortest_already(cut)) {
            text = cut;
          } else {
            made_ = number_text(text);
            text = made_;
          }
        }
        break;
    }
    if (text.empty()) return;
    if (!one_line && std::any_of(text.begin(), text.end(), line_break)) {
      made_ = std::string(text);  // `text` may be made_ itself
      std::replace_if(made_.begin(), made_.end(), line_break, ' ');
      text = made_;
    }
    cells_.put(row_, column_, text);
  }

  const std::vector<SheetCells::Kept>& strings_;
  SheetCells& cells_;
  std::size_t row_ = SIZE_MAX, column_ = 0;  // SIZE_MAX + 1 is the first row
  Type type_ = Type::kNumber;
  std::string text_, decoded_, made_;  // made_: a text made here of the one read
  bool skipping_ = false;
};

struct SheetEntry {
  std::string name, part;
};

// Where a relationship's target is, from the workbook's folder.
std::string part_of(std::string_view target) {
  if (target.starts_with("/")) return std::string(target.substr(1));
  return "xl/" + std::string(target);
}

std::optional<std::vector<SheetEntry>> sheets_of(std::string_view zip, std::string& error) {
  const auto book = member(zip, "xl/workbook.xml");
  if (!book) {
    error = "cannot be read as a workbook: its xl/workbook.xml is missing or damaged";
    return std::nullopt;
  }
  const std::string rels = member(zip, "xl/_rels/workbook.xml.rels").value_or("");
  std::vector<SheetEntry> sheets;
  Tags tags(*book);
  while (tags.next()) {
    if (tags.name() != "sheet" || tags.closing()) continue;
    SheetEntry entry;
    decode(tags.attribute("name"), entry.name);
    const std::string_view id = tags.attribute("r:id");
    Tags links(rels);
    while (links.next()) {
      if (links.name() == "Relationship" && links.attribute("Id") == id) {
        entry.part = part_of(links.attribute("Target"));
      }
    }
    if (entry.part.empty())
      entry.part = "xl/worksheets/sheet" + std::to_string(sheets.size() + 1) + ".xml";
    sheets.push_back(std::move(entry));
  }
  return sheets;
}

// Room in `cells` for a sheet of `size` bytes and its shared strings of
// `strings`: a cell takes 15 bytes of the sheet at the least
// (<c><v>1</v></c>), and its text fewer than its XML. Room not used costs
// no memory; the sizes a zip claims are held to what a class's roster
// needs at most (more grows as it comes).
void reserve_for(SheetCells& cells, std::size_t size, std::size_t strings) {
  constexpr std::size_t kMostCells = (kMostRows + 1) * 16, kMostBytes = 64u << 20;
  cells.reserve(std::min(size / 15, kMostCells), std::min(size / 2 + strings, kMostBytes));
}

}  // namespace

std::optional<std::vector<std::string>> xlsx_sheet_names(std::string_view bytes,
                                                         std::string& error) {
  const auto sheets = sheets_of(bytes, error);
  if (!sheets) return std::nullopt;
  std::vector<std::string> names;
  for (const SheetEntry& s : *sheets) names.push_back(s.name);
  return names;
}

std::optional<SheetCells> xlsx_sheet_cells(std::string_view bytes, std::size_t place,
                                           std::string& error) {
  const auto sheets = sheets_of(bytes, error);
  if (!sheets) return std::nullopt;
  if (place >= sheets->size()) {
    error = "has no sheet " + std::to_string(place + 1);
    return std::nullopt;
  }
  const std::string& part = (*sheets)[place].part;
  constexpr std::string_view kStrings = "xl/sharedStrings.xml";
  SheetCells cells;
  if (const auto sheet = packed_member(bytes, part)) {
    const auto strings = packed_member(bytes, kStrings);
    reserve_for(cells, sheet->size, strings ? strings->size : 0);
  }
  SharedStrings strings(cells);
  const bool read = inflate_member(
      bytes, kStrings, [&](std::string_view xml, bool last) { return strings.read(xml, last); });
  // A workbook without them (or with them damaged) has none.
  const std::vector<SheetCells::Kept> shared =
      read ? strings.take() : std::vector<SheetCells::Kept>{};
  SheetReader reader(shared, cells);
  if (!inflate_member(bytes, part,
                      [&](std::string_view xml, bool last) { return reader.read(xml, last); })) {
    error = "cannot be read as a workbook: its " + part + " is missing or damaged";
    return std::nullopt;
  }
  cells.settle();
  return cells;
}

}  // namespace gb::tasks
#endif
