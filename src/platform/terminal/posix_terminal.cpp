// The real terminal: termios raw input (tty_modes.h), xterm-style output, poll()
// for key waits.  Output processing stays on unless the program asks for raw
// output.  Video-memory frames go to the alternate screen, entered at the first
// frame, so a program that only uses the "DOS" stream (for a screen reader)
// writes into the normal scrollback.
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>

#include "platform/signals.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/dos_stream.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/term_caps.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/tty_modes.h"
#include "platform/terminal/tty_restore.h"
#include "platform/terminal/wake_signals.h"

namespace tv::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;
constexpr size_t kReadChunk = 4096;
// The "DOS" stream is sent in writes of up to this many bytes; what is held is
// sent before any wait for a key, on flush(), and when a look at the keyboard
// comes this long after it was written.
constexpr size_t kStreamBuffer = 16384;
constexpr auto kStreamHoldLimit = std::chrono::milliseconds(20);
// A look at the keyboard that does not wait (between the entries of a listing)
// asks the device at most this often; a person cannot tell the difference, and a
// poll(2) per entry would cost more than the entry.
constexpr auto kLookInterval = std::chrono::milliseconds(4);

constexpr char kEnterAlternateScreen[] = "\033[?1049h";
// A terminal keeps the last tracking mode it knows: 1003 reports motion without a
// button, 1002 with one, 1000 only clicks; 1006 asks for SGR reports.
constexpr char kMouseOn[] = "\033[?1000h\033[?1002h\033[?1003h\033[?1006h";
constexpr char kMouseOff[] = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";
constexpr char kBell[] = "\a";

void write_all(const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = write(kOut, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<size_t>(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else if (w < 0 && errno == EAGAIN) {
            pollfd out{kOut, POLLOUT, 0};
            poll(&out, 1, -1);
        } else {
            return;  // the terminal is gone; nothing better to do with the bytes
        }
    }
}
void write_all(const std::string& s) {
    write_all(s.data(), s.size());
}
template <size_t N>
void write_literal(const char (&s)[N]) {
    write_all(s, N - 1);
}

// The monotonic clock as of the last timer tick (a millisecond or a few): cheap
// enough to read between the entries of a listing, and fine enough for the
// intervals of a look at the keyboard.  It runs on the same epoch as Clock.
Clock::time_point coarse_now() {
    timespec ts{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &ts) != 0) return Clock::now();
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(
        std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec)));
}

