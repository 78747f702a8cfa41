// Rosters as schools write them, read into the same students as the plain
// roster of the same class.
#include "gradebook/tasks/school_roster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gb::tasks::RosterChoices;
using gb::tasks::Students;

// The fixed name "roster.csv" is what the expected notes and problems start with, so changing it
// here breaks those strings. Without a second argument the reader gets default choices, which
// neither cut names nor store absences.
Students read(const std::string& text, const RosterChoices& choices = {}) {
  return gb::tasks::read_roster(text, "roster.csv", choices);
}

// The class as the program's own export writes it (the mean left out).
const std::string kPlain =
    "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\r\n"
    "Ay\xC5\x9F"
    "e Nur,Y\xC4\xB1lmaz,0012,85,0,90\r\n"
    "Mehmet,Karaosman,0345,70,60,50\r\n";

RosterChoices cutting() {
  RosterChoices c;
  c.cut_names = true;
  return c;
}
// The value is text, not a number, and the member is optional: leaving it unset is what makes an
// absent mark a problem instead of a stored 0.
RosterChoices absent_as_0() {
  RosterChoices c;
  c.absent_as = "0";
  return c;
}
RosterChoices mapped(const char* map) {
  RosterChoices c;
  c.columns = map;
  return c;
}

// Each case spells the class of kPlain another way, so all must end in the same records. Only
// records are compared, because a cut name or a stored absence also leaves notes that the plain
// roster lacks.
TEST(SchoolRoster, SchoolFormsGiveThePlainRostersStudents) {
  const Students plain = read(kPlain);
  // The baseline must hold its two students first; otherwise a reader that returned nothing for
  // every text would pass the comparisons below. The at(0) is evaluated only when the assertion
  // fails, so an empty list is no danger.
  ASSERT_TRUE(plain.problems.empty()) << plain.problems.at(0);
  ASSERT_EQ(plain.count(), 2u);
  struct Case {
    const char* what;
    std::string text;
    RosterChoices choices;
  };
  // Literals are split after some escapes because a hex escape takes every hex digit that follows:
  // "\x9F" directly before "e Nur" would swallow the e. The values are picked to meet kPlain: "g"
  // becomes the 0 of Vize 2, and the long surname cut to nine characters is "Karaosman". The map's
  // "PROJE" and lower-case second exam header check that letter case does not matter.
  const Case cases[] = {
      {"title rows, school headers, one name column",
       "9-A S\xC4\xB1n\xC4\xB1"
       "f Listesi;;;;\r\n;;;;\r\n"
       "\xC3\x96\xC4\x9Fr. No;Ad\xC4\xB1 Soyad\xC4\xB1;1. Yaz\xC4\xB1l\xC4\xB1;2. "
       "Yaz\xC4\xB1l\xC4\xB1;3. Yaz\xC4\xB1l\xC4\xB1\r\n"
       "0012; Ay\xC5\x9F"
       "e Nur Y\xC4\xB1lmaz ;85;0;90\r\n"
       "0345;Mehmet Karaosman;70;60;50\r\n",
       {}},
      {"the same in Windows-1254",
       "\xD6\xF0r. No;Ad\xFD Soyad\xFD;1. Yaz\xFDl\xFD;2. Yaz\xFDl\xFD;3. Yaz\xFDl\xFD\r\n"
       "0012;Ay\xFE"
       "e Nur Y\xFDlmaz;85;0;90\r\n0345;Mehmet Karaosman;70;60;50\r\n",
       {}},
      {"a column map",
       "S\xC4\xB1ra,Okul Kodu,\xC4\xB0sim Soyisim,S\xC4\xB1nav A,S\xC4\xB1nav B,Proje\r\n"
       "1,0012,Ay\xC5\x9F"
       "e Nur Y\xC4\xB1lmaz,85,0,90\r\n2,0345,Mehmet Karaosman,70,60,50\r\n",
       mapped("Okul Kodu=number, S\xC4\xB1nav A=1,s\xC4\xB1nav b=2,PROJE=3,S\xC4\xB1ra=skip")},
      {"a long surname cut",
       "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\r\nAy\xC5\x9F"
       "e Nur,Y\xC4\xB1lmaz,0012,85,0,90\r\nMehmet,Karaosmano\xC4\x9Flu,0345,70,60,50\r\n",
       cutting()},
      {"G for a student who did not sit",
       "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\r\nAy\xC5\x9F"
       "e Nur,Y\xC4\xB1lmaz,0012,85,g,90\r\nMehmet,Karaosman,0345,70,60,50\r\n",
       absent_as_0()},
  };
  for (const Case& c : cases) {
    const Students school = read(c.text, c.choices);
    ASSERT_TRUE(school.problems.empty()) << c.what << ": " << school.problems.at(0);
    EXPECT_EQ(school.records, plain.records) << c.what;
  }
}

