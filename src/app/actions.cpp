// The dispatcher: every menu action goes through do_action, which calls the code
// that owns it.
#include "app/config_file.h"
#include "app/database_dialogue.h"
#include "app/menu_engine.h"
#include "app/size_limits.h"
#include "app/startup.h"
#include "catalog/maintenance.h"
#include "comments/comment_editor.h"
#include "comments/comment_import.h"
#include "console/colour_table.h"
#include "console/display.h"
#include "console/macros.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "indexing/diskadd.h"
#include "indexing/label_disk.h"
#include "indexing/remove_disks.h"
#include "output/analyses/analyses.h"
#include "output/columns/multi_column.h"
#include "output/labels/disk_labels.h"
#include "output/listing/listing.h"
#include "output/printer/printer_definition.h"
#include "output/selection/selection_criteria.h"
#include "output/volumes/volume_listing.h"

namespace tv {

int do_action(int code, int argument) {
    switch (code) {
        case 1:
            show_banner();
            return 0;
        case 3:
            return size_limits(argument);
        case 4:
            diskadd(static_cast<IndexMode>(argument));
            return 0;
        case 5:
            // Leaving the video menu: its sizes hold until the window changes size.
            screen_state().size_typed = true;
            display_setup(argument);
            return 0;
        case 6:
            push_to_dos();
            return 0;
        case 7:
            quit_program(argument);
            return 0;
        case 9:
            return getconf(argument);
        case 10:
            gettvl(argument);
            return 0;
        case 11:
            label_disk_action();
            return 0;
        case 13:
            list_directory_action();
            return 0;
        case 14:
            if (keyboard_macros(argument)) save_configuration();
            return 0;
        case 17:
            save_configuration();
            return 0;
        case 18:
            save_database();
            return 0;
        case 22:
            show_statistics();
            return 0;
        case 28:
            select_colours();
            return 0;
        case 29:
            update_date_style();
            return 0;
        case 2:
            addcom(argument);
            return 0;
        case 27:
            tvimport();
            return 0;
        case 8:
            if (require_files()) return 0;
            // The duplicate, unique and not-backed-up listings never list .ID entries.
            selection_criteria().exclude_id_entries =
                argument >= kNotBackedUp && argument <= kUniqueFiles;
            list_files(argument);
            return 0;
        case 16:
            purge_dups();
            return 0;
        case 19:
            clear_all_disks();
            return 0;
        case 20:
            remove_disks_dialogue();
            return 0;
        case 21:
            rename_disk(argument != 0);
            return 0;
        case 23:
            choose_multicolumn_analysis();
            return 0;
        case 25:
            vollist(kAskVolumeListing);
            return 0;
        case 26:
            quick_volume_list();
            return 0;
        case 12:
            print_labels();
            return 0;
        case 15:
            return load_printer_definition(argument != 0);
        case 24:
            print_columns(argument);
            return 0;
        default:
            return 1;
    }
}

}  // namespace tv
