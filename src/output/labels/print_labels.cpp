// "Disk Labels": the disks chosen, sorted largest files first, one label each,
// C labels across, after as many alignment records as the user wants.
#include "catalog/catalog.h"

#include <utility>
#include "catalog/maintenance.h"
#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "output/disk_selection.h"
#include "output/labels/disk_labels.h"
#include "output/listing/listing.h"
#include "output/output.h"
#include "output/postscript.h"
#include "output/sorting/sorting.h"
#include "platform/signals.h"

namespace tv {
namespace {

// choose_output with the label margin in place of "Left Margin", so that the
// disk-file margin question asks about the margin the labels use.
int choose_label_output(int margin) {
    Settings& s = settings();
    const uint16_t saved = s.left_margin;
    s.left_margin = static_cast<uint16_t>(margin);
    const int result = choose_output(false, false, false);
    s.left_margin = saved;
    return result;
}

void print_alignment_records(LabelRow& row, const std::string& label_id, int dest) {
    for (int c = 0; c < row.geometry().columns; ++c)
        layout_label(row, c, sample_label_texts(row.geometry().printable), label_id);
    while (true) {
        write_prompt("Do you want to print an alignment record? ");
        if (ask_yes_no(1) != 1) return;
        print_label_row(row, dest);
    }
}

// The labels of every disk of the SubsetList; false after a stream error.
bool print_disk_labels(LabelRow& row, const std::string& label_id, int dest) {
    const Catalog& c = catalog();
    const LabelGeometry& g = row.geometry();
    row.clear();
    int column = 0;
    int position = 0;
    while (std::cmp_less(position, c.subset_count)) {
        if (abort_printing_asked()) return true;
        const uint32_t disk = c.file_table[subset_index(c.subset[position])].disk_number();
        int end = position + 1;
        while (std::cmp_less(end, c.subset_count) &&
               c.file_table[subset_index(c.subset[end])].disk_number() == disk)
            ++end;
        layout_label(row, column, disk_label_texts(position, end, g.printable), label_id);
        position = end;
        if (++column == g.columns) {
            print_label_row(row, dest);
            if (stream_error()) return false;
            row.clear();
            column = 0;
        }
    }
    poll_output_keys();
    if (!platform::abort_requested() && column > 0) print_label_row(row, dest);
    return !stream_error();
}

}  // namespace

void print_labels() {
    if (require_files()) return;
    if (load_printer_definition(false)) return;
    const PrinterDefinition& d = printer_definition();
    LabelRow row(label_geometry(d));
    if (!row.ok()) {
        show_message("Not enough memory to print labels", kMsgNoBeep);
        return;
    }
    clear_screen();
    // With one line per label only the disk matters: its .ID entry stands for it.
    if (select_disks(row.geometry().printable == 1) || catalog().subset_count == 0) return;
    if (choose_label_output(d.label_margin)) return;
    set_sort_keys(kLabelSortKeys);
    prompt_sort_keys(1);
    const bool screen = to_screen();
    const int dest = output_dest();
    if (output_target().destination == 'P') ready_printer();
    if (!screen) send_bytes(d.label_init, false, false);
    print_alignment_records(row, d.label_id, dest);
    bool written = print_disk_labels(row, d.label_id, dest);
    if (screen) {
        wait_for_menu();
    } else {
        send_bytes(d.deinit, false, false);
        write_trailer();
        if (!detach_stream()) written = false;
        if (!written) report_output_error();
    }
    abandon_output();
}

}  // namespace tv
