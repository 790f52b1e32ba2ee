#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/terminal/keys.h"

namespace tv::platform {
namespace {

using Status = KeyDecoder::Status;

// Every key the bytes give, settling partial sequences as a caller would after
// the Esc wait.  Mouse events show as 0.
std::vector<uint16_t> keys_of(KeyDecoder& d, std::string_view bytes) {
    d.feed(bytes.data(), bytes.size());
    std::vector<uint16_t> keys;
    InputEvent e;
    for (;;) {
        Status s = d.next(e);
        if (s == Status::Partial) s = d.next(e, true);
        if (s == Status::Nothing) return keys;
        keys.push_back(e.kind == InputEvent::Key ? e.key : 0);
    }
}

std::vector<uint16_t> keys_of(std::string_view bytes, Charset charset = Charset::Utf8) {
    KeyDecoder d(charset);
    return keys_of(d, bytes);
}

struct Sequence {
    std::string_view bytes;
    uint16_t key;
};

// What real terminals send, by family.
const Sequence kRealSequences[] = {
    // xterm (also GNOME Terminal, Konsole, kitty, foot, alacritty)
    {"\033OP", key::kF1},
    {"\033OQ", key::kF2},
    {"\033OR", key::kF3},
    {"\033OS", key::kF4},
    {"\033[15~", key::kF5},
    {"\033[17~", key::kF6},
    {"\033[18~", key::kF7},
    {"\033[19~", key::kF8},
    {"\033[20~", key::kF9},
    {"\033[21~", key::kF10},
    {"\033[1;2P", key::kShiftF1},
    {"\033[1;3P", key::kAltF1},
    {"\033[A", key::kUp},
    {"\033[B", key::kDown},
    {"\033[C", key::kRight},
    {"\033[D", key::kLeft},
    {"\033OA", key::kUp},
    {"\033OD", key::kLeft},
    {"\033[H", key::kHome},
    {"\033[F", key::kEnd},
    {"\033OH", key::kHome},
    {"\033OF", key::kEnd},
    {"\033[5~", key::kPgUp},
    {"\033[6~", key::kPgDn},
    {"\033[2~", key::kIns},
    {"\033[3~", key::kDel},
    {"\033[1;5D", key::kCtrlLeft},
    {"\033[1;5C", key::kCtrlRight},
    {"\033[1;5F", key::kCtrlEnd},
    {"\033O2P", key::kShiftF1},
    // tmux and screen (VT220 keys)
    {"\033[1~", key::kHome},
    {"\033[4~", key::kEnd},
    // rxvt
    {"\033[11~", key::kF1},
    {"\033[12~", key::kF2},
    {"\033[13~", key::kF3},
    {"\033[14~", key::kF4},
    {"\033[23~", key::kShiftF1},
    {"\033\033[11~", key::kAltF1},
    {"\033[7~", key::kHome},
    {"\033[8~", key::kEnd},
    {"\033Od", key::kCtrlLeft},
    {"\033Oc", key::kCtrlRight},
    {"\033[8^", key::kCtrlEnd},
    // Linux console
    {"\033[[A", key::kF1},
    {"\033[[B", key::kF2},
    {"\033[[E", key::kF5},
    {"\033[25~", key::kShiftF1},
    // Plain bytes
    {"\x7F", key::kBackspace},
    {"\r", key::kEnter},
    {"\x03", 3},
    {"\x1A", 26},
    {"\x13", 19},
    {"\t", key::kTab},
    {"a", 'a'},
    {std::string_view("\0", 1), 0x0300},
    // Alt and a letter, either case
    {"\033a", key::alt('a')},
    {"\033Q", key::alt('q')},
    {"\033z", key::alt('z')},
};

TEST(KeyDecoder, RealSequencesOfEachTerminalFamily) {
    for (const Sequence& s : kRealSequences) {
        const std::string_view bytes = s.bytes;
        EXPECT_EQ(keys_of(bytes), std::vector<uint16_t>{s.key}) << bytes.substr(1);
    }
}

TEST(KeyDecoder, SequencesArrivingByteByByte) {
    for (const Sequence& s : kRealSequences) {
        const std::string_view bytes = s.bytes;
        KeyDecoder d;
        InputEvent e;
        for (size_t i = 0; i + 1 < bytes.size(); ++i) {
            d.feed(&bytes[i], 1);
            ASSERT_EQ(d.next(e), Status::Partial) << bytes.substr(1) << " after " << i + 1;
        }
        d.feed(&bytes.back(), 1);
        ASSERT_EQ(d.next(e), Status::Event) << bytes.substr(1);
        EXPECT_EQ(e.key, s.key) << bytes.substr(1);
        EXPECT_EQ(d.next(e), Status::Nothing);
    }
}

TEST(KeyDecoder, SequencesBackToBackAndAmongText) {
    EXPECT_EQ(keys_of("x\033[Ay\033OP\033[6~\rz"),
              (std::vector<uint16_t>{'x', key::kUp, 'y', key::kF1, key::kPgDn, 13, 'z'}));
}

TEST(KeyDecoder, PartialSequenceWaitsThenSettles) {
    struct Case {
        std::string_view bytes;
        std::vector<uint16_t> keys;  // after the wait
    };
    const Case cases[] = {
        {"\033", {key::kEsc}},
        {"\033[", {key::kEsc, '['}},
        {"\033O", {key::alt('o')}},
        {"\033\033", {key::kEsc, key::kEsc}},
        {"\033[1;", {}},  // a sequence cut short
        {"\xC3", {}},     // half a UTF-8 character
    };
    for (const Case& c : cases) {
        KeyDecoder d;
        d.feed(c.bytes.data(), c.bytes.size());
        InputEvent e;
        EXPECT_EQ(d.next(e), Status::Partial) << c.bytes.substr(1);
        std::vector<uint16_t> keys;
        for (Status s; (s = d.next(e, true)) == Status::Event;) keys.push_back(e.key);
        EXPECT_EQ(keys, c.keys) << c.bytes.substr(1);
        EXPECT_EQ(d.buffered(), 0u);
    }
}

TEST(KeyDecoder, EscThenKeysAfterTheWait) {
    KeyDecoder d;
    InputEvent e;
    d.feed("\033", 1);
    ASSERT_EQ(d.next(e), Status::Partial);
    ASSERT_EQ(d.next(e, true), Status::Event);
    EXPECT_EQ(e.key, key::kEsc);
    EXPECT_EQ(keys_of(d, "[A"), (std::vector<uint16_t>{'[', 'A'}));  // not an Up key
}

TEST(KeyDecoder, BrokenSequencesAreDroppedAndTheTextAfterThemArrives) {
    const std::string endless = "\033[" + std::string(300, '1') + ";2H";
    const std::string never_ending = "\033[" + std::string(100, ';');
    struct Case {
        std::string bytes;
        std::vector<uint16_t> keys;
    };
    const Case cases[] = {
        {"\033[99~ok", {'o', 'k'}},               // unknown key
        {"\033[1;9Xok", {'o', 'k'}},              // unknown final byte
        {"\033[1;2\x01ok", {1, 'o', 'k'}},        // a control byte breaks it
        {"\033[\033[Aok", {key::kUp, 'o', 'k'}},  // a new ESC breaks it
        {"\033Ox\033O\rok", {key::alt('o'), 13, 'o', 'k'}},
        {"\033[<0;1Mok", {'o', 'k'}},         // mouse report short of a field
        {"\033[<0;1;2;3Mok", {'o', 'k'}},     // and one too many
        {"\033[<999999;1;1Mok", {'o', 'k'}},  // an absurd number
        {endless + "ok", {'o', 'k'}},         // far too long
        {"\xC3(ok", {'(', 'o', 'k'}},         // bad UTF-8 continuation
        {"\xFF\xFE\x80ok", {'o', 'k'}},       // no UTF-8 at all
        {"\xE2\x82ok", {'o', 'k'}},           // cut UTF-8
        {"\xED\xA0\x80ok", {'o', 'k'}},       // a surrogate
        {"\xC0\xAFok", {'o', 'k'}},           // overlong '/'
    };
    for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes), c.keys) << c.bytes.substr(1, 20);

