// A tool of the end-to-end tests: checks a narration file (one announcement
// a line) against the working day's steps, as the in-process walk checks
// what it heard. Prints what is wrong; status 1 when anything is.
//   said_check STEPS NARRATION
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/working_day.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: said_check STEPS NARRATION\n");
    return 2;
  }
  std::ifstream in(argv[2]);
  if (!in) {
    std::fprintf(stderr, "said_check: cannot read %s\n", argv[2]);
    return 2;
  }
  std::vector<std::string> heard;
  for (std::string line; std::getline(in, line);) heard.push_back(line);
  std::vector<day::Step> steps;
  try {
    steps = day::read_steps(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "said_check: %s\n", e.what());
    return 2;
  }
  const std::vector<std::string> wrong = day::check_heard(steps, heard);
  for (const std::string& line : wrong) std::printf("%s\n", line.c_str());
  return wrong.empty() ? 0 : 1;
}
