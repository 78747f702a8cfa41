// The program's rules as the web page calls them (platform/web/program.js):
// plain C functions of the web build's gradebook, kept in its exports. Only
// the gradebook page has them; pawnboard's page keeps no class files.
//
// Every text goes in and out as UTF-8; an answer that is a word names the
// page's text for it (platform/web/texts.js). A function that hands back a
// text of its own making hands back memory of malloc's, which the page
// frees: nothing here outlives a call, so the page may ask after the
// program has ended.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "gradebook/store/records.h"
#include "gradebook/web/page_rules.h"
#include "platform/files/dosfs.h"

namespace {

const char* word(gb::web::Refusal why) {
  using gb::web::Refusal;
  switch (why) {
    case Refusal::kTaken:
      return "";
    case Refusal::kNotDat:
      return "notDat";
    case Refusal::kDevice:
      return "device";
    case Refusal::kLong:
      return "long";
    case Refusal::kTemporary:
      return "temporary";
    case Refusal::kLetters:
      return "letters";
  }
  return "letters";
}

const char* word(gb::web::WeightsChange::What what) {
  using What = gb::web::WeightsChange::What;
  switch (what) {
    case What::kAdded:
      return "added";
    case What::kSame:
      return "same";
    case What::kReplaced:
      return "replaced";
  }
  return "added";
}

char* copied(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace

extern "C" {

// Why the page's import refuses a file of this name ("device", ...), or ""
// when it takes it.
EMSCRIPTEN_KEEPALIVE const char* web_import_refusal(const char* name) {
  return word(gb::web::import_refusal(name));
}

// What a file of c:\zermin is: "class", "weights" or "temporary".
EMSCRIPTEN_KEEPALIVE const char* web_file_kind(const char* name) {
  switch (gb::web::file_kind(name)) {
    case gb::web::FileKind::kWeights:
      return "weights";
    case gb::web::FileKind::kTemporary:
      return "temporary";
    case gb::web::FileKind::kClass:
      break;
  }
  return "class";
}

// Do the two names name one file for the program (DOS)?
EMSCRIPTEN_KEEPALIVE int web_same_name(const char* a, const char* b) {
  return dos::same_name(a, b) ? 1 : 0;
}

// The bytes of one student in a class file.
EMSCRIPTEN_KEEPALIVE int web_student_bytes() { return static_cast<int>(gb::kOgrSize); }

// The weights file `old` with `incoming` merged into it (page_rules.h): the
// new file's bytes at `out`, which holds old_size + incoming_size bytes,
// their number in *out_size. What it did comes back as lines, one for each
// class of the import ("added\tLABEL\tNOW", "same\tLABEL\tNOW",
// "replaced\tLABEL\tOLD\tNOW": the parts in the order of the page's
// texts), then "kept\tN" when N other classes kept theirs; the page frees
// them.
EMSCRIPTEN_KEEPALIVE char* web_merge_weights(const std::uint8_t* old, int old_size,
                                             const std::uint8_t* incoming, int incoming_size,
                                             std::uint8_t* out, int* out_size) {
  const gb::web::MergedWeights merged =
      gb::web::merge_weights(std::span(old, static_cast<std::size_t>(old_size)),
                             std::span(incoming, static_cast<std::size_t>(incoming_size)));
  if (!merged.bytes.empty()) std::memcpy(out, merged.bytes.data(), merged.bytes.size());
  *out_size = static_cast<int>(merged.bytes.size());
  std::string lines;
  for (const auto& change : merged.changes) {
    lines += std::string(word(change.what)) + "\t" + change.label;
    if (change.what == gb::web::WeightsChange::What::kReplaced) lines += "\t" + change.old;
    lines += "\t" + change.now + "\n";
  }
  if (merged.kept > 0) lines += "kept\t" + std::to_string(merged.kept) + "\n";
  return copied(lines);
}
}
