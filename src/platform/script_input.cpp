/*
 * Hands out prompt answers line by line from one process-wide source, which set_script_input()
 * replaces and script_input() lends as a raw pointer. The static slot in installed() owns the
 * source, so a borrowed pointer dies at the next replacement.
 */
#include "platform/script_input.h"

#include <unistd.h>

#include <cerrno>

namespace tv::platform {
namespace {

class StdinLines final : public LineSource {
  public:
    std::optional<std::string> next_line() override {
        std::string line;
        bool any = false;
        while (true) {
            if (pos_ == end_ && !fill()) break;
            char c = buf_[pos_++];
            any = true;
            if (c == '\n') break;
            line.push_back(c);
        }
        // A last line without LF is still returned. An empty line yields "" because its LF has set
        // `any`, so only the end of input gives nullopt.
        if (!any) return std::nullopt;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }

  private:
    bool fill() {
        if (ended_) return false;
        while (true) {
            ssize_t n = read(STDIN_FILENO, buf_, sizeof buf_);
            if (n > 0) {
                pos_ = 0;
                end_ = static_cast<size_t>(n);
                return true;
            }
            if (n < 0 && errno == EINTR) continue;
            // End of input and every error but EINTR latch here, so later calls do not read again.
            ended_ = true;
            return false;
        }
    }
    char buf_[4096];
    // Bytes from pos_ up to end_ are read but not yet handed out; they carry over to the next
    // call.
    size_t pos_ = 0, end_ = 0;
    bool ended_ = false;
};

class FixedLines final : public LineSource {
  public:
    explicit FixedLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    std::optional<std::string> next_line() override {
        if (next_ >= lines_.size()) return std::nullopt;
        return lines_[next_++];
    }

  private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

std::unique_ptr<LineSource>& installed() {
    static std::unique_ptr<LineSource> source;
    return source;
}

}  // namespace

std::unique_ptr<LineSource> make_stdin_lines() {
    return std::make_unique<StdinLines>();
}

std::unique_ptr<LineSource> make_fixed_lines(std::vector<std::string> lines) {
    return std::make_unique<FixedLines>(std::move(lines));
}

LineSource* script_input() {
    return installed().get();
}

void set_script_input(std::unique_ptr<LineSource> source) {
    installed() = std::move(source);
}

bool stdin_is_terminal() {
    return isatty(STDIN_FILENO) == 1;
}

}  // namespace tv::platform
