/*
 * Keeps the notes by which long-name entries are renumbered, and hands those entries out. RunMap
 * puts a run into its table when the next one starts or the first question comes, and find() then
 * walks a cursor forward through the table. SectionInput gives the same entry at each peek() until
 * take() releases it.
 */
#include "tools/common/long_name_copy.h"

#include <cstdio>

#include "tools/common/tool_console.h"

namespace tv::tools {

void RunMap::close_run() {
    if (!have_) return;
    // Inputs 10 to 14 make a length of 5.
    last_.length = last_in_ - last_.input + 1;
    if (!lost_ && !runs_.push(last_)) {
        lost_ = true;
        // One run that does not fit gives up them all; find() then answers false for every input.
        runs_.clear();
    }
}

void RunMap::start_run(uint32_t input, uint8_t out, uint32_t output) {
    close_run();
    last_ = Run{input, output, 0, out};
    last_in_ = input;
    have_ = true;
}

bool RunMap::find(uint32_t input, uint8_t& out, uint32_t& output) {
    if (have_) {  // the open run joins the others at the first question
        close_run();
        have_ = false;
    }
    if (lost_) return false;
    // The cursor does not go back, hence the ascending questions.
    while (cursor_ < runs_.size() && runs_[cursor_].input + runs_[cursor_].length <= input)
        ++cursor_;
    if (cursor_ == runs_.size() || runs_[cursor_].input > input) return false;
    const Run& r = runs_[cursor_];
    out = r.out;
    output = r.output + (input - r.input);
    return true;
}

const LongNameEntry* SectionInput::peek() {
    if (!started_) {
        started_ = true;
        LongNameReader::Start s = reader_.start();
        if (s == LongNameReader::Start::Damaged) warn();
        done_ = s != LongNameReader::Start::Present;
    }
    if (pending_) return &entry_;
    if (done_) return nullptr;
    switch (reader_.next(entry_)) {
        case LongNameReader::Next::Entry:
            pending_ = true;
            return &entry_;
        case LongNameReader::Next::Damaged:
            warn();
            break;
        case LongNameReader::Next::End:
            break;
    }
    // Damage ends the section too, so the warning is not repeated.
    done_ = true;
    return nullptr;
}

void SectionInput::warn() {
    char count[32];
    std::snprintf(count, sizeof count, "%lu", static_cast<unsigned long>(reader_.entries()));
    say_and_wait("Long names of " + name_ + " damaged (" + reader_.damage() + "): " + count +
                 " copied, the rest lost");
}

void warn_long_names_dropped() {
    say_and_wait("Not enough memory to carry the long names: they are left out");
}

}  // namespace tv::tools
