/*
 * Passes the screens' hooks on to one narrator, which exists only between enable_speech and
 * disable_speech; without it each hook does nothing. Enabling also gives the painter the text
 * model that the narrator was built on, so drawing and hooks meet in the same Speech object. The
 * runtime must be bound first, as painter() throws without it. The runtime's waits hand newly
 * arrived keys to take_speech_keys, which removes the speech commands before the program reads
 * them.
 */
#include "platform/frame/speech.h"

#include <fstream>
#include <optional>
#include <stdexcept>

#include "platform/frame/runtime.h"

namespace {

// The order of the members matters: the narrator is built on the model, so the model must be
// constructed before it and destroyed after it.
struct Speech {
  gfx::TextModel model;
  speech::Narrator narrator{model};
};
std::unique_ptr<Speech> current;
// Kept outside Speech so that the choice survives while speech is off and carries over to the next
// narrator.
bool echo = true;

speech::Narrator* narrator() { return current ? &current->narrator : nullptr; }

class FileSink : public speech::Sink {
 public:
  // Appends, so lines of earlier runs stay. A path that cannot be opened throws here, when the
  // sink is made, not at the first announcement.
  explicit FileSink(const std::string& path) : out_(path, std::ios::app) {
    if (!out_) throw std::runtime_error("cannot write the narration file " + path);
  }
  // Flushed at once: a braille display or a test reads the file as it grows.
  void say(const std::string& utf8) override { out_ << utf8 << '\n' << std::flush; }

 private:
  std::ofstream out_;
};

}  // namespace

namespace speech {

void field_begin(int column, int row, std::string limits) {
  if (auto* n = narrator()) n->field_begin(column, row, std::move(limits));
}
void label_next_field(std::string_view cp857_name, std::string range, int position, int count) {
  if (auto* n = narrator())
    n->label_next_field({std::string(cp857_name), std::move(range), position, count});
}
void choice(std::string_view cp857_name, int position, int count) {
  if (auto* n = narrator()) n->choice(cp857_name, "düğme", position, count);
}
void choice_end() {
  if (auto* n = narrator()) n->choice_end();
}
void menu(const std::vector<std::string>& cp857_entries) {
  if (auto* n = narrator()) n->menu(cp857_entries);
}
void place(std::string utf8) {
  if (auto* n = narrator()) n->place(std::move(utf8));
}
void value_label(std::string_view cp857_name) {
  if (auto* n = narrator()) n->value_label(cp857_name);
}
void notice(std::string utf8) {
  if (auto* n = narrator()) n->notice(std::move(utf8));
}
void result(std::string utf8) {
  if (auto* n = narrator()) n->result(std::move(utf8));
}
void table_begin(std::string name, std::vector<std::string> columns, int rows, gfx::Rect area,
                 Narrator::RowSource source) {
  if (auto* n = narrator())
    n->table_begin(std::move(name), std::move(columns), rows, area, std::move(source));
}
void table_row(int index, const std::vector<std::string>& cells) {
  if (auto* n = narrator()) n->table_row(index, cells);
}
void mute(gfx::Rect area) {
  if (auto* n = narrator()) n->mute(area);
}
void table_end() {
  if (auto* n = narrator()) n->table_end();
}
void say_now(std::string utf8) {
  if (auto* n = narrator()) n->say_now(std::move(utf8));
}
void field_content(std::string_view cp857) {
  if (auto* n = narrator()) n->field_content(cp857);
}
void field_end() {
  if (auto* n = narrator()) n->field_end();
}
void typed(std::uint8_t cp857) {
  if (auto* n = narrator()) n->typed(cp857);
}
void refused() {
  if (auto* n = narrator()) n->refused();
}
void describe(std::string utf8) {
  if (auto* n = narrator()) n->describe(std::move(utf8));
}
// Unlike the echo setting, words given while speech is off are dropped, so this has to follow
// enable_speech.
void set_words(Words words, Names names) {
  if (auto* n = narrator()) n->set_words(std::move(words), names);
}
void set_language_of(std::string_view cp857, std::string language) {
  if (auto* n = narrator()) n->set_language_of(cp857, std::move(language));
}
void set_echo(bool on) {
  echo = on;
  if (auto* n = narrator()) n->set_echo(on);
}
bool enabled() { return current != nullptr; }

}  // namespace speech

namespace platform {

void enable_speech(std::vector<std::unique_ptr<speech::Sink>> sinks) {
  current = std::make_unique<Speech>();
  current->narrator.set_echo(echo);
  for (auto& sink : sinks) current->narrator.add_sink(std::move(sink));
  painter().set_text_model(&current->model);
}

void disable_speech() {
  if (!current) return;
  // The painter lets go of the model before it is destroyed; otherwise the next text drawn would
  // go through a dangling pointer. This is also why platform::stop calls this while the runtime
  // still exists.
  painter().set_text_model(nullptr);
  current.reset();
}

void announce() {
  if (auto* n = narrator()) n->wait();
}

void key_taken() {
  if (auto* n = narrator()) n->key_taken();
}

void stop_speech() {
  if (auto* n = narrator()) n->stop();
}

// Bytes before `from` were there before the pump and stay untouched.
void take_speech_keys(std::deque<std::uint8_t>& keys, std::size_t from) {
  speech::Narrator* n = narrator();
  if (!n) return;
  std::size_t i = from;
  // A special key is two bytes, 0 then its scan code, so a last byte on its own is left in place.
  while (i + 1 < keys.size()) {
    const std::uint8_t scan = keys[i + 1];
    // An ordinary key is one byte; stepping over it singly keeps the pairs aligned, and a
    // character 137 is not mistaken for a scan code.
    if (keys[i] != 0) {
      ++i;
    } else if (scan == speech::kReadScreenScan || scan == speech::kSpellFieldScan ||
               (scan >= speech::kReviewFirstScan && scan <= speech::kReviewLastScan)) {
      // The index stays, since the next key slides into its place: from 0, 137, 65 only 65
      // remains, at index 0.
      keys.erase(keys.begin() + std::ptrdiff_t(i), keys.begin() + std::ptrdiff_t(i + 2));
      if (scan == speech::kReadScreenScan)
        n->read_screen();
      else if (scan == speech::kSpellFieldScan)
        n->spell_field();
      else
        n->review(speech::Narrator::Review(scan - speech::kReviewFirstScan));
    } else {
      i += 2;
    }
  }
}

std::unique_ptr<speech::Sink> narration_file(const std::string& path) {
  return std::make_unique<FileSink>(path);
}

}  // namespace platform
