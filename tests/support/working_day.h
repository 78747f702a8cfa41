// A working day told by speech (tests/scenarios/working_day.said): the keys
// of each step, the announcements it must bring, in order, and the check
// that a table's screen says one thing at a time. The in-process walk and
// the real window's walk play the same file and check what they heard here.
#pragma once

#include <string>
#include <vector>

namespace day {

// A line of a step: keys pressed (their X names, separated by spaces), a
// text typed (UTF-8, each character a key), or the announcement that must
// come next.
struct Action {
  enum Kind { kKeys, kType, kSaid } kind;
  std::string text;
};

struct Step {
  std::string what;
  std::vector<Action> actions;
  // The step shows a table: the start of the announcement that ends it (the
  // table's own first announcement opens it); empty when it shows none.
  std::string table_until;
};

// The steps of a file; a line it cannot read is an error (std::runtime_error).
std::vector<Step> read_steps(const std::string& path);
// The working day of the source tree.
std::string day_file();

// Empty when the announcement is one thing at a time, else what is wrong.
std::string one_thing(std::string said);

// What is wrong with the announcements heard (in their order) against the
// steps: an expected one not heard in order, a table's screen saying more
// than one thing. Empty when nothing is.
std::vector<std::string> check_heard(const std::vector<Step>& steps,
                                     const std::vector<std::string>& heard);

}  // namespace day
