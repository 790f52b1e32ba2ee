// Bytes from the terminal -> PC key codes and mouse events.
//
// Bytes are fed as they arrive and events taken out one at a time.  When the bytes
// so far begin an escape sequence that may go on (a lone ESC, ESC [ 1 ;, half a
// UTF-8 character), next() answers Partial: the caller waits up to kEscWaitMs for
// more bytes and, if none come, asks again with timed_out set, which settles the
// bytes (a lone ESC is the Esc key).  Unknown and broken sequences are dropped and
// the bytes after them still arrive; a sequence that never ends is skipped without
// being kept, so the decoder holds no more than what it was fed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/charset.h"
#include "platform/terminal/mouse_reports.h"
#include "platform/terminal/terminal.h"

namespace tv::platform {

class KeyDecoder {
  public:
    // How long a partial sequence may wait for its next byte.  Keys typed by hand
    // come much further apart; the bytes of one sequence come together.
    static constexpr int kEscWaitMs = 50;

    // charset is what the terminal's locale says; a byte that is not UTF-8 is then
    // taken as Latin-1 on a non-UTF-8 terminal and dropped on a UTF-8 one.
    explicit KeyDecoder(Charset charset = Charset::Utf8) : charset_(charset) {}

    void feed(const char* bytes, size_t n);

    enum class Status { Nothing, Event, Partial };
    // The next event (Event), nothing left (Nothing), or Partial as above.  With
    // timed_out set it never answers Partial.
    Status next(InputEvent& event, bool timed_out = false);

    // Bytes fed and not yet decoded.
    size_t buffered() const { return bytes_.size() - start_; }

  private:
    // Each decode_* step either answers (an event or Partial) or consumes bytes it
    // drops and answers nothing, and next() goes on with the bytes after them.
    std::optional<Status> decode_escape(InputEvent& event, bool timed_out);
    std::optional<Status> decode_meta_prefixed(InputEvent& event, bool timed_out);
    std::optional<Status> decode_high_byte(InputEvent& event, bool timed_out);
    std::optional<InputEvent> decode_sequence(std::string_view sequence);
    bool skip_endless_sequence();
    Status emit(InputEvent& event, uint16_t key, size_t length);
    void consume(size_t n);
    const unsigned char* data() const {
        return reinterpret_cast<const unsigned char*>(bytes_.data()) + start_;
    }

    Charset charset_;
    std::string bytes_;
    size_t start_ = 0;
    bool skipping_ = false;  // inside an over-long sequence, dropping up to its end
    MouseReports mouse_;
};

}  // namespace tv::platform