int milliseconds_until(Clock::time_point t) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(t - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

class PosixTerminal final : public Terminal {
  public:
    PosixTerminal();
    ~PosixTerminal() override;

    void present(const Cell* cells, int width, int height, int cursor_x, int cursor_y,
                 Palette palette, const Glyph* glyphs = nullptr) override;
    void invalidate() override { renderer_.invalidate(); }
    void console_text(const char* bytes, size_t n) override;
    void console_glyph(Glyph g, int columns) override;
    void console_control(const char* bytes, size_t n) override;
    void beep() override {
        flush();
        write_literal(kBell);
    }
    void flush() override;
    std::optional<InputEvent> read_input(int wait_ms) override;
    bool has_mouse() const override;
    void set_mouse_reporting(bool on) override;
    bool get_raw_output(bool& raw) override;
    bool set_raw_output(bool raw) override;
    void suspend() override;
    void resume() override;
    bool is_screen() const override { return out_tty_; }
    bool has_colour() const override;
    std::optional<WindowSize> window_size() const override;

  private:
    enum class Wait { Input, Timeout, Woken };

    void take_raw_input();
    void apply_output_mode();
    void send_screen_modes();
    bool update_window_size();
    bool take_signals();
    void redraw_now();
    Wait wait_for_input(int timeout_ms);
    void read_available();
    // Adds to the held "DOS" stream what append(stream) puts there, sending it once
    // the stream buffer is full.
    template <typename Append>
    void write_stream(Append&& append);

    const bool in_tty_ = isatty(kIn) == 1;
    const bool out_tty_ = isatty(kOut) == 1;
    const Charset charset_ = charset_from_environment();
    Renderer renderer_{charset_};
    DosStream dos_{charset_};
    KeyDecoder decoder_{charset_};
    std::string out_;
    std::string stream_out_;  // "DOS" stream bytes not yet written
    Clock::time_point stream_held_since_;
    Clock::time_point last_look_;  // the last time a look without waiting asked the device
    int columns_ = 0, rows_ = 0;   // the window's size, 0 when unknown
    bool resize_pending_ = false;  // a new size not yet reported by read_input

    bool alternate_screen_ = false;
    bool mouse_on_ = false;
    bool raw_output_ = false;
    bool suspended_ = false;
    bool stream_written_ = false;  // the "DOS" stream wrote over the last frame
    bool input_ended_ = false;
    bool hung_up_ = false;
    // When the decoder began answering Partial for the bytes it holds.
    std::optional<Clock::time_point> partial_since_;
};

PosixTerminal::PosixTerminal() {
    tty_restore::save(kIn, kOut);
    set_exit_restore(tty_restore::restore);
    set_stop_restore(tty_restore::restore_for_stop, tty_restore::rearm_after_continue);
    static std::once_flag at_exit;
    std::call_once(at_exit, [] { std::atexit(tty_restore::restore); });
    wake_signals::install();

    bool processing = true;
    if (out_tty_ && tty_modes::get_output_processing(kOut, processing)) raw_output_ = !processing;
    take_raw_input();
    update_window_size();
    resize_pending_ = false;  // the size the program starts with is no change
}

PosixTerminal::~PosixTerminal() {
    flush();
    if (!suspended_) tty_restore::restore();
    tty_restore::arm(false);
    wake_signals::remove();
}

void PosixTerminal::take_raw_input() {
    if (in_tty_) tty_modes::set_raw_input(kIn);
}

void PosixTerminal::apply_output_mode() {
    if (out_tty_) tty_modes::set_output_processing(kOut, !raw_output_);
}

// Puts the screen back into the modes the program had set (after a resume or a
// stop and continue).
void PosixTerminal::send_screen_modes() {
    if (alternate_screen_) {
        tty_restore::set_alternate_screen(true);
        write_literal(kEnterAlternateScreen);
    }
    if (mouse_on_) {
        tty_restore::set_mouse_reporting(true);
        write_literal(kMouseOn);
    }
}

bool PosixTerminal::update_window_size() {
    winsize size{};
    if (ioctl(kOut, TIOCGWINSZ, &size) != 0 && ioctl(kIn, TIOCGWINSZ, &size) != 0) return false;
    const bool changed = size.ws_col != columns_ || size.ws_row != rows_;
    columns_ = size.ws_col;
    rows_ = size.ws_row;
    renderer_.set_terminal_size(size.ws_col, size.ws_row);
    if (changed) resize_pending_ = true;
    return changed;
}

// Handles the signals the wake pipe announced; true when the screen needs a
// redraw.
bool PosixTerminal::take_signals() {
    bool redraw = false;
    if (wake_signals::take_continued() && !suspended_) {
        // Whoever stopped the program may have changed the terminal meanwhile.
        take_raw_input();
        apply_output_mode();
        send_screen_modes();
        renderer_.invalidate();
        redraw = true;
    }
    if (wake_signals::take_window_changed() && update_window_size()) redraw = true;
    return redraw;
}

void PosixTerminal::redraw_now() {
    if (suspended_ || !alternate_screen_ || !renderer_.has_frame()) return;
    out_.clear();
    renderer_.redraw(out_);
    write_all(out_);
}

void PosixTerminal::present(const Cell* cells, int width, int height, int cursor_x, int cursor_y,
                            Palette palette, const Glyph* glyphs) {
    flush();
    take_signals();  // this frame is the redraw
    if (out_tty_ && !alternate_screen_) {
        alternate_screen_ = true;
        tty_restore::set_alternate_screen(true);
        write_literal(kEnterAlternateScreen);
        renderer_.invalidate();
    }
    if (stream_written_) {
        renderer_.invalidate();
        stream_written_ = false;
    }
    out_.clear();
    renderer_.render(cells, width, height, cursor_x, cursor_y, palette, out_, glyphs);
    write_all(out_);
}

template <typename Append>
void PosixTerminal::write_stream(Append&& append) {
    dos_.set_line_feed_adds_return(out_tty_ && raw_output_);
    if (stream_out_.empty()) stream_held_since_ = Clock::now();
    append(stream_out_);
    if (stream_out_.size() >= kStreamBuffer) flush();
    stream_written_ = true;
}

void PosixTerminal::flush() {
    if (stream_out_.empty()) return;
    write_all(stream_out_);
    stream_out_.clear();
}

void PosixTerminal::console_text(const char* bytes, size_t n) {
    write_stream([&](std::string& out) { dos_.text(bytes, n, out); });
}

void PosixTerminal::console_glyph(Glyph g, int) {
    write_stream([&](std::string& out) { dos_.glyph(g, out); });
}

void PosixTerminal::console_control(const char* bytes, size_t n) {
    write_stream([&](std::string& out) { dos_.control(bytes, n, out); });
}

PosixTerminal::Wait PosixTerminal::wait_for_input(int timeout_ms) {
    pollfd fds[2];
    nfds_t count = 0;
    if (!input_ended_) fds[count++] = {kIn, POLLIN, 0};
    const nfds_t wake = count;
    if (wake_signals::fd() >= 0) fds[count++] = {wake_signals::fd(), POLLIN, 0};
    const int ready = poll(fds, count, timeout_ms);
    if (ready < 0) return Wait::Woken;  // EINTR: the caller works out the time left
    if (ready == 0) return Wait::Timeout;
    if (wake < count && (fds[wake].revents & POLLIN)) {
        wake_signals::drain();
        return Wait::Woken;
    }
    return Wait::Input;
}

void PosixTerminal::read_available() {
    char chunk[kReadChunk];
    const ssize_t got = read(kIn, chunk, sizeof chunk);
    if (got > 0) {
        decoder_.feed(chunk, static_cast<size_t>(got));
        partial_since_.reset();  // the wait for a sequence's next byte starts again
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        input_ended_ = true;  // end of file, or the terminal hung up (EIO)
    }
}

std::optional<InputEvent> PosixTerminal::read_input(int wait_ms) {
    const Clock::time_point now = wait_ms == 0 ? coarse_now() : Clock::now();
    // A look at the keyboard while the program works on leaves the stream held a
    // little longer; a wait shows everything first.
    if (wait_ms != 0 || now - stream_held_since_ >= kStreamHoldLimit) flush();
    const bool recent_look = wait_ms == 0 && now - last_look_ < kLookInterval;
    if (wait_ms == 0 && !recent_look) last_look_ = now;
    const Clock::time_point deadline = now + std::chrono::milliseconds(wait_ms);
    const auto esc_wait = std::chrono::milliseconds(KeyDecoder::kEscWaitMs);
    for (;;) {
        if (take_signals()) redraw_now();
        if (resize_pending_) {
            resize_pending_ = false;
            InputEvent resized;
            resized.kind = InputEvent::Resize;
            return resized;
        }
        InputEvent event;
        const bool expired = partial_since_ && Clock::now() - *partial_since_ >= esc_wait;
        const KeyDecoder::Status status = decoder_.next(event, expired);
        if (status != KeyDecoder::Status::Partial) {
            partial_since_.reset();
        } else if (!partial_since_) {
            partial_since_ = Clock::now();
        }
        if (status == KeyDecoder::Status::Event) return event;
        if (recent_look && status == KeyDecoder::Status::Nothing) return std::nullopt;

        if (input_ended_ && status == KeyDecoder::Status::Nothing && wait_ms < 0 && !hung_up_) {
            // No key will ever come: end as a hung-up terminal ends.
            hung_up_ = true;
            std::raise(SIGHUP);
        }
        int timeout = wait_ms < 0 ? -1 : milliseconds_until(deadline);
        if (status == KeyDecoder::Status::Partial) {
            const int esc_left = milliseconds_until(*partial_since_ + esc_wait);
            timeout = timeout < 0 ? esc_left : std::min(timeout, esc_left);
        }
        switch (wait_for_input(timeout)) {
            case Wait::Input:
                read_available();
                break;
            case Wait::Woken:
                break;
            case Wait::Timeout:
                if (status == KeyDecoder::Status::Partial &&
                    Clock::now() - *partial_since_ >= esc_wait) {
                    break;  // the next turn settles the partial sequence
                }
                if (wait_ms >= 0 && Clock::now() >= deadline) return std::nullopt;
                break;
        }
    }
}

bool PosixTerminal::has_mouse() const {
    const char* term = std::getenv("TERM");
    return in_tty_ && out_tty_ && term != nullptr && *term != '\0' &&
           std::string_view(term) != "dumb";
}

void PosixTerminal::set_mouse_reporting(bool on) {
    if (!has_mouse()) return;
    flush();
    mouse_on_ = on;
    if (on) {
        tty_restore::set_mouse_reporting(true);
        write_literal(kMouseOn);
    } else {
        write_literal(kMouseOff);
        tty_restore::set_mouse_reporting(false);
    }
}

bool PosixTerminal::get_raw_output(bool& raw) {
    bool processing = true;
    if (!out_tty_ || !tty_modes::get_output_processing(kOut, processing)) return false;
    raw = !processing;
    return true;
}

bool PosixTerminal::set_raw_output(bool raw) {
    flush();  // the held bytes were made for the mode in effect
    if (!out_tty_ || !tty_modes::set_output_processing(kOut, !raw)) return false;
    raw_output_ = raw;
    return true;
}

void PosixTerminal::suspend() {
    if (suspended_) return;
    flush();
    tty_restore::restore();
    suspended_ = true;
}

void PosixTerminal::resume() {
    if (!suspended_) return;
    suspended_ = false;
    tty_restore::arm(true);
    take_raw_input();
    apply_output_mode();
    send_screen_modes();
    update_window_size();
    renderer_.invalidate();
}

std::optional<WindowSize> PosixTerminal::window_size() const {
    if (columns_ <= 0 || rows_ <= 0) return std::nullopt;
    return WindowSize{columns_, rows_};
}

bool PosixTerminal::has_colour() const {
    // NO_COLOR: the user's standing request for no colours.
    const char* no_colour = std::getenv("NO_COLOR");
    if (no_colour != nullptr && *no_colour != '\0') return false;
    const char* term = std::getenv("TERM");
    return term_has_colour(term == nullptr ? "" : term);
}

}  // namespace

std::unique_ptr<Terminal> make_posix_terminal() {
    return std::make_unique<PosixTerminal>();
}

}  // namespace tv::platform
