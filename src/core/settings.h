// The user's settings: one value each, edited in the configuration menus, read by
// the code they steer and kept between runs in the configuration file.  There is
// one Settings for the whole run, reached through settings().
#pragma once

#include <cstdint>

#include "core/spec_list.h"

namespace tv {

// Screen writing methods.
enum ScreenMethod : uint16_t {
    kMethodDos = 0,
    kMethodMda = 1,
    kMethodCga = 2,
    kMethodEga = 3,
    kMethodVga = 4
};

// Rows of the archive-reader table; each has an extension switch.
enum ArchiveRow : int {
    kRowArc,
    kRowArk,
    kRowLbr,
    kRowLzh,
    kRowLzs,
    kRowPak,
    kRowPka,
    kRowZip,
    kRowZoo,
    kRowArj,
    kRowGif,
    kRowSdn,
    kRowBmp,
    kRowPcx,
    kRowTif,
    kRowHyp,
    // Beyond the first sixteen, one switch per format: today's archives, listed
    // through libarchive, and today's pictures.  Stored after the first sixteen in
    // the configuration file.
    kRowTar,
    kRowTgz,  // .TGZ and .TAR.GZ
    kRowTbz,  // .TBZ and .TAR.BZ2
    kRowTxz,  // .TXZ and .TAR.XZ
    kRowZst,  // .TAR.ZST
    kRow7z,
    kRowRar,
    kRowCab,
    kRowIso,
    kRowPng,
    kRowJpg,  // .JPG and .JPEG
    kArchiveRows
};

// Values of the choice-form extension switches.
enum ArchiveSwitch : uint16_t { kSwitchNo = 0, kSwitchYes = 1, kSwitchOnlyComments = 2 };

// The three drive settings.
enum DriveSetting : int { kFirstIndexingDrive = 0, kSecondIndexingDrive = 1, kLabelingDrive = 2 };

// Colour roles.
enum ColourRole : int {
    kRoleNormal = 0,
    kRoleHighlight = 1,
    kRoleStatus = 2,
    kRoleSelector = 3,
    kRoleBorder = 4
};

constexpr int kMacroCount = 26;
constexpr int kMacroLength = 22;

struct Settings {
    // Flags, in configuration-file order.
    uint16_t show_archive = 1;            // "Archive file name" (output field)
    uint16_t auto_category = 0;           // "Auto caTegory for all files"
    uint16_t auto_comment = 0;            // "Auto coMment after disk indexed"
    uint16_t show_category = 1;           // "CateGory" (output field)
    uint16_t change_prompt = 1;           // "Change Prompt in DOS shell"
    uint16_t comments_first = 0;          // "Print comments bEfore categories"
    uint16_t show_comment = 1;            // "Comment" (output field)
    uint16_t integrity_check = 0;         // "Perform automatic inteGrity check"
    uint16_t show_date = 1;               // "Date" (output field)
    uint16_t dummy_subdirs = 0;           // "DummY entries include subdir tree"
    uint16_t show_duplicate = 0;          // "DuPlicate flag" (output field)
    uint16_t extract_comments = 0;        // "Extract comments from archive files"
    uint16_t ibm_function_keys = 1;       // "Function key layout matching IBM"
    uint16_t invert_page_keys = 0;        // "Inverted meaning for PgUp/PgDn"
    uint16_t make_id_entries = 1;         // "Make .ID entries (allows disk/subdir comments)"
    uint16_t create_bak = 1;              // "Create .BAK files"
    uint16_t texts_on_new_line = 0;       // "Always start New line for comment/category info"
    uint16_t pause_at_page_breaks = 0;    // "Pause at page breaks"
    uint16_t ask_before_extracting = 0;   // "Ask before eXtracting archive info"
    uint16_t ask_before_replacing = 0;    // "Ask Before replacing"
    uint16_t show_seconds = 1;            // "SEconds" (output field)
    uint16_t alarm_off = 0;               // "Enable Alarm sound", stored inverted: 0 = alarm on
    uint16_t show_size = 1;               // "Size" (output field)
    uint16_t suppress_snow = 0;           // "Suppress snoW on CGA"
    uint16_t strip_high_bit = 0;          // "Strip High-bit when viewing files"
    uint16_t show_subdir = 1;             // "SuBdirectory" (output field)
    uint16_t show_time = 1;               // "Time" (output field)
    uint16_t reserved_flag = 0;           // stored and read back, used by nothing
    uint16_t use_form_feeds = 1;          // "Use Form feeds"
    uint16_t use_mouse = 0;               // "Use Mouse"
    uint16_t raw_mode = 0;                // "Raw Mode screen output"
    uint16_t use_color = 0;               // "Use color"
    uint16_t show_volume = 1;             // "Volume" (output field)
    uint16_t index_hidden = 0;            // "Index Hidden files"
    uint16_t bios_keyboard = 0;           // "Use BIOS to read Keyboard"
    uint16_t bios_screen_size = 0;        // "Use BIOS call to set screen size"
    uint16_t ignore_backed_up = 0;        // "Ignore bacKed up files"
    uint16_t manual_menu_motion = 0;      // "MaNual cursor motion in menus"
    uint16_t prompts_for_readers = 0;     // "Use DOS calls for prompts (for screen readers)"
    uint16_t landscape = 0;               // "Landscape output"
    uint16_t disk_output_postscript = 0;  // "Disk output also postscript"
    uint16_t use_postscript = 0;          // "Use Postscript printer"
    uint16_t use_descriptions = 0;        // "Extract comments from 4DOS/NDOS description files"
    uint16_t ignore_archive_ext = 0;      // "Ignore archive extension when copying comments"
    // Flags beyond the 44 of the original table, stored after them.
    uint16_t show_long_names =
        0;  // "Show Long names" (output field): names as the medium spells them

