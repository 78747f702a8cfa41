// Speech for the running program: the text model fed by the painter and the
// console, the narrator that announces it at every wait for a key, and the
// hooks the screens call to say what their texts alone do not. Off until
// enable_speech; while off every hook returns at once.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture/narrator.h"

namespace speech {

// Keys no program reads, taken before the program sees them (the BIOS
// bytes 0 then the scan code): Ctrl+F11 reads the whole screen again,
// Shift+F11 spells the field being typed into.
constexpr std::uint8_t kReadScreenScan = 137;
constexpr std::uint8_t kSpellFieldScan = 135;
// Ctrl+Shift with Up, Down, Left, Right, Page Up, Page Down, Enter: the
// review of the screen (Narrator::review), codes the BIOS never gave. The
// key table (platform/backends/keymap.cpp) gives the same.
constexpr std::uint8_t kReviewFirstScan = 0xF0;
constexpr std::uint8_t kReviewLastScan = 0xF6;

void field_begin(int column, int row, std::string limits = {});
// The next field's prompt (code page 857), the values it takes and its
// place among the screen's fields (see Narrator::Label).
void label_next_field(std::string_view cp857_name, std::string range = {}, int position = 0,
                      int count = 0);
// A button of a form (code page 857) as the focus, with its place.
void choice(std::string_view cp857_name, int position, int count);
void choice_end();
// The entries of a menu or of the menu bar, as drawn (code page 857).
void menu(const std::vector<std::string>& cp857_entries);
void place(std::string utf8);   // where the listener is now, with the focus
void notice(std::string utf8);  // told last at the next wait ("bir tuşa basın")
void result(std::string utf8);  // what a key did, told first ("kayıt eklendi")
void say_now(std::string utf8);
// A prompt (code page 857) whose value is drawn beside it: the two said as
// one, "label: value" (see Narrator::value_label).
void value_label(std::string_view cp857_name);
// A table on the screen (see Narrator::table_begin): its name (UTF-8), its
// column names (code page 857), its rows, the area of its cells.
// A source gives any row's cells, for a table of more rows than are drawn.
void table_begin(std::string name, std::vector<std::string> columns, int rows, gfx::Rect area,
                 Narrator::RowSource source = {});
void table_row(int index, const std::vector<std::string>& cells);
void mute(gfx::Rect area);  // texts there said only on request
void table_end();           // the last words before the end
void field_content(std::string_view cp857);
void field_end();
void typed(std::uint8_t cp857);
void refused();
void describe(std::string utf8);
void set_words(Words words, Names names = Names::kAsDrawn);
// Whether typed keys are said back; kept for a narrator started later.
void set_echo(bool on);
// A text drawn in another language (code page 857) and its language ("en").
void set_language_of(std::string_view cp857, std::string language);

bool enabled();

}  // namespace speech

namespace platform {

// Turns speech on for the running program: from now on the texts drawn are
// modelled and every announcement goes to each sink.
void enable_speech(std::vector<std::unique_ptr<speech::Sink>> sinks);
void disable_speech();  // platform::stop does it

// A wait for a key that finds none: says what changed since the last one.
void announce();
void key_taken();  // the console gave the program a key

// Ctrl alone: what is being said stops.
void stop_speech();

// Takes the speech keys out of the keys that arrived from index `from` on
// and acts on them.
void take_speech_keys(std::deque<std::uint8_t>& keys, std::size_t from);

// A sink that writes every announcement as one line to a file (UTF-8).
std::unique_ptr<speech::Sink> narration_file(const std::string& path);

}  // namespace platform
