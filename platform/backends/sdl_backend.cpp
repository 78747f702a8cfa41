#include "platform/backends/sdl_backend.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "platform/backends/key_strip.h"
#include "platform/backends/keymap.h"
#include "platform/backends/x_display.h"
#include "platform/files/cp857.h"
#include "platform/picture/png.h"
#include "platform/picture/view.h"

namespace platform {
namespace {

constexpr int kMaxScale = 3;
// Smaller than this the screen's texts could not be read at all.
constexpr int kMinWidth = 320, kMinHeight = 240;

Size work_area() {
  SDL_Rect desk;
  if (SDL_GetDisplayUsableBounds(0, &desk) != 0) return {gfx::kWidth, gfx::kHeight};
  return {desk.w, desk.h};
}

// Without a display SDL falls back to drivers whose windows nobody sees and
// that no key can reach; a program would wait for ever. They are taken only
// when asked for by name (SDL_VIDEODRIVER), as the benchmarks do.
bool shows_windows() {
  const std::string driver = SDL_GetCurrentVideoDriver();
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  return (driver != "offscreen" && driver != "dummy") || (wanted && *wanted);
}

// SDL only says that it found no usable display; with DISPLAY set, the X
// server itself tells more: nothing there, or a refusal.
std::string display_problem(const std::string& sdl_reason) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return sdl_reason;
  const std::string problem = x_display_problem(display);
  return problem.empty() ? sdl_reason : problem;
}

// Whether every colour channel of the surface is one whole byte: the blend
// of the 4:3 picture works byte by byte.
bool byte_channels(const SDL_PixelFormat& f) {
  for (const Uint32 mask : {f.Rmask, f.Gmask, f.Bmask}) {
    if (mask != 0xFFu && mask != 0xFF00u && mask != 0xFF0000u && mask != 0xFF000000u) return false;
  }
  return true;
}

unsigned button_bit(Uint8 button) {
  return button == SDL_BUTTON_LEFT ? 1u : button == SDL_BUTTON_RIGHT ? 2u : 0u;
}

void push(Input& input, const KeyBytes& k) {
  for (int i = 0; i < k.count; ++i) input.keys.push_back(k.bytes[static_cast<std::size_t>(i)]);
}

void push_text(Input& input, const char* utf8) {
  for (char b : cp857::from_utf8(utf8)) input.keys.push_back(static_cast<std::uint8_t>(b));
}

char32_t fold(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

// The text SDL sends for a key press follows its key event in the queue,
// both queued by the same look at the window system: takes it, or gives "".
std::string take_press_text() {
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
      next.type != SDL_TEXTINPUT) {
    return {};
  }
  SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
  return next.text.text;
}

}  // namespace

KeyPress key_press_of(const SDL_Keysym& k, const std::string& text) {
  KeyPress press;
  press.key = static_cast<std::uint16_t>(k.scancode);
  press.base = (k.sym & SDLK_SCANCODE_MASK) ? 0 : static_cast<char32_t>(k.sym);
  if (k.mod & KMOD_SHIFT) press.mods |= kModShift;
  if (k.mod & KMOD_CTRL) press.mods |= kModCtrl;
  if (k.mod & KMOD_ALT) press.mods |= kModAlt;
  if (k.mod & KMOD_NUM) press.mods |= kModNumLock;
  std::string_view rest = text;
  const char32_t typed = rest.empty() ? 0 : cp857::next_utf8(rest);
  const bool right_alt_only = (k.mod & KMOD_RALT) && !(k.mod & KMOD_LALT);
  if ((k.mod & KMOD_MODE) || (right_alt_only && typed && fold(typed) != fold(press.base))) {
    press.mods |= kModAltGr;
  }
  return press;
}

void indices_to_argb(const gfx::Bitmap& screen, std::uint32_t* out, std::size_t pitch) {
  gfx::convert(screen, gfx::Dirty{0, 0, gfx::kWidth - 1, gfx::kHeight - 1},
               gfx::fit_view(gfx::kWidth, gfx::kHeight), gfx::kArgbPalette, out, pitch);
}

std::filesystem::path screenshot_path(const std::filesystem::path& folder,
                                      const std::string& program, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = program + "-" + stamp;
  std::filesystem::path path = folder / (base + ".png");
  std::error_code error;  // a folder that cannot be searched: the write will say so
  for (int n = 1; std::filesystem::exists(path, error); ++n) {
    path = folder / (base + "-" + std::to_string(n) + ".png");
  }
  return path;
}

