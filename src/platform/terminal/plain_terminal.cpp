/*
 * Runs the program without a screen: stream text passes through DosStream and control bytes
 * through plain_control, and both go straight to standard output through write_out. Frames, bell
 * and mouse requests are accepted without effect, while the raw output calls report failure.
 */
#include "platform/terminal/plain_terminal.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/terminal/charset.h"
#include "platform/terminal/dos_stream.h"
#include "platform/terminal/keys.h"

namespace tv::platform {
namespace {

void write_out(const std::string& s) {
    const char* p = s.data();
    size_t n = s.size();
    while (n > 0) {
        // A write may take only part of the bytes, so the loop goes on from the first unsent one.
        ssize_t w = write(STDOUT_FILENO, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<size_t>(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // the reader went away: nothing to do with the text
        }
    }
}

class PlainTerminal final : public Terminal {
  public:
    void present(const Cell*, int, int, int, int, Palette, const Glyph*) override {}
    void invalidate() override {}
    void console_text(const char* bytes, size_t n) override {
        out_.clear();
        dos_.text(bytes, n, out_);
        write_out(out_);
    }
    void console_control(const char* bytes, size_t n) override {
        write_out(plain_control(bytes, n));
    }
    void beep() override {}
    std::optional<InputEvent> read_input(int) override {
        // Answers Enter at once whatever the wait, so a prompt for a key cannot block a script.
        InputEvent e;
        e.key = key::kEnter;
        return e;
    }
    bool has_mouse() const override { return false; }
    void set_mouse_reporting(bool) override {}
    bool get_raw_output(bool&) override { return false; }
    bool set_raw_output(bool) override { return false; }
    void suspend() override {}
    void resume() override {}
    bool is_screen() const override { return false; }
    bool has_colour() const override { return false; }

  private:
    DosStream dos_{charset_from_environment()};
    std::string out_;
};

}  // namespace

std::string plain_control(const char* bytes, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == '\n') {
            out.push_back('\n');
        } else if (b == 0x1B) {
            // ESC [ parameters final-byte, or ESC and one byte.
            if (i + 1 < n && bytes[i + 1] == '[') {
                // Skips the bracket and the parameters up to the final byte, which the for loop's
                // own ++i then passes: ESC [ 2 J CR LF yields just LF. A sequence cut off by the
                // end of the buffer is dropped, and nothing is remembered for the next call.
                i += 2;
                while (i < n && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
            } else {
                ++i;
            }
        }
    }
    return out;
}

std::unique_ptr<Terminal> make_plain_terminal() {
    return std::make_unique<PlainTerminal>();
}

}  // namespace tv::platform
