// The statistics screens' figures of one class file as JSON, for the print
// test to hold the printed report against: what the detailed report screen
// shows (summarize_exams over the file as the screen opens and counts it)
// and the chart screen's count of each grade 0-100 (count_grades), exam by
// exam.
//   screen_figures DRIVE_C FILE      (FILE in c:\zermin, e.g. SINIF.dat)
#include <cstdio>
#include <string>

#include "gradebook/stats/figures.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/files/dosfs.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: screen_figures DRIVE_C FILE\n");
    return 2;
  }
  dos::set_drive_c(argv[1]);
  const std::string path = std::string(gb::kDataDir) + "\\" + argv[2];
  constexpr gb::GradeField kGrades[3] = {&gb::ogr::nnot1, &gb::ogr::nnot2, &gb::ogr::nnot3};
  gb::ls = dos::fopen(path.c_str(), "r+");
  gb::ks = gb::count16(gb::ls, gb::kOgrSize);
  if (!gb::ls || gb::ks == 0) {
    std::fprintf(stderr, "screen_figures: no records in %s\n", path.c_str());
    return 1;
  }
  const auto s = gb::summarize_exams(gb::ls, gb::ks, {kGrades[0], kGrades[1], kGrades[2]});
  std::printf("{\"records\": %d, \"exams\": [", gb::ks);
  for (int e = 0; e < 3; ++e) {
    std::printf(
        "%s{\"highest\": %d, \"highestCount\": %d, \"lowest\": %d, \"lowestCount\": %d, "
        "\"mean\": %d, \"counts\": [",
        e ? ", " : "", s[e].highest, s[e].highest_count, s[e].lowest, s[e].lowest_count, s[e].mean);
    const gb::GradeCounts counts = gb::count_grades(gb::ls, gb::ks, kGrades[e]);
    for (std::size_t g = 0; g < counts.size(); ++g) std::printf("%s%d", g ? ", " : "", counts[g]);
    std::printf("]}");
  }
  std::printf("]}\n");
  gb::ls.close();
  return 0;
}