TEST(SchoolRoster, WhatWasChangedIsNotedAtTheFilesLines) {
  const std::string text =
      "Not defteri\r\n"
      "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\r\n"
      "Ali,Karaosmano\xC4\x9Flu,1,G,girmedi,50\r\n";
  RosterChoices both = cutting();
  both.absent_as = "0";
  const Students students = read(text, both);
  ASSERT_TRUE(students.problems.empty()) << students.problems.at(0);
  // Order matters in this comparison: the notes follow the columns from left to right.
  EXPECT_EQ(students.notes, (std::vector<std::string>{
                                "roster.csv:3: Soyad \"Karaosmano\xC4\x9Flu\" cut to \"Karaosman\"",
                                "roster.csv:3: Vize 1 \"G\" stored as 0",
                                "roster.csv:3: Vize 2 \"girmedi\" stored as 0",
                            }));
}

TEST(SchoolRoster, ProblemsNameTheFilesOwnLinesAndNothingIsRead) {
  const std::string text =
      "9-A\r\n"
      "\r\n"
      "No;Ad Soyad;1. Vize;2. Vize;Final\r\n"
      "1;Ay\xC5\x9F"
      "e Nur Y\xC4\xB1lmaz;85;G;90\r\n"
      "2;Mehmet Karaosmano\xC4\x9Flu;70;60;50\r\n"
      "3;Cher;70;60;50\r\n";
  // No choices are passed, so the absent mark and the 13-character surname are refused rather than
  // changed. "Cher" is a single word and goes to Ad, which leaves Soyad empty. One bad row does
  // not stop the check: all three are reported, yet no student is returned.
  const Students students = read(text);
  EXPECT_EQ(students.count(), 0u);
  EXPECT_EQ(students.problems,
            (std::vector<std::string>{
                "roster.csv:4: Vize 2 \"G\" says the student did not sit, which the class file "
                "cannot keep; --absent-as 0 stores such cells as 0",
                "roster.csv:5: Soyad \"Karaosmano\xC4\x9Flu\" is longer than 9 characters; "
                "--cut-names would store \"Karaosman\"",
                "roster.csv:6: Soyad is empty",
            }));
}

TEST(SchoolRoster, ChoicesThatCannotBeFollowedAreRefused) {
  // The last entry fills RosterChoices by position, with the sheet first, so reordering its
  // members would change what this case sets. In the fourth, "Vize 1=1" matches a header of kPlain
  // and only "Proje" is reported.
  const std::pair<RosterChoices, std::string> cases[] = {
      {mapped("Proje"),
       "--columns wants HEADER=WHAT (WHAT: name, ad, soyad, number, 1, 2, 3 or skip), not "
       "\"Proje\""},
      {mapped("Proje=7"),
       "--columns wants HEADER=WHAT (WHAT: name, ad, soyad, number, 1, 2, 3 or skip), not "
       "\"Proje=7\""},
      {mapped("=1"),
       "--columns wants HEADER=WHAT (WHAT: name, ad, soyad, number, 1, 2, 3 or skip), not "
       "\"=1\""},
      {mapped("Vize 1=1,Proje=3"),
       "roster.csv:1: --columns names \"Proje\", which the header row does not have"},
      {RosterChoices{"2", "", false, std::nullopt},
       "--sheet goes with a workbook (xlsx, ods, xls); roster.csv is text"},
  };
  // kPlain reads without problems under default choices, so each refusal here comes from the
  // choices alone.
  for (const auto& [choices, problem] : cases) {
    const Students students = read(kPlain, choices);
    EXPECT_EQ(students.count(), 0u);
    EXPECT_EQ(students.problems, std::vector<std::string>{problem});
  }
}

TEST(SchoolRoster, AFileThatHoldsNoTableIsNamedInOneLine) {
  // The content gives the file away despite its .csv name, and the problem carries no line number
  // since there are no rows to point at.
  const Students students = read("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  EXPECT_EQ(students.count(), 0u);
  EXPECT_EQ(students.problems,
            std::vector<std::string>{
                "roster.csv: bu bir PDF belgesi; tabloyu .xlsx ya da .csv olarak kaydedin"});
}

}  // namespace

TEST(SchoolRoster, ACellWithACommaOrAQuoteStaysOneCell) {
  const std::string rows =
      "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\r\n"
      "\"Ali, Veli\",Kaya,1,50,50,50\r\n"
      "Can,\"Ka\"\"ya\",2,50,50,50\r\n"
      "\"Ece\nNur\",Kaya,3,50,50,50\r\n";
  // Below a title row the rows are read as cells, then as a plain roster:
  // each cell still one, and its line break a space.
  const Students school = read("Not defteri\r\n" + rows);
  EXPECT_EQ(school.problems,
            (std::vector<std::string>{
                "roster.csv:3: Ad \"Ali, Veli\" holds \",\", which the name field does not take",
                "roster.csv:4: Soyad \"Ka\"ya\" holds \"\"\", which the name field does not take",
            }));
}