    // Archive and graphics extension switches, by ArchiveRow.
    uint16_t archive_switch[kArchiveRows] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                             1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

    // Numbers and choices, in configuration-file order.
    uint16_t archive_width = 0;                // "Field width for Archive name"
    uint16_t archive_delimiter = 0;            // "Archive file delImiter"
    uint16_t bottom_margin = 8;                // "Bottom margin"
    uint16_t first_text_delimiter = 0;         // "DeliMiter around first of comment/category"
    uint16_t text_width = 0;                   // "Field width for Comment or category"
    uint16_t method = kMethodDos;              // the screen writing method in force
    uint16_t file_name_style = 0;              // "File name style"
    uint16_t blank_lines_after_headers = 0;    // "Number of blank lines after Headers"
    uint16_t blank_lines_between_headers = 0;  // "Number of Blank lines between headers"
    uint16_t left_margin = 0;                  // "Left Margin"
    uint16_t paper_length = 66;                // "Paper Length"
    // The size limits are 32-bit: TALLYVOL/Extended takes values beyond a word.
    uint32_t max_disks = 300;           // "Maximum number of Disks"
    uint32_t max_files = 3000;          // "Maximum number of Files"
    uint32_t max_subdirs = 600;         // "Maximum number of Subdirectories"
    uint16_t mouse_sensitivity = 50;    // "Mouse Sensitivity"
    uint16_t paper_width = 80;          // "Paper Width excluding right margin"
    uint16_t video_segment = 0;         // derived from the method in force
    uint16_t screen_height = 25;        // the height in force
    uint16_t screen_width = 80;         // the width in force
    uint16_t subdir_width = 0;          // "Field width for Subdirectories"
    uint16_t top_margin = 3;            // "Top margin"
    uint16_t date_style = 0;            // "Date style"
    uint16_t bios_ax = 0;               // "AX value for BIOS call"
    uint16_t exit_bios_ax = 0;          // "AX value for BIOS call on exit or push-to-DOS"
    uint16_t reserved_numbers[6] = {};  // stored and read back, used by nothing
    uint16_t bios_bx = 0;               // "BX value for BIOS call"
    uint16_t exit_bios_bx = 0;          // "BX Value for BIOS call on exit or push-to-DOS"
    uint16_t printer_port = 0;          // "Printer port Name"
    uint16_t max_wrapped_lines = 2;     // "MaX wrapped print lines per file"
    uint16_t wrap_indent = 0;           // "Indentation for Wrapped lines"
    uint16_t max_category_length = 64;  // "Longest allowed category"
    uint16_t max_comment_length = 64;   // "Longest allowed Comment"
    uint16_t extra_line_spacing = 2;    // "Extra line spacing (points)"
    uint16_t font_size = 10;            // "Font Size (points)"

    // Strings.
    char auto_category_text[26] = {};  // "Auto cateGory string" (25 characters)
    char start_path[67] = "A:";        // "Indexing sTarts from": drive, colon, path (66)
    char selection_list[33] = {};      // "Selection list" (32)
    char sort_keys[33] = {};           // "Sort Keys" (32)

    // Drive settings: for each, the drive root ("A:\\") and the drive file
    // specification ("A:\\*.*"); the first character of both is the letter.
    char drive_root[3][4] = {"A:\\", "A:\\", "A:\\"};
    char drive_spec[3][7] = {"A:\\*.*", "A:\\*.*", "A:\\*.*"};

    // "Configured Exception list".
    SpecEntry* exceptions = nullptr;

    // Colours: modes of roles 0-4, then their foregrounds, then their backgrounds.
    uint16_t colours[15] = {0, 1, 0, 0, 0, 7, 7, 0, 0, 0, 0, 0, 7, 5, 0};

    // Keyboard macros for Alt+A ... Alt+Z.
    char macros[kMacroCount][kMacroLength + 1] = {};

    // The menu's copies of the display values; they take effect when the display
    // settings are applied on leaving the "Video board configuration" menu.
    uint16_t menu_method = kMethodDos;  // "Screen writing method (changes only on menu exit)"
    uint16_t menu_screen_height = 25;   // "Screen Height"
    uint16_t menu_screen_width = 80;    // "Screen wIdth"

    // The order of the three numbers of a printed date (set by the date style
    // update): indices 0 = day, 1 = month, 2 = year.
    int date_order[3] = {1, 0, 2};

    char drive_letter(int which) const { return drive_root[which][0]; }
    uint16_t colour_mode(int role) const { return colours[role]; }
    uint16_t colour_fg(int role) const { return colours[5 + role]; }
    uint16_t colour_bg(int role) const { return colours[10 + role]; }
    bool alarm_enabled() const { return alarm_off == 0; }
};

Settings& settings();
// Back to the built-in initial values (frees the exception list).  For tests and
// for the start-up.
void reset_settings();

// Sets a drive setting's letter in its root and file specification.
void set_drive_letter(int which, char letter);

// The start-up defaults applied before the configuration file is read: size limits
// from the free memory (a million files in TALLYVOL/Extended when more than 512 MB
// are free), the output defaults, the exception list COMMAND.COM, the
// drive strings; everything else keeps its value.
void apply_setting_defaults();

// Chooses the order of the three numbers of a printed date from "Date style"
// (a stored value above 3 becomes 0 first).
void update_date_style();

}  // namespace tv