namespace {

Size picture_size(const SdlConfig& config, Size work_area, Size frame) {
  if (config.scale > 0) return {gfx::kWidth * config.scale, gfx::kHeight * config.scale};
  const int w = work_area.w - frame.w, h = work_area.h - frame.h;
  if (config.integer_scale) {
    int s = kMaxScale;
    while (s > 1 && (gfx::kWidth * s > w || gfx::kHeight * s > h)) --s;
    return {gfx::kWidth * s, gfx::kHeight * s};
  }
  const gfx::View v = gfx::fill_view(std::max(w, kMinWidth), std::max(h, kMinHeight));
  return {v.w, v.h};
}

}  // namespace

// The strip is an eighth of the picture's width, a sixth of its height: the
// picture gets six sevenths of the room.
Size first_window_size(const SdlConfig& config, Size work_area, Size frame) {
  if (!config.key_strip) return picture_size(config, work_area, frame);
  const Size room{work_area.w, frame.h + (work_area.h - frame.h) * 6 / 7};
  const Size picture = picture_size(config, room, frame);
  return {picture.w, picture.h + strip_height(picture.w, picture.h * 3 / 2)};
}

SdlBackend::SdlBackend(SdlConfig config) : config_(std::move(config)) {}

SdlBackend::~SdlBackend() {
  close();
  SDL_Quit();
}

bool SdlBackend::open(const char* title, std::string& reason) {
  if (window_) return true;
  // The window's class names the program, not the binary file (which SDL
  // takes by default), so the desktop file's StartupWMClass matches however
  // it is started. SDL reads these from the environment at its start; a
  // value the user set wins.
  ::setenv("SDL_VIDEO_X11_WMCLASS", config_.program.c_str(), 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", config_.program.c_str(), 0);
  // The window's own pixels (X11 shared memory on X) instead of a texture
  // drawn by OpenGL: without a GPU that is Mesa's software rasteriser, many
  // threads and tens of megabytes for a 16-colour picture. Default priority,
  // so that the environment variable still decides.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = display_problem(SDL_GetError());
    return false;
  }
  if (!shows_windows()) {
    reason = display_problem(std::string("SDL found only its \"") + SDL_GetCurrentVideoDriver() +
                             "\" video driver, which shows no window; is DISPLAY or "
                             "WAYLAND_DISPLAY set?");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  title_ = title;
  start_strip();
  if (!create_window() || (!open_surface() && !open_renderer())) {
    reason = SDL_GetError();
    close();
    return false;
  }
  // The programs draw their own pointer (or none).
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  repaint();
  return true;
}

bool SdlBackend::create_window() {
  // The frame is not known before the window manager has framed the window:
  // at first the client area alone fills the work area (right without a
  // window manager), and fit_to_work_area makes room for the frame later.
  const Size size = first_window_size(config_, work_area(), {0, 0});
  const Uint32 flags =
      SDL_WINDOW_RESIZABLE | (config_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                             size.h, flags);
  if (!window_) return false;
  SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
  fitting_ = config_.scale == 0;
  return true;
}

// Once the window manager has told the window's frame (an event or two after
// the window appears), the largest size that fits the work area is taken
// again with it, and the window centred there; once only, so that a size the
// user gives stays. A window of a given scale keeps its size.
void SdlBackend::fit_to_work_area() {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (!fitting_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ||
      SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 ||
      top + left + bottom + right == 0) {
    return;
  }
  fitting_ = false;
  const Size size = first_window_size(config_, work_area(), {left + right, top + bottom});
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w == size.w && h == size.h) return;
  SDL_SetWindowSize(window_, size.w, size.h);
  SDL_Rect desk;
  if (SDL_GetDisplayUsableBounds(0, &desk) == 0) {
    SDL_SetWindowPosition(window_, desk.x + left + (desk.w - left - right - size.w) / 2,
                          desk.y + top + (desk.h - top - bottom - size.h) / 2);
  }
}

// The picture takes the window above the strip.
gfx::View SdlBackend::view_for(int w, int h) const {
  const int room = h - (config_.key_strip ? strip_height(w, h) : 0);
  return config_.integer_scale ? gfx::fit_view(w, room) : gfx::fill_view(w, room);
}

