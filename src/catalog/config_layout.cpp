#include "catalog/config_layout.h"

namespace tv {

const SettingField kFlagFields[kFlagCount] = {
    &Settings::show_archive,
    &Settings::auto_category,
    &Settings::auto_comment,
    &Settings::show_category,
    &Settings::change_prompt,
    &Settings::comments_first,
    &Settings::show_comment,
    &Settings::integrity_check,
    &Settings::show_date,
    &Settings::dummy_subdirs,
    &Settings::show_duplicate,
    &Settings::extract_comments,
    &Settings::ibm_function_keys,
    &Settings::invert_page_keys,
    &Settings::make_id_entries,
    &Settings::create_bak,
    &Settings::texts_on_new_line,
    &Settings::pause_at_page_breaks,
    &Settings::ask_before_extracting,
    &Settings::ask_before_replacing,
    &Settings::show_seconds,
    &Settings::alarm_off,
    &Settings::show_size,
    &Settings::suppress_snow,
    &Settings::strip_high_bit,
    &Settings::show_subdir,
    &Settings::show_time,
    &Settings::reserved_flag,
    &Settings::use_form_feeds,
    &Settings::use_mouse,
    &Settings::raw_mode,
    &Settings::use_color,
    &Settings::show_volume,
    &Settings::index_hidden,
    &Settings::bios_keyboard,
    &Settings::bios_screen_size,
    &Settings::ignore_backed_up,
    &Settings::manual_menu_motion,
    &Settings::prompts_for_readers,
    &Settings::landscape,
    &Settings::disk_output_postscript,
    &Settings::use_postscript,
    &Settings::use_descriptions,
    &Settings::ignore_archive_ext,
};

const SettingField kAddedFlagFields[kAddedFlagCount] = {
    &Settings::show_long_names,
};

constexpr uint16_t kAny = 0xFFFF;

const NumberField kNumberFields[kNumberCount] = {
    {&Settings::archive_width, kAny, false},
    {&Settings::archive_delimiter, 3, true},
    {&Settings::bottom_margin, kAny, false},
    {&Settings::first_text_delimiter, 3, true},
    {&Settings::text_width, kAny, false},
    {&Settings::method, 4, true},
    {&Settings::file_name_style, 1, true},
    {&Settings::blank_lines_after_headers, kAny, false},
    {&Settings::blank_lines_between_headers, kAny, false},
    {&Settings::left_margin, kAny, false},
    {&Settings::paper_length, kAny, false},
    {nullptr, kAny, false, &Settings::max_disks},
    {nullptr, kAny, false, &Settings::max_files},
    {nullptr, kAny, false, &Settings::max_subdirs},
    {&Settings::mouse_sensitivity, kAny, false},
    {&Settings::paper_width, kAny, false},
    {&Settings::video_segment, kAny, false},
    {&Settings::screen_height, kAny, false},
    {&Settings::screen_width, kAny, false},
    {&Settings::subdir_width, kAny, false},
    {&Settings::top_margin, kAny, false},
    {&Settings::date_style, 3, true},
    {&Settings::bios_ax, kAny, false},
    {&Settings::exit_bios_ax, kAny, false},
    {nullptr, kAny, false},
    {nullptr, kAny, false},
    {nullptr, kAny, false},
    {nullptr, kAny, false},
    {nullptr, kAny, false},
    {nullptr, kAny, false},
    {&Settings::bios_bx, kAny, false},
    {&Settings::exit_bios_bx, kAny, false},
    {&Settings::printer_port, 4, true},
    {&Settings::max_wrapped_lines, 20, false},
    {&Settings::wrap_indent, 100, false},
    {&Settings::max_category_length, 64, false},
    {&Settings::max_comment_length, 1023, false},
    {&Settings::extra_line_spacing, kAny, false},
    {&Settings::font_size, kAny, false},
};

const LimitField kWideLimitFields[kWideLimitCount] = {
    &Settings::max_disks,
    &Settings::max_files,
    &Settings::max_subdirs,
};

uint16_t stored_number(const Settings& s, int i) {
    const NumberField& n = kNumberFields[i];
    if (n.field) return s.*n.field;
    if (n.limit) {
        uint32_t v = s.*n.limit;
        return v <= 0xFFFF ? static_cast<uint16_t>(v) : kStandardLimitCeiling;
    }
    return s.reserved_numbers[i - 24];
}

void set_stored_number(Settings& s, int i, uint16_t v) {
    const NumberField& n = kNumberFields[i];
    if (n.field) {
        s.*n.field = v;
    } else if (n.limit) {
        s.*n.limit = v;
    } else {
        s.reserved_numbers[i - 24] = v;
    }
}

bool needs_wide_limits(const Settings& s) {
    for (LimitField f : kWideLimitFields)
        if (s.*f > 0xFFFF) return true;
    return false;
}

}  // namespace tv
