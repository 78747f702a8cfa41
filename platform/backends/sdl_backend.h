// The display back end of the real programs: an SDL2 window of any size
// that shows the screen in 4:3 (or in whole-number blocks), keys as PC BIOS
// bytes, the mouse in screen pixels. Only this back end (and the start-up in app.cpp) sees SDL.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/backends/keymap.h"
#include "platform/picture/fonts.h"
#include "platform/picture/view.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_Keysym;

namespace platform {

struct SdlConfig {
  int scale = 0;  // 1-3: the window N x 640 by N x 480; 0: the largest that fits the desktop
  std::filesystem::path screenshots;  // PrintScreen and F12 save here
  std::string program;                // names the screenshot files
  bool integer_scale = false;         // whole-number blocks only, never the 4:3 blend
  bool fullscreen = false;            // open in full screen
  bool key_strip = false;  // the key strip under the picture (also when SDL finds a touch screen)
  gfx::FontPaths fonts{};  // the strip's labels: the 8x16 and 8x8 fonts
};

// The window's first size: N x 640 by N x 480 for a scale N; else the
// largest 4:3 size (with integer_scale: the largest whole scale up to 3)
// whose frame fits the work area. frame_w and frame_h are what the window
// manager adds around the client area. With the key strip the window is
// that much taller: the picture keeps its size (at a scale) or shrinks so
// that both fit.
struct Size {
  int w = 0, h = 0;
  friend bool operator==(const Size&, const Size&) = default;
};
Size first_window_size(const SdlConfig& config, Size work_area, Size frame);

// Palette indices to 0xAARRGGBB pixels, row after row; pitch is the
// distance between rows in pixels.
void indices_to_argb(const gfx::Bitmap& screen, std::uint32_t* out, std::size_t pitch);

// <program>-YYYYMMDD-HHMMSS.png in folder, local time; when that file
// exists, -1, -2, ... before ".png".
std::filesystem::path screenshot_path(const std::filesystem::path& folder,
                                      const std::string& program, std::time_t when);

// An SDL key event, with the text SDL sent for the same press, in the terms
// of the key table. X11 reports AltGr as the right Alt, as a US keyboard's
// right Alt is; it counts as AltGr when the press types another character
// than the key's own.
KeyPress key_press_of(const SDL_Keysym& key, const std::string& text);

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(SdlConfig config);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  bool open(const char* title, std::string& reason) override;
  void close() override;
  void present(const gfx::Bitmap& screen) override;
  void pump(Input& input, int timeout_ms) override;
  std::uint64_t now_ms() override;
  void sleep_ms(int ms) override;
  void warp_mouse(int x, int y) override;

  // Where the picture stands in the window now.
  const gfx::View& view() const { return view_; }

 private:
  bool create_window();
  void fit_to_work_area();
  gfx::View view_for(int w, int h) const;
  bool open_surface();
  bool open_renderer();
  void relayout();
  void repaint();
  bool paint_surface();
  void refit() {  // a new size or surface: the layout again, and the whole window
    relayout();
    repaint();
  }
  void present_surface(const gfx::Dirty& region);
  void convert_to_surface(const gfx::Dirty& region);
  void present_texture(const gfx::Dirty& region);
  void render();
  void start_strip();
  void layout_strip(int window_w, int window_h);
  void paint_strip();
  bool strip_press(int x, int y, Input& input);
  void handle(const SDL_Event& event, Input& input);
  void key_down(const SDL_KeyboardEvent& key, Input& input);
  void window_event(std::uint8_t what);
  void toggle_fullscreen();
  void save_screenshot();
  void read_terminal(Input& input, int timeout_ms);

  SdlConfig config_;
  std::string title_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the window's own pixels, owned by SDL
  // The fallback when there is no usable window surface.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<std::uint32_t> staging_;  // the converted screen for the texture
  gfx::View view_;
  gfx::Scaler scaler_;                   // view_ with its taps
  std::array<std::uint32_t, 16> lut_{};  // palette index to the window's pixel value
  const gfx::Bitmap* shown_ = nullptr;   // the screen last presented
  // The key whose press gave bytes of its own: text that arrives on its own
  // while it is held belongs to it and is dropped.
  int text_dropped_for_ = 0;
  bool fitting_ = false;  // the first size still waits for the window's frame
  // The key strip: where it stands in the window, its picture (palette
  // indices) and, for the renderer, its texture.
  struct Strip {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    gfx::BitmapFont font8x16, font8x8;
    SDL_Texture* texture = nullptr;
  } strip_;
};

}  // namespace platform