    // A sequence still open past its limit keeps nothing buffered; the rest of it
    // is dropped when it comes, and the keys after it arrive.
    KeyDecoder d;
    InputEvent e;
    d.feed(never_ending.data(), never_ending.size());
    EXPECT_EQ(d.next(e), Status::Partial);
    EXPECT_EQ(d.buffered(), 0u);
    d.feed("5;5Hok", 6);
    std::vector<uint16_t> keys;
    while (d.next(e) == Status::Event) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<uint16_t>{'o', 'k'}));

    // If the rest never comes, the keys typed after the wait are not taken for it.
    d.feed(never_ending.data(), never_ending.size());
    EXPECT_EQ(d.next(e), Status::Partial);
    EXPECT_EQ(d.next(e, true), Status::Nothing);
    EXPECT_EQ(keys_of(d, "1;ok"), (std::vector<uint16_t>{'1', ';', 'o', 'k'}));
}

TEST(KeyDecoder, Utf8BecomesCp437) {
    struct Case {
        const char* bytes;
        std::vector<uint16_t> keys;
    };
    const Case cases[] = {
        {"é", {0x82}},
        {"Ü", {0x9A}},
        {"ß", {0xE1}},
        {"╔", {0xC9}},
        {"½", {0xAB}},
        {"€", {}},
        {"中", {}},
        {"😀", {}},
        {"☺", {}},  // the glyph of a control byte: not taken as Ctrl-A
        {"aéb", {'a', 0x82, 'b'}},
    };
    for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes), c.keys) << c.bytes;
}