bool SdlBackend::open_surface() {
  surface_ = SDL_GetWindowSurface(window_);
  if (!surface_ || surface_->format->BytesPerPixel != 4 || !byte_channels(*surface_->format)) {
    surface_ = nullptr;
    return false;
  }
  for (std::size_t i = 0; i < lut_.size(); ++i) {
    const std::uint32_t rgb = gfx::kPalette[i];
    lut_[i] = SDL_MapRGB(surface_->format, static_cast<Uint8>(rgb >> 16),
                         static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb));
  }
  view_ = view_for(surface_->w, surface_->h);
  scaler_ = gfx::Scaler(view_);
  layout_strip(surface_->w, surface_->h);
  return true;
}

// The fallback when the window has no usable surface of its own: a
// renderer, on a window of its own (a window surface and a renderer do not
// mix).
bool SdlBackend::open_renderer() {
  SDL_DestroyWindow(window_);
  if (!create_window()) return false;
  // SDL's software renderer first: it draws into the window's own pixels in
  // whatever format they have (16-bit displays), where OpenGL without a GPU
  // would cost threads and memory.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) return false;
  lut_ = gfx::kArgbPalette;
  relayout();
  return texture_ != nullptr;
}

// The renderer's texture holds the picture at its size in the window, made
// by the same scaler as the window surface's pixels, and is copied 1:1.
void SdlBackend::relayout() {
  if (renderer_) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    view_ = view_for(w, h);
    gfx::View flat = view_;
    flat.x = flat.y = 0;
    flat.window_w = flat.w;
    flat.window_h = flat.h;
    scaler_ = gfx::Scaler(flat);
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 flat.w, flat.h);
    staging_.assign(static_cast<std::size_t>(flat.w) * flat.h, 0);
    layout_strip(w, h);
  } else if (window_) {
    open_surface();
  }
}

// A key that arrives while SDL waits for events makes SDL send the window a
// wake-up message over a second connection to the X server. When the
// program ends on that key, the window could be destroyed before the
// server has taken that message, and the server's error for a message to a
// window that is gone ends the process with status 1 inside Xlib. Hidden
// first, the window is destroyed only after a short wait, so that the
// message has long been delivered.
constexpr Uint32 kWakeUpDeliveredMs = 30;

void SdlBackend::close() {
  if (strip_.texture) SDL_DestroyTexture(strip_.texture);
  strip_.texture = nullptr;
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) {
    SDL_HideWindow(window_);
    SDL_Delay(kWakeUpDeliveredMs);
    SDL_PumpEvents();
    SDL_DestroyWindow(window_);
  }
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  surface_ = nullptr;
  staging_ = {};
}

void SdlBackend::present(const gfx::Bitmap& screen) {
  shown_ = &screen;
  if (!window_) return;
  const gfx::Dirty& region = screen.dirty();
  if (region.empty()) return;
  if (surface_) {
    present_surface(region);
  } else if (renderer_) {
    present_texture(region);
    render();
  }
}

// Converts only the changed rectangle and hands only it to the window
// system.
void SdlBackend::present_surface(const gfx::Dirty& region) {
  convert_to_surface(region);
  const gfx::WindowRect r = scaler_.window_rect(region);
  const SDL_Rect rect{r.x, r.y, r.w, r.h};
  if (r.w > 0 && SDL_UpdateWindowSurfaceRects(window_, &rect, 1) != 0) {
    // The window changed size before its event arrived: a new surface.
    refit();
  }
}

void SdlBackend::convert_to_surface(const gfx::Dirty& region) {
  if (!shown_ || !surface_) return;
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  scaler_.convert(*shown_, region, lut_, static_cast<std::uint32_t*>(surface_->pixels),
                  static_cast<std::size_t>(surface_->pitch) / sizeof(std::uint32_t));
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
}

void SdlBackend::present_texture(const gfx::Dirty& region) {
  if (!shown_ || !texture_) return;
  const int pitch = scaler_.view().w;
  scaler_.convert(*shown_, region, lut_, staging_.data(), static_cast<std::size_t>(pitch));
  const gfx::WindowRect r = scaler_.window_rect(region);
  if (r.w == 0) return;
  const SDL_Rect rect{r.x, r.y, r.w, r.h};
  const std::size_t first = static_cast<std::size_t>(r.y) * static_cast<std::size_t>(pitch) + r.x;
  SDL_UpdateTexture(texture_, &rect, staging_.data() + first,
                    pitch * static_cast<int>(sizeof(std::uint32_t)));
}

