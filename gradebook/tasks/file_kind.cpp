/*
 * Tells from a file's bytes, never from its name, whether a roster can be read from it and how.
 * nature_of looks at the opening bytes first: a zip or a compound file is searched for the names
 * inside it, and other known formats are refused by their signature. What is left is text unless
 * its zero bytes rule that out. A refusal carries a Turkish message that says what the file is
 * and, as a rule, what to save it as.
 */
#include "gradebook/tasks/file_kind.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace gb::tasks {
namespace {

constexpr char kSaveAs[] = "; tabloyu .xlsx ya da .csv olarak kaydedin";

// Searches the raw bytes without unpacking anything, which works because a zip keeps its members'
// names uncompressed.
bool has(std::string_view bytes, std::string_view part) {
  return bytes.find(part) != std::string_view::npos;
}

// A name as a compound file's directory holds it: UTF-16, little-endian.
std::string utf16_of(std::string_view ascii) {
  // Right for ASCII only: "Book" becomes B 0 o 0 o 0 k 0.
  std::string out;
  for (const char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// `what` has to fit after "bu bir", and the advice brings its own semicolon. Messages of another
// shape are built without this function.
FileNature refused(std::string what, std::string_view advice = kSaveAs) {
  return {FileKind::kUnreadable, "bu bir " + what + std::string(advice)};
}

// A zip: the names of its members tell what made it.
FileNature zip_nature(std::string_view bytes) {
  // An OpenDocument file stores its "mimetype" member first and uncompressed, so the member's name
  // and its content stand side by side. The 12 bytes taken after them are enough for
  // "presentation", the longest type tested.
  constexpr std::string_view kOdf = "mimetypeapplication/vnd.oasis.opendocument.";
  const std::size_t odf = bytes.find(kOdf);
  if (odf != std::string_view::npos) {
    const std::string_view type = bytes.substr(odf + kOdf.size(), 12);
    if (type.starts_with("spreadsheet")) return {FileKind::kOds, ""};
    if (type.starts_with("text")) return refused("metin belgesi (ODT)");
    if (type.starts_with("presentation")) return refused("sunu (ODP)");
    return refused("OpenDocument belgesi, tablo değil");
  }
  if (has(bytes, "xl/workbook.xml")) return {FileKind::kXlsx, ""};
  if (has(bytes, "xl/workbook.bin")) {
    return refused("ikili Excel çalışma kitabı (.xlsb)", "; tabloyu .xlsx olarak kaydedin");
  }
  if (has(bytes, "word/document")) return refused("Word belgesi");
  if (has(bytes, "ppt/presentation")) return refused("PowerPoint sunusu");
  return refused("zip arşivi", "; içindeki tabloyu çıkarıp .xlsx ya da .csv olarak verin");
}

// A compound file (Office 97-2003): the streams its directory names.
FileNature compound_nature(std::string_view bytes) {
  // Comes first because an encrypted .xlsx is itself a compound file, with the real workbook
  // hidden in this stream.
  if (has(bytes, utf16_of("EncryptedPackage"))) {
    return {FileKind::kUnreadable,
            "bu dosya parolayla korunuyor; parolasız olarak .xlsx ya da .csv kaydedin"};
  }
  // Older Excel files call the stream "Book". The search minds case, so it would not find that
  // name inside "Workbook", and both are needed.
  if (has(bytes, utf16_of("Workbook")) || has(bytes, utf16_of("Book"))) {
    return {FileKind::kXls, ""};
  }
  if (has(bytes, utf16_of("WordDocument"))) return refused("Word belgesi (.doc)");
  if (has(bytes, utf16_of("PowerPoint Document"))) return refused("PowerPoint sunusu (.ppt)");
  return refused("Office belgesi, tablo değil");
}

// Zero bytes only at even or only at odd places: UTF-16 text, which the
// roster's reading decodes; zeros anywhere else are no text at all.
bool binary(std::string_view bytes) {
  // In UTF-16 "AB" is 41 00 42 00 or 00 41 00 42, with zeros at odd or at even places only. A file
  // with no zeros, or an empty one, is not binary either.
  const std::string_view head = bytes.substr(0, 4096);
  std::array<bool, 2> zero_at{};
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (head[i] == '\0') zero_at[i % 2] = true;
  }
  return zero_at[0] && zero_at[1];
}

struct Magic {
  // Made from a plain literal, so a signature with a zero byte in it would be cut short there.
  std::string_view start;
  const char* what;
};

constexpr Magic kRefusedMagic[] = {
    {"%PDF", "PDF belgesi"},          {"\x89PNG", "resim (PNG)"},
    {"\xFF\xD8\xFF", "resim (JPEG)"}, {"GIF8", "resim (GIF)"},
    {"{\\rtf", "RTF belgesi"},        {"\x1F\x8B", "sıkıştırılmış dosya (gzip)"},
    {"Rar!", "RAR arşivi"},           {"7z\xBC\xAF", "7-Zip arşivi"},
};

}  // namespace

FileNature nature_of(std::string_view bytes) {
  // The second signature is that of a zip with no members, which zip_nature refuses as a plain
  // archive.
  if (bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06")) return zip_nature(bytes);
  if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return compound_nature(bytes);
  for (const Magic& m : kRefusedMagic) {
    if (bytes.starts_with(m.start)) return refused(m.what);
  }
  // Comes after the signatures, so that a known format gets its own message and not this general
  // one.
  if (binary(bytes)) {
    return {FileKind::kUnreadable, "bu dosya ne tablo ne de metin" + std::string(kSaveAs)};
  }
  return {FileKind::kText, ""};
}

}  // namespace gb::tasks
