#include "tests/support/working_day.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <utility>

namespace day {
namespace {

// "  keys F1 Return" as its word and the rest of the line.
bool split_line(const std::string& line, std::string& word, std::string& rest) {
  const std::size_t from = line.find_first_not_of(' ');
  if (from == std::string::npos || line[from] == '#') return false;
  const std::size_t space = std::min(line.find(' ', from), line.size());
  word = line.substr(from, space - from);
  rest = space < line.size() ? line.substr(space + 1) : std::string();
  return true;
}

constexpr std::pair<const char*, Action::Kind> kActions[] = {
    {"keys", Action::kKeys}, {"type", Action::kType}, {"said", Action::kSaid}};

}  // namespace

std::vector<Step> read_steps(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<Step> steps;
  std::string line, word, rest;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!split_line(line, word, rest)) continue;
    const auto* action = std::find_if(std::begin(kActions), std::end(kActions),
                                      [&](const auto& a) { return word == a.first; });
    if (word == "step")
      steps.push_back({rest, {}, {}});
    else if (steps.empty() || rest.empty())
      throw std::runtime_error(path + ":" + std::to_string(number) +
                               ": empty, or before the first step");
    else if (word == "table")
      steps.back().table_until = rest;
    else if (action != std::end(kActions))
      steps.back().actions.push_back({action->second, rest});
    else
      throw std::runtime_error(path + ":" + std::to_string(number) + ": unknown " + word);
  }
  return steps;
}

std::string day_file() { return VELKORA_SCENARIOS_DIR "/working_day.said"; }

// Its parts (joined by ". ") are each the table's name with its rows, a row,
// a cell of the review, a field, a button, a result or hint, or an echoed
// key; at most one row and one focus. A text of the screen mixed in (a
// heading, the key bar) is none of them.
std::string one_thing(std::string said) {
  const std::string whole = said;
  for (const char* column : {"1. Vize", "2. Vize"}) {  // the only names with ". "
    const std::string plain = std::string(column).replace(1, 2, ".");
    for (std::size_t at; (at = said.find(column)) != std::string::npos;)
      said.replace(at, std::strlen(column), plain);
  }
  static const std::regex kTable("[^,]+, [0-9]+ satır"), kRow("satır [0-9]+/[0-9]+, [^:]+(: .*)?"),
      kCell("[^,:]+: [^,:]+"), kField("[^,]+, düzenleme alanı, .*"),
      kButton("[^,]+, düğme, [0-9]+/[0-9]+");
  static const std::vector<std::string> kWords = {"bir tuşa basın",
                                                  "kaydedildi",
                                                  "kayıt eklendi",
                                                  "listenin sonu",
                                                  "listenin başı",
                                                  "bulunanların sonu",
                                                  "ilk kayıt",
                                                  "son kayıt",
                                                  "başka yok",
                                                  "geçersiz tuş",
                                                  "boş"};
  int rows = 0, focus = 0;
  for (std::size_t from = 0; from <= said.size();) {
    const std::size_t end = std::min(said.find(". ", from), said.size());
    const std::string part = said.substr(from, end - from);
    from = end + 2;
    const bool row = std::regex_match(part, kRow);
    const bool in_focus = std::regex_match(part, kField) || std::regex_match(part, kButton);
    rows += row;
    focus += in_focus;
    const bool known = row || in_focus || std::regex_match(part, kTable) ||
                       std::regex_match(part, kCell) || part.size() <= 2 ||
                       std::find(kWords.begin(), kWords.end(), part) != kWords.end();
    if (!known) return "\"" + part + "\" in: " + whole;
  }
  if (rows > 1 || focus > 1) return "more than one: " + whole;
  return {};
}

// Each expected announcement is heard, in the order of the steps; once a
// step's table is on, until the announcement that ends it, every one is one
// thing at a time.
std::vector<std::string> check_heard(const std::vector<Step>& steps,
                                     const std::vector<std::string>& heard) {
  std::vector<std::string> wrong;
  auto next = heard.begin();
  for (const Step& step : steps) {
    auto table = heard.end();  // where the step's table was first said
    for (const Action& action : step.actions) {
      if (action.kind != Action::kSaid) continue;
      const auto found = std::find(next, heard.end(), action.text);
      if (found == heard.end()) {
        wrong.push_back(step.what + ": not heard (in order): " + action.text);
        continue;
      }
      if (!step.table_until.empty() && table == heard.end() &&
          action.text.find(" satır. satır ") != std::string::npos)
        table = found;
      next = found + 1;
    }
    if (step.table_until.empty()) continue;
    if (table == heard.end()) wrong.push_back(step.what + ": no table said");
    for (auto it = table; it != heard.end() && !it->starts_with(step.table_until); ++it)
      if (const std::string why = one_thing(*it); !why.empty())
        wrong.push_back(step.what + ": " + why);
  }
  return wrong;
}

}  // namespace day