// The whole window again: black around the picture, every pixel converted.
void SdlBackend::repaint() {
  if (surface_) {
    if (!paint_surface() && open_surface()) paint_surface();
  } else if (renderer_) {
    if (shown_) present_texture(gfx::Dirty{0, 0, gfx::kWidth - 1, gfx::kHeight - 1});
    render();
  }
}

// Black around the picture, every pixel converted, the window updated;
// false when the surface no longer fits the window.
bool SdlBackend::paint_surface() {
  SDL_FillRect(surface_, nullptr, lut_[0]);
  convert_to_surface(gfx::Dirty{0, 0, gfx::kWidth - 1, gfx::kHeight - 1});
  paint_strip();
  return SDL_UpdateWindowSurface(window_) == 0;
}

void SdlBackend::render() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dst{view_.x, view_.y, view_.w, view_.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  if (strip_.texture) {
    const SDL_Rect band{strip_.x, strip_.y, strip_.w, strip_.h};
    SDL_RenderCopy(renderer_, strip_.texture, nullptr, &band);
  }
  SDL_RenderPresent(renderer_);
}

// The strip shows when asked for, and by itself on a touch screen (a
// classroom's board often has no keyboard). A finger is the mouse there:
// SDL sends a touch as mouse events too, which the window takes as the
// mouse's (the hint is SDL's default, set here so that it stays so).
void SdlBackend::start_strip() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  if (SDL_GetNumTouchDevices() > 0) config_.key_strip = true;
  if (!config_.key_strip) return;
  try {
    strip_.font8x16 = gfx::load_psf(config_.fonts.font8x16, "console-data");
    strip_.font8x8 = gfx::load_psf(config_.fonts.font8x8, "console-data");
  } catch (const gfx::FontError& e) {
    std::cerr << config_.program << ": no key strip: " << e.what() << "\n";
    config_.key_strip = false;
  }
}

// The strip under the picture, drawn again for the window's size: into the
// window's pixels (paint_strip), or once into a texture of its own.
void SdlBackend::layout_strip(int window_w, int window_h) {
  if (!config_.key_strip) return;
  const int h = strip_height(window_w, window_h);
  if (strip_.w == window_w && strip_.h == h && !strip_.pixels.empty() && !renderer_) {
    strip_.y = window_h - h;
    return;
  }
  strip_.x = 0;
  strip_.y = window_h - h;
  strip_.w = window_w;
  strip_.h = h;
  // Only gradebook has the menus F1-F5 open.
  strip_.pixels =
      draw_strip(window_w, h, strip_.font8x16, strip_.font8x8, config_.program == "gradebook");
  if (!renderer_) return;
  if (strip_.texture) SDL_DestroyTexture(strip_.texture);
  strip_.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     std::max(window_w, 1), std::max(h, 1));
  std::vector<std::uint32_t> argb(strip_.pixels.size());
  std::transform(strip_.pixels.begin(), strip_.pixels.end(), argb.begin(),
                 [this](std::uint8_t i) { return lut_[i & 15]; });
  if (strip_.texture && !argb.empty()) {
    SDL_UpdateTexture(strip_.texture, nullptr, argb.data(),
                      window_w * static_cast<int>(sizeof(std::uint32_t)));
  }
}

void SdlBackend::paint_strip() {
  if (!config_.key_strip || !surface_ || strip_.pixels.empty()) return;
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  const int rows = std::min(strip_.h, surface_->h - strip_.y);
  const int columns = std::min(strip_.w, surface_->w);
  for (int y = 0; y < rows; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) +
                                                 static_cast<std::ptrdiff_t>(strip_.y + y) *
                                                     surface_->pitch);
    const std::uint8_t* in = &strip_.pixels[static_cast<std::size_t>(y) * strip_.w];
    for (int x = 0; x < columns; ++x) out[x] = lut_[in[x] & 15];
  }
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
}

// A press on the strip is its key's press, never the mouse's.
bool SdlBackend::strip_press(int x, int y, Input& input) {
  if (!config_.key_strip || y < strip_.y) return false;
  const int key = strip_key_at(x - strip_.x, y - strip_.y, strip_.w, strip_.h);
  if (key >= 0) {
    for (std::uint8_t b : strip_key_bytes(key)) input.keys.push_back(b);
  }
  return true;
}