TEST(KeyDecoder, Latin1OnANonUtf8Terminal) {
    EXPECT_EQ(keys_of("\xE9x", Charset::Ascii), (std::vector<uint16_t>{0x82, 'x'}));
    EXPECT_EQ(keys_of("\xE9", Charset::Ascii), (std::vector<uint16_t>{0x82}));  // after the wait
    EXPECT_EQ(keys_of("\xE9x", Charset::Utf8), (std::vector<uint16_t>{'x'}));
    EXPECT_EQ(keys_of("é", Charset::Ascii), (std::vector<uint16_t>{0x82}));  // UTF-8 still works
}

TEST(KeyDecoder, MouseReports) {
    struct Step {
        std::string bytes;
        std::optional<InputEvent::Kind> kind;
        int dx = 0, dy = 0;
    };
    const std::string x10_left =
        std::string("\033[M") + char(32 + 0) + char(32 + 11) + char(32 + 7);
    const std::string x10_release =
        std::string("\033[M") + char(32 + 3) + char(32 + 11) + char(32 + 7);
    const Step steps[] = {
        {"\033[<0;10;5M", InputEvent::LeftButton},
        {"\033[<0;10;5m", std::nullopt},  // release
        {"\033[<35;12;7M", InputEvent::Motion, 2, 2},
        {"\033[<35;11;7M", InputEvent::Motion, -1, 0},
        {"\033[<35;11;7M", std::nullopt},              // the same cell
        {"\033[<32;11;9M", InputEvent::Motion, 0, 2},  // a drag
        {"\033[<2;3;3M", InputEvent::RightButton},
        {"\033[<1;3;3M", std::nullopt},  // middle button
        {"\033[<64;3;3M", InputEvent::WheelUp},
        {"\033[<65;3;3M", InputEvent::WheelDown},
        {"\033[<66;3;3M", std::nullopt},            // sideways wheel
        {"\033[<16;3;3M", InputEvent::LeftButton},  // with Ctrl
        {x10_left, InputEvent::LeftButton},
        {x10_release, std::nullopt},
    };
    KeyDecoder d;
    for (const Step& s : steps) {
        d.feed(s.bytes.data(), s.bytes.size());
        InputEvent e;
        const Status status = d.next(e);
        if (!s.kind) {
            EXPECT_EQ(status, Status::Nothing) << s.bytes.substr(1);
            continue;
        }
        ASSERT_EQ(status, Status::Event) << s.bytes.substr(1);
        EXPECT_EQ(e.kind, *s.kind) << s.bytes.substr(1);
        EXPECT_EQ(e.dx, s.dx) << s.bytes.substr(1);
        EXPECT_EQ(e.dy, s.dy) << s.bytes.substr(1);
    }
}

// Random bytes, weighted towards the ones sequences are made of, in random chunks:
// the decoder must never crash, and once the bytes stop it must drain to empty in
// at most one step per byte.
TEST(KeyDecoder, RandomBytesAlwaysDrain) {
    std::mt19937 random(20240601);
    const std::string alphabet = "\033\033\033[[[OOO<;;;0123456789MmA~^$\x7F\xC3\xE2\x95\x80\xBF\r";
    KeyDecoder d;
    for (int round = 0; round < 3000; ++round) {
        std::string chunk;
        const int length = std::uniform_int_distribution<int>(1, 40)(random);
        for (int i = 0; i < length; ++i) {
            chunk +=
                random() % 3 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
        }
        d.feed(chunk.data(), chunk.size());
        InputEvent e;
        // Take what is there, as a caller does while bytes keep coming...
        while (d.next(e) == Status::Event) {
            if (e.kind == InputEvent::Key) {
                ASSERT_NE(e.key, 0);
            }
        }
        ASSERT_LE(d.buffered(), 64u);  // only an unfinished sequence is held
        // ...and now and then the bytes stop and the wait runs out.
        if (round % 5 == 0) {
            size_t steps = 0;
            const size_t limit = d.buffered() + 1;
            while (d.next(e, true) != Status::Nothing) ASSERT_LE(++steps, limit);
            ASSERT_EQ(d.buffered(), 0u);
        }
    }
}

}  // namespace
}  // namespace tv::platform
