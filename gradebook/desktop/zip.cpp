/*
 * Builds and reads zip archives in memory. Writing appends each entry's local header and body to
 * one buffer and its central header to another, then joins them with the end record last, so the
 * offsets kept from the first pass can be used in the second. Reading goes the other way: it finds
 * the end record from the back, follows it to the central headers, and from each of those reaches
 * the local header and the body. One entry that fails a check fails the whole archive.
 */
#include "gradebook/desktop/zip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace gb::desktop {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kLocalHeader = 0x04034b50, kCentralHeader = 0x02014b50,
                        kEndRecord = 0x06054b50;
constexpr std::uint16_t kUtf8Flag = 1u << 11, kUnicodePath = 0x7075;
constexpr std::uint16_t kStored = 0, kDeflated = 8;
constexpr std::uint16_t kVersion = 20;         // 2.0: deflate
constexpr std::uint16_t kMadeByUnix = 0x0314;  // Unix, 2.0

// Low byte first, as zip stores its numbers; bits above the sixteenth are dropped.
void put16(Bytes& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& out, std::uint32_t v) {
  put16(out, v & 0xFFFFu);
  put16(out, v >> 16);
}
void put(Bytes& out, const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}

std::uint32_t crc_of(const void* data, std::size_t size) {
  return static_cast<std::uint32_t>(
      crc32(0, static_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

// DOS time and date, local time, as every unzip shows them.
std::uint32_t dos_stamp(std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  // The year field counts from 1980 and can't go lower, so earlier times become its first day.
  if (t.tm_year < 80) return (1u << 5) | 1u;  // 1980-01-01
  // 2024-03-05 10:20:31 gives date 44 << 9 | 3 << 5 | 5 = 22629 and time 10 << 11 | 20 << 5 | 15 =
  // 21135; seconds are kept in steps of two.
  const unsigned date = ((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday;
  const unsigned time = (t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2);
  return (date << 16) | time;
}

// Raw deflate (no zlib header), or nothing when it would not be smaller.
std::optional<Bytes> deflated(const Bytes& data) {
  z_stream z{};
  if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  // With deflateBound's room a single Z_FINISH call can complete the stream, so no loop is needed
  // and any other result is a failure.
  Bytes out(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int done = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  // A tie counts as no gain. Empty data ends here too, since even an empty stream takes some
  // bytes.
  if (done != Z_STREAM_END || out.size() >= data.size()) return std::nullopt;
  return out;
}

// The Unicode Path field: version 1, the CRC of the header's name, the name.
Bytes unicode_path(const std::string& name) {
  Bytes field;
  put16(field, kUnicodePath);
  // The length leaves out the four bytes of id and length: 1 for the version, 4 for the CRC, then
  // the name. "zermin/ALI.DAT" has 14 bytes, so 19 is written and the field takes 23.
  put16(field, static_cast<unsigned>(5 + name.size()));
  field.push_back(1);
  put32(field, crc_of(name.data(), name.size()));
  put(field, name.data(), name.size());
  return field;
}

// What write_local finds out about an entry and write_central must repeat exactly; offset is where
// the local header starts.
struct Written {
  std::uint32_t offset, crc, packed, size, stamp;
  std::uint16_t method;
};

// The fields a local header and its central one share, from the flags to
// the extra field's length.
void put_shared_fields(Bytes& out, const ZipEntry& e, const Bytes& extra, const Written& w) {
  put16(out, kUtf8Flag);
  put16(out, w.method);
  put32(out, w.stamp);
  put32(out, w.crc);
  put32(out, w.packed);
  put32(out, w.size);
  put16(out, static_cast<unsigned>(e.path.size()));
  put16(out, static_cast<unsigned>(extra.size()));
}

Written write_local(Bytes& out, const ZipEntry& e, const Bytes& extra) {
  const auto packed = deflated(e.data);
  const Bytes& body = packed ? *packed : e.data;
  // Taken before anything is appended, so out.size() is still the header's own position. The CRC
  // is of the unpacked data, whichever body is written.
  Written w{static_cast<std::uint32_t>(out.size()),
            crc_of(e.data.data(), e.data.size()),
            static_cast<std::uint32_t>(body.size()),
            static_cast<std::uint32_t>(e.data.size()),
            dos_stamp(e.modified),
            packed ? kDeflated : kStored};
  put32(out, kLocalHeader);
  put16(out, kVersion);
  put_shared_fields(out, e, extra, w);
  put(out, e.path.data(), e.path.size());
  put(out, extra.data(), extra.size());
  put(out, body.data(), body.size());
  return w;
}

void write_central(Bytes& out, const ZipEntry& e, const Bytes& extra, const Written& w) {
  put32(out, kCentralHeader);
  put16(out, kMadeByUnix);
  put16(out, kVersion);
  put_shared_fields(out, e, extra, w);
  put16(out, 0);               // comment
  put16(out, 0);               // disk
  put16(out, 0);               // internal attributes
  // The high half holds a Unix mode, which readers take as such because kMadeByUnix names the
  // system.
  put32(out, 0100644u << 16);  // a regular file, rw-r--r--
  put32(out, w.offset);
  put(out, e.path.data(), e.path.size());
  put(out, extra.data(), extra.size());
}

// ---- Reading -----------------------------------------------------------------

struct Reader {
  const Bytes& b;
  // Compared by subtraction because at + n could wrap round. u16 and u32 check nothing themselves,
  // so a caller must have established the range first.
  bool has(std::size_t at, std::size_t n) const { return at <= b.size() && n <= b.size() - at; }
  unsigned u16(std::size_t at) const { return b[at] | (b[at + 1] << 8); }
  std::uint32_t u32(std::size_t at) const {
    return u16(at) | (static_cast<std::uint32_t>(u16(at + 2)) << 16);
  }
};

std::optional<std::size_t> end_record(const Reader& r) {
  if (r.b.size() < 22) return std::nullopt;
  // The record is 22 bytes and may be followed by a comment of up to 65535, so the search needs to
  // go no further back.
  const std::size_t lowest = r.b.size() > 22 + 0xFFFF ? r.b.size() - 22 - 0xFFFF : 0;
  // Starts one too high because at-- lowers it before the body runs: with 22 bytes it starts at 1
  // and tests only position 0.
  for (std::size_t at = r.b.size() - 22 + 1; at-- > lowest;) {
    if (r.u32(at) == kEndRecord) return at;
  }
  return std::nullopt;
}

std::optional<Bytes> inflated(const std::uint8_t* data, std::size_t size, std::size_t expected) {
  Bytes out(expected);
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int done = inflate(&z, Z_FINISH);
  // Both tests are needed: a stream longer than expected runs out of room before its end, a
  // shorter one ends with total_out too small.
  const bool whole = done == Z_STREAM_END && z.total_out == expected;
  inflateEnd(&z);
  return whole ? std::optional(out) : std::nullopt;
}

// Sets error only for an entry that is too large; other failures leave it to unzip. next is
// meaningful only when an entry is returned.
std::optional<ZipEntry> entry_at(const Reader& r, std::size_t central, std::size_t& next,
                                 std::size_t largest, std::string& error) {
  if (!r.has(central, 46) || r.u32(central) != kCentralHeader) return std::nullopt;
  const unsigned method = r.u16(central + 10), name_size = r.u16(central + 28),
                 extra_size = r.u16(central + 30), comment = r.u16(central + 32);
  const std::uint32_t crc = r.u32(central + 16), packed = r.u32(central + 20),
                      size = r.u32(central + 24), local = r.u32(central + 42);
  next = central + 46 + name_size + extra_size + comment;
  if (!r.has(central + 46, name_size) || !r.has(local, 30) || r.u32(local) != kLocalHeader) {
    return std::nullopt;
  }
  ZipEntry e;
  e.path.assign(reinterpret_cast<const char*>(&r.b[central + 46]), name_size);
  // Must come before inflated, which allocates the size the header claims.
  if (size > largest) {
    error = e.path + ": larger than " + std::to_string(largest) + " bytes";
    return std::nullopt;
  }
  // The local header's own lengths count here, as its extra field may differ in size from the
  // central one.
  const std::size_t body = local + 30 + r.u16(local + 26) + r.u16(local + 28);
  if (!r.has(body, packed)) return std::nullopt;
  // Only packed bytes were checked to be there; their being equal makes copying size bytes stay in
  // range.
  if (method == kStored && packed == size) {
    e.data.assign(r.b.begin() + std::ptrdiff_t(body), r.b.begin() + std::ptrdiff_t(body + size));
  } else if (method == kDeflated) {
    auto data = inflated(&r.b[body], packed, size);
    if (!data) return std::nullopt;
    e.data = std::move(*data);
  } else {
    return std::nullopt;
  }
  if (crc_of(e.data.data(), e.data.size()) != crc) return std::nullopt;
  return e;
}

}  // namespace

std::vector<std::uint8_t> zip(const std::vector<ZipEntry>& entries) {
  Bytes out, central;
  for (const ZipEntry& e : entries) {
    const Bytes extra = unicode_path(e.path);
    // write_local runs first, as an argument, and its result gives the central header its offset.
    write_central(central, e, extra, write_local(out, e, extra));
  }
  const auto at = static_cast<std::uint32_t>(out.size());
  put(out, central.data(), central.size());
  put32(out, kEndRecord);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<unsigned>(entries.size()));
  put16(out, static_cast<unsigned>(entries.size()));
  put32(out, static_cast<std::uint32_t>(central.size()));
  put32(out, at);
  put16(out, 0);
  return out;
}

std::optional<std::vector<ZipEntry>> unzip(const std::vector<std::uint8_t>& bytes,
                                           std::size_t largest, std::string& error) {
  const Reader r{bytes};
  const auto end = end_record(r);
  if (!end) {
    error = "not a zip archive";
    return std::nullopt;
  }
  std::vector<ZipEntry> entries;
  // With no entries the loop is skipped and the result is an empty list, not a failure.
  std::size_t at = r.u32(*end + 16);
  for (unsigned i = 0, n = r.u16(*end + 10); i < n; ++i) {
    std::size_t next = 0;
    auto entry = entry_at(r, at, next, largest, error);
    if (!entry) {
      // A text already in error would be kept, so callers pass it in empty.
      if (error.empty()) error = "a damaged zip archive";
      return std::nullopt;
    }
    // Folders are dropped only after passing the same checks, so a damaged one still fails the
    // archive.
    if (!entry->path.ends_with('/')) entries.push_back(std::move(*entry));
    at = next;
  }
  return entries;
}

}  // namespace gb::desktop