void SdlBackend::pump(Input& input, int timeout_ms) {
  if (!window_) {
    read_terminal(input, timeout_ms);
    return;
  }
  SDL_Event event;
  int got = timeout_ms < 0    ? SDL_WaitEvent(&event)
            : timeout_ms == 0 ? SDL_PollEvent(&event)
                              : SDL_WaitEventTimeout(&event, timeout_ms);
  while (got) {
    handle(event, input);
    got = SDL_PollEvent(&event);
  }
}

// Without a window (a failed start that asks for a key before it ends) a
// key read takes a byte from the terminal; at its end the answer is Esc, so
// nothing waits for a key that can never come. A poll only passes the time.
void SdlBackend::read_terminal(Input& input, int timeout_ms) {
  if (timeout_ms >= 0) {
    sleep_ms(timeout_ms);
    return;
  }
  unsigned char byte = 0;
  input.keys.push_back(::read(STDIN_FILENO, &byte, 1) == 1 ? byte : 27);
}

void SdlBackend::handle(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_QUIT:
      input.quit = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) input.quit = true;
      window_event(event.window.event);
      break;
    case SDL_KEYDOWN:
      key_down(event.key, input);
      break;
    case SDL_KEYUP:
      if (event.key.keysym.scancode == text_dropped_for_) text_dropped_for_ = 0;
      break;
    case SDL_TEXTINPUT:
      // Text on its own (an input method's): typed unless a key press that
      // stands for itself is still held.
      if (!text_dropped_for_) push_text(input, event.text.text);
      break;
    case SDL_MOUSEMOTION: {
      // Outside the picture in full screen is clamped to its edge.
      const gfx::Point p = gfx::to_screen(view_, event.motion.x, event.motion.y);
      input.mouse.x = p.x;
      input.mouse.y = p.y;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT &&
          strip_press(event.button.x, event.button.y, input)) {
        break;
      }
      input.mouse.buttons |= button_bit(event.button.button);
      break;
    case SDL_MOUSEBUTTONUP:
      input.mouse.buttons &= ~button_bit(event.button.button);
      break;
    default:
      break;
  }
}

void SdlBackend::key_down(const SDL_KeyboardEvent& key, Input& input) {
  const SDL_Keycode sym = key.keysym.sym;
  if ((sym == SDLK_LCTRL || sym == SDLK_RCTRL) && !key.repeat) input.stop_speech = true;
  const std::string text = take_press_text();
  const KeyPress press = key_press_of(key.keysym, text);
  text_dropped_for_ = 0;
  switch (window_command(press)) {
    case WindowCommand::kToggleFullScreen:
      if (!key.repeat) toggle_fullscreen();
      return;
    case WindowCommand::kScreenshot:
      if (!key.repeat) save_screenshot();
      return;
    case WindowCommand::kNone:
      break;
  }
  const KeyBytes bytes = map_key(press);
  push(input, bytes);
  if (bytes.text) {
    push_text(input, text.c_str());
  } else {
    text_dropped_for_ = key.keysym.scancode;
  }
}

void SdlBackend::window_event(Uint8 what) {
  fit_to_work_area();
  switch (what) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      refit();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      // The surface still holds the picture: it only goes to the window again.
      if (surface_ && SDL_UpdateWindowSurface(window_) == 0) break;
      refit();
      break;
    default:
      break;
  }
}

void SdlBackend::toggle_fullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  refit();
}

void SdlBackend::save_screenshot() {
  if (!shown_) return;
  std::error_code error;
  std::filesystem::create_directories(config_.screenshots, error);
  const auto path = screenshot_path(config_.screenshots, config_.program, std::time(nullptr));
  std::string reason;
  if (save_png(*shown_, path, &reason)) {
    std::cerr << config_.program << ": screenshot " << path.string() << "\n";
  } else {
    std::cerr << config_.program << ": screenshot not saved: " << reason << "\n";
  }
}

std::uint64_t SdlBackend::now_ms() { return SDL_GetTicks64(); }

void SdlBackend::sleep_ms(int ms) {
  if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

void SdlBackend::warp_mouse(int x, int y) {
  if (!window_) return;
  const gfx::Point p = gfx::to_window(view_, x, y);
  SDL_WarpMouseInWindow(window_, p.x, p.y);
}

}  // namespace platform
