#include "platform/terminal/terminal.h"

#include "platform/terminal/headless_terminal.h"

namespace tv::platform {
namespace {
std::unique_ptr<Terminal>& current() {
    // Until the program installs the real terminal, output goes nowhere visible;
    // this keeps library code safe to call from any test.
    static std::unique_ptr<Terminal> t = std::make_unique<HeadlessTerminal>();
    return t;
}
}  // namespace

Terminal& terminal() {
    return *current();
}
void set_terminal(std::unique_ptr<Terminal> t) {
    current() = std::move(t);
}

}  // namespace tv::platform
