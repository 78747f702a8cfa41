#include "platform/sdl_backend.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "platform/cp857.h"
#include "platform/keymap.h"
#include "platform/png.h"

namespace platform {
namespace {

constexpr int kMaxScale = 3;
// Room for the window's title bar and frame when choosing the scale.
constexpr int kFrameHeight = 48;

int fitting_scale() {
  SDL_Rect desk;
  if (SDL_GetDisplayUsableBounds(0, &desk) != 0) return 1;
  for (int s = kMaxScale; s > 1; --s) {
    if (gfx::kWidth * s <= desk.w && gfx::kHeight * s + kFrameHeight <= desk.h) return s;
  }
  return 1;
}

// Without a display SDL falls back to drivers whose windows nobody sees and
// that no key can reach; a program would wait for ever. They are taken only
// when asked for by name (SDL_VIDEODRIVER), as the benchmarks do.
bool shows_windows() {
  const std::string driver = SDL_GetCurrentVideoDriver();
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  return (driver != "offscreen" && driver != "dummy") || (wanted && *wanted);
}

unsigned button_bit(Uint8 button) {
  return button == SDL_BUTTON_LEFT ? 1u : button == SDL_BUTTON_RIGHT ? 2u : 0u;
}

void push(Input& input, const KeyBytes& k) {
  for (int i = 0; i < k.count; ++i) input.keys.push_back(k.bytes[static_cast<std::size_t>(i)]);
}

}  // namespace

void indices_to_argb(const gfx::Bitmap& screen, std::uint32_t* out, std::size_t pitch) {
  std::array<std::uint32_t, 16> lut;
  for (std::size_t i = 0; i < lut.size(); ++i) lut[i] = 0xFF000000u | gfx::kPalette[i];
  for (int y = 0; y < gfx::kHeight; ++y) {
    const std::uint8_t* row = screen.row(y);
    std::uint32_t* dst = out + static_cast<std::size_t>(y) * pitch;
    for (int x = 0; x < gfx::kWidth; ++x) dst[x] = lut[row[x] & 15];
  }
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

SdlBackend::SdlBackend(SdlConfig config) : config_(std::move(config)) {}

SdlBackend::~SdlBackend() {
  close();
  SDL_Quit();
}

bool SdlBackend::open(const char* title, std::string& reason) {
  if (window_) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = SDL_GetError();
    return false;
  }
  if (!shows_windows()) {
    reason = std::string("SDL found only its \"") + SDL_GetCurrentVideoDriver() +
             "\" video driver, which shows no window; is DISPLAY or WAYLAND_DISPLAY set?";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  scale_ = config_.scale > 0 ? config_.scale : fitting_scale();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             gfx::kWidth * scale_, gfx::kHeight * scale_, 0);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 gfx::kWidth, gfx::kHeight);
  }
  if (!texture_) {
    reason = SDL_GetError();
    close();
    return false;
  }
  // A whole-number scale keeps every screen pixel an even block; in full
  // screen the picture stays in proportion, centred on black.
  SDL_RenderSetLogicalSize(renderer_, gfx::kWidth, gfx::kHeight);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  // The programs draw their own pointer (or none).
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  if (shown_) {
    present(*shown_);
  } else {
    render();
  }
  return true;
}

void SdlBackend::close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void SdlBackend::present(const gfx::Bitmap& screen) {
  shown_ = &screen;
  if (!texture_) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  indices_to_argb(screen, static_cast<std::uint32_t*>(pixels),
                  static_cast<std::size_t>(pitch) / sizeof(std::uint32_t));
  SDL_UnlockTexture(texture_);
  render();
}

void SdlBackend::render() {
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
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
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        render();
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = event.key.keysym;
      if ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT)) {
        if (!event.key.repeat) toggle_fullscreen();
      } else if (k.sym == SDLK_PRINTSCREEN) {
        if (!event.key.repeat) save_screenshot();
      } else {
        push(input, map_key(k.sym, k.mod));
      }
      break;
    }
    case SDL_TEXTINPUT:
      for (char b : cp857::from_utf8(event.text.text)) {
        input.keys.push_back(static_cast<std::uint8_t>(b));
      }
      break;
    case SDL_MOUSEMOTION:
      // The renderer has already turned window pixels into screen pixels
      // (its logical size); outside the picture in full screen is clamped.
      input.mouse.x = std::clamp(event.motion.x, 0, gfx::kWidth - 1);
      input.mouse.y = std::clamp(event.motion.y, 0, gfx::kHeight - 1);
      break;
    case SDL_MOUSEBUTTONDOWN:
      input.mouse.buttons |= button_bit(event.button.button);
      break;
    case SDL_MOUSEBUTTONUP:
      input.mouse.buttons &= ~button_bit(event.button.button);
      break;
    default:
      break;
  }
}

void SdlBackend::toggle_fullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  render();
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
  // Screen pixel to window pixel: the middle of its block, past the black
  // border that full screen may add.
  SDL_Rect view;
  float sx = 1, sy = 1;
  SDL_RenderGetViewport(renderer_, &view);
  SDL_RenderGetScale(renderer_, &sx, &sy);
  SDL_WarpMouseInWindow(window_, static_cast<int>((static_cast<float>(view.x + x) + 0.5f) * sx),
                        static_cast<int>((static_cast<float>(view.y + y) + 0.5f) * sy));
}

}  // namespace platform
