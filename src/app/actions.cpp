// The dispatcher: every menu action goes through do_action, which calls the code
// that owns it.
#include "app/database_dialogue.h"
#include "app/menu_action.h"
#include "app/size_limits.h"
#include "app/startup.h"
#include "catalog/config_file.h"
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
// Maps a menu action to the one routine that carries it out, passing the argument on as a number,
// a mode or a flag, or ignoring it where the action needs none. A few actions hand back their
// routine's own result; the others return 0 once the routine comes back, so 0 doesn't tell whether
// the user finished or cancelled the work. An action with no case returns 1.
int do_action(MenuAction action, int argument) {
    switch (action) {
        case MenuAction::About:
            show_banner();
            return 0;
        case MenuAction::SizeLimits:
            return size_limits(argument);
        case MenuAction::IndexDisks:
            // The cast checks nothing, so the caller must pass a value of IndexMode.
            diskadd(static_cast<IndexMode>(argument));
            return 0;
        case MenuAction::DisplaySetup:
            // Leaving the video menu: its sizes hold until the window changes size.
            screen_state().size_typed = true;
            display_setup(argument);
            return 0;
        case MenuAction::PushToDos:
            push_to_dos();
            return 0;
        case MenuAction::Quit:
            quit_program(argument);
            return 0;
        case MenuAction::LoadConfiguration:
            // The result goes back to the caller, unlike that of GetDatabase below, which always
            // reports 0.
            return getconf(argument);
        case MenuAction::GetDatabase:
            gettvl(argument);
            return 0;
        case MenuAction::LabelDisk:
            label_disk_action();
            return 0;
        case MenuAction::ListDirectory:
            list_directory_action();
            return 0;
        case MenuAction::KeyboardMacros:
            // The configuration is written only when keyboard_macros returns nonzero.
            if (keyboard_macros(argument)) save_configuration();
            return 0;
        case MenuAction::SaveConfiguration:
            save_configuration();
            return 0;
        case MenuAction::SaveDatabase:
            save_database();
            return 0;
        case MenuAction::Statistics:
            show_statistics();
            return 0;
        case MenuAction::SetColours:
            select_colours();
            return 0;
        case MenuAction::DateStyle:
            update_date_style();
            return 0;
        case MenuAction::Comments:
            addcom(argument);
            return 0;
        case MenuAction::ImportComments:
            tvimport();
            return 0;
        case MenuAction::ListFiles:
            // A nonzero result ends the action before the selection criteria are touched.
            if (require_files()) return 0;
            // The duplicate, unique and not-backed-up listings never list .ID entries.
            selection_criteria().exclude_id_entries =
                argument >= kNotBackedUp && argument <= kUniqueFiles;
            // The flag above is assigned for every listing, not just switched on, so an ordinary
            // listing after one of duplicates shows .ID entries again. The range test needs the
            // kinds from kNotBackedUp to kUniqueFiles to stay next to each other in value.
            list_files(argument);
            return 0;
        case MenuAction::PurgeDuplicates:
            purge_dups();
            return 0;
        case MenuAction::RemoveAllDisks:
            clear_all_disks();
            return 0;
        case MenuAction::RemoveDisks:
            remove_disks_dialogue();
            return 0;
        case MenuAction::RenameDisk:
            // Any nonzero argument counts as true.
            rename_disk(argument != 0);
            return 0;
        case MenuAction::MultiColumnDuplicates:
            choose_multicolumn_analysis();
            return 0;
        case MenuAction::ListVolumes:
            vollist(kAskVolumeListing);
            return 0;
        case MenuAction::QuickVolumeList:
            quick_volume_list();
            return 0;
        case MenuAction::DiskLabels:
            print_labels();
            return 0;
        case MenuAction::PrinterDefinition:
            return load_printer_definition(argument != 0);
        case MenuAction::MultiColumn:
            print_columns(argument);
            return 0;
        // A new action without a case of its own ends up here and does nothing. Because of this
        // default, compilers don't normally warn that the case is absent.
        default:
            return 1;
    }
}

}  // namespace tv
