// The export's rows, written straight from a record's bytes, against the
// same row made cell by cell from the text functions and the CSV writer.
#include "gradebook/tasks/columns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "gradebook/stats/means.h"
#include "gradebook/tasks/classes.h"
#include "gradebook/tasks/table.h"
#include "platform/files/cp857.h"

namespace {

using gb::tasks::Dotless;

struct Style {
  char separator, mark;
};
constexpr Style kStyles[] = {{',', '.'}, {';', ','}};

gb::dyuz weights(int a, int b, int c) {
  gb::dyuz w;
  w.yuz1 = static_cast<std::int16_t>(a);
  w.yuz2 = static_cast<std::int16_t>(b);
  w.yuz3 = static_cast<std::int16_t>(c);
  return w;
}

template <std::size_t N>
std::string_view text_of(const char (&field)[N]) {
  return {field, strnlen(field, N - 1)};
}

std::string guarded(std::string text) {
  const bool formula =
      !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
  return formula ? "'" + text : text;
}

// The row as the cells' own rules give it: names in Turkish capitals, a
// number in UTF-8, an apostrophe before a formula, the mean's text, the CSV
// writer's quotes.
std::string reference_row(const gb::ogr& r, const gb::dyuz* w, Style style) {
  const csv::Row cells = {
      guarded(gb::tasks::name_in_capitals(text_of(r.ad), Dotless::kKept)),
      guarded(gb::tasks::name_in_capitals(text_of(r.soyad), Dotless::kKept)),
      guarded(cp857::to_utf8(text_of(r.ogrno))),
      std::to_string(r.nnot1),
      std::to_string(r.nnot2),
      std::to_string(r.nnot3),
      w ? gb::hundredths_text(gb::weighted_mean(r, *w), style.mark) : "",
  };
  return csv::format(cells, style.separator);
}

struct Written {
  std::string row;
  bool left_out = false;
};

Written written_row(const gb::ogr& r, const gb::dyuz* w, Style style) {
  const auto bytes = gb::encode(r);
  char out[gb::tasks::kRowRoom];
  Written written;
  const char* end =
      gb::tasks::write_row(out, bytes.data(), w, style.separator, style.mark, written.left_out);
  written.row.assign(out, static_cast<std::size_t>(end - out));
  return written;
}

bool undefined(std::uint8_t byte) { return cp857::to_unicode(byte) == 0; }

// Every byte a text field can hold, first and inside each field, with
// grades a damaged file can hold and with and without weights.
TEST(ExportRow, EveryByteOfEveryFieldAsTheCellsRulesWriteIt) {
  const gb::dyuz w = weights(30, 30, 40), odd = weights(-7, 100, 32767);
  // The digits' bounds of the grades written from a table (0 to 999) and
  // past them.
  const std::int16_t grades[][3] = {
      {70, 64, 80}, {-1, 0, 100}, {32767, -32768, 5}, {9, 10, 99}, {999, 1000, -999}};
  for (int b = 1; b < 256; ++b) {
    const char c = static_cast<char>(b);
    gb::ogr r;
    const char ad[] = {c, 'A', c, '\0'};
    const char soyad[] = {'K', c, '\0'};
    const char ogrno[] = {c, '1', '\0'};
    std::memcpy(r.ad, ad, sizeof ad);
    std::memcpy(r.soyad, soyad, sizeof soyad);
    std::memcpy(r.ogrno, ogrno, sizeof ogrno);
    const auto& g = grades[static_cast<std::size_t>(b) % std::size(grades)];
    r.nnot1 = g[0];
    r.nnot2 = g[1];
    r.nnot3 = g[2];
    for (const Style& style : kStyles) {
      for (const gb::dyuz* with : {&w, &odd, static_cast<const gb::dyuz*>(nullptr)}) {
        const Written written = written_row(r, with, style);
        EXPECT_EQ(written.row, reference_row(r, with, style))
            << "byte " << b << " separator " << style.separator;
        EXPECT_EQ(written.left_out, undefined(static_cast<std::uint8_t>(b))) << "byte " << b;
      }
    }
  }
}

// Cells that need quotes, which only a damaged or an old file holds; the
// separator of the other style needs none.
TEST(ExportRow, QuotesWhatHoldsAQuoteALineEndOrTheSeparator) {
  struct Case {
    const char* ad;
    Style style;
    const char* cell;
  };
  const Case cases[] = {
      {"A\"B", kStyles[0], "\"A\"\"B\""}, {"A,B", kStyles[0], "\"A,B\""},
      {"A,B", kStyles[1], "A,B"},         {"A;B", kStyles[1], "\"A;B\""},
      {"A;B", kStyles[0], "A;B"},         {"A\nB", kStyles[0], "\"A\nB\""},
      {"\"", kStyles[1], "\"\"\"\""},     {"-\"", kStyles[0], "\"'-\"\"\""},
  };
  for (const Case& c : cases) {
    gb::ogr r;
    std::strncpy(r.ad, c.ad, sizeof r.ad - 1);
    std::strcpy(r.soyad, "B");
    std::strcpy(r.ogrno, "1");
    const std::string sep(1, c.style.separator);
    EXPECT_EQ(written_row(r, nullptr, c.style).row, std::string(c.cell) + sep + "B" + sep + "1" +
                                                        sep + "0" + sep + "0" + sep + "0" + sep +
                                                        "\r\n")
        << c.ad;
  }
}

// A field without its terminator, which only a damaged file has, is cut at
// its last byte, as the screens read it; the bytes after a terminator are
// never written.
TEST(ExportRow, ATextEndsAtItsTerminatorOrBeforeItsLastByte) {
  gb::ogr r;
  std::memset(r.ad, '\x9F', sizeof r.ad);  // ş ten times: ŞŞŞŞŞŞŞŞŞ
  std::memcpy(r.soyad, "AB\0JUNK", 8);
  std::memset(r.ogrno, '7', sizeof r.ogrno);
  std::string capitals;
  for (int i = 0; i < 9; ++i) capitals += "\xC5\x9E";
  EXPECT_EQ(written_row(r, nullptr, kStyles[0]).row, capitals + ",AB,7777777,0,0,0,\r\n");
}

// A cell alone (the spreadsheet writer's) is never quoted.
TEST(ExportCell, IsTheTextWithoutQuotes) {
  gb::ogr r;
  std::strcpy(r.ad, "A,\"B");
  std::strcpy(r.ogrno, "=1");
  r.nnot1 = -5;
  const auto bytes = gb::encode(r);
  const gb::dyuz w = weights(100, 0, 0);
  const auto& columns = gb::tasks::kColumns;
  EXPECT_EQ(gb::tasks::cell_text(columns[0], bytes.data(), &w, ','), "A,\"B");
  EXPECT_EQ(gb::tasks::cell_text(columns[2], bytes.data(), &w, ','), "'=1");
  EXPECT_EQ(gb::tasks::cell_text(columns[3], bytes.data(), &w, ','), "-5");
  EXPECT_EQ(gb::tasks::cell_text(columns[6], bytes.data(), &w, ','), "-5,00");
  EXPECT_EQ(gb::tasks::cell_text(columns[6], bytes.data(), nullptr, ','), "");
}

}  // namespace
