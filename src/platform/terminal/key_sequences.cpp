#include "platform/terminal/key_sequences.h"

#include "platform/terminal/keys.h"

namespace tv::platform {
namespace {

struct KeySequence {
    std::string_view after_esc;
    uint16_t key;
};

// CSI is ESC [, SS3 is ESC O.  Where two families send the same bytes the row is
// listed once, under the family named first.
constexpr KeySequence kSequences[] = {
    {"OP", key::kF1},            // PC/xterm style: F1-F4 as SS3 P-S
    {"OQ", key::kF2},            // PC/xterm style
    {"OR", key::kF3},            // PC/xterm style
    {"OS", key::kF4},            // PC/xterm style
    {"[15~", key::kF5},          // PC/xterm style, VT220/tmux style
    {"[17~", key::kF6},          // PC/xterm style, VT220/tmux style
    {"[18~", key::kF7},          // PC/xterm style, VT220/tmux style
    {"[19~", key::kF8},          // PC/xterm style, VT220/tmux style
    {"[20~", key::kF9},          // PC/xterm style, VT220/tmux style
    {"[21~", key::kF10},         // PC/xterm style, VT220/tmux style
    {"[1;2P", key::kShiftF1},    // PC/xterm style: modifier 2 is Shift
    {"O2P", key::kShiftF1},      // PC/xterm style, older xterm: modifier inside SS3
    {"[1;3P", key::kAltF1},      // PC/xterm style: modifier 3 is Alt
    {"O3P", key::kAltF1},        // PC/xterm style, older xterm
    {"[A", key::kUp},            // PC/xterm style, normal cursor keys
    {"[B", key::kDown},          // PC/xterm style
    {"[C", key::kRight},         // PC/xterm style
    {"[D", key::kLeft},          // PC/xterm style
    {"OA", key::kUp},            // PC/xterm style, application cursor keys
    {"OB", key::kDown},          // PC/xterm style
    {"OC", key::kRight},         // PC/xterm style
    {"OD", key::kLeft},          // PC/xterm style
    {"[H", key::kHome},          // PC/xterm style
    {"[F", key::kEnd},           // PC/xterm style
    {"OH", key::kHome},          // PC/xterm style, application cursor keys
    {"OF", key::kEnd},           // PC/xterm style
    {"[1;5D", key::kCtrlLeft},   // PC/xterm style: modifier 5 is Ctrl
    {"[1;5C", key::kCtrlRight},  // PC/xterm style
    {"[1;5F", key::kCtrlEnd},    // PC/xterm style
    {"OM", key::kEnter},         // PC/xterm style, keypad Enter in application mode
    {"[1~", key::kHome},         // VT220/tmux style, also the Linux console
    {"[4~", key::kEnd},          // VT220/tmux style, also the Linux console
    {"[2~", key::kIns},          // VT220/tmux style, all families
    {"[3~", key::kDel},          // VT220/tmux style, all families
    {"[5~", key::kPgUp},         // VT220/tmux style, all families
    {"[6~", key::kPgDn},         // VT220/tmux style, all families
    {"[4;5~", key::kCtrlEnd},    // VT220/tmux style with a modifier
    {"[11~", key::kF1},          // rxvt style
    {"[12~", key::kF2},          // rxvt style
    {"[13~", key::kF3},          // rxvt style
    {"[14~", key::kF4},          // rxvt style
    {"[23~", key::kShiftF1},     // rxvt style: Shift-F1 sends F11
    {"\033[11~", key::kAltF1},   // rxvt style: Meta puts ESC before the key
    {"[7~", key::kHome},         // rxvt style
    {"[8~", key::kEnd},          // rxvt style
    {"Od", key::kCtrlLeft},      // rxvt style
    {"Oc", key::kCtrlRight},     // rxvt style
    {"[8^", key::kCtrlEnd},      // rxvt style: '^' marks Ctrl
    {"[[A", key::kF1},           // Linux console
    {"[[B", key::kF2},           // Linux console
    {"[[C", key::kF3},           // Linux console
    {"[[D", key::kF4},           // Linux console
    {"[[E", key::kF5},           // Linux console
    {"[25~", key::kShiftF1},     // Linux console: Shift-F1 sends F13
};

}  // namespace

uint16_t key_for_sequence(std::string_view after_esc) {
    for (const KeySequence& s : kSequences) {
        if (s.after_esc == after_esc) return s.key;
    }
    return 0;
}

}  // namespace tv::platform
