// The actions of the menu items, by the numbers the menu tables give them; the
// dispatcher (do_action) calls the code that owns each.
#pragma once

#include <cstdint>

namespace tv {

enum class MenuAction : uint8_t {
    None = 0,                    // a return item that only leaves its menu
    About = 1,                   // "ABout Tallyvol"
    Comments = 2,                // "Add/modify Comments"
    SizeLimits = 3,              // argument: LimitsMode
    IndexDisks = 4,              // argument: IndexMode
    DisplaySetup = 5,            // argument: the screen writing method
    PushToDos = 6,               // "Push to DOS"
    Quit = 7,                    // argument: QuitMode
    ListFiles = 8,               // argument: ListingMode
    LoadConfiguration = 9,       // argument: ConfigurationNaming
    GetDatabase = 10,            // argument: GetDatabaseMode
    LabelDisk = 11,              // "Label disk"
    DiskLabels = 12,             // "Disk Labels"
    ListDirectory = 13,          // "^D list directory"
    KeyboardMacros = 14,         // argument: MacroMode
    PrinterDefinition = 15,      // "REad printer definition file"
    PurgeDuplicates = 16,        // "Purge duplicate Volumes"
    SaveConfiguration = 17,      // "Save configuration file"
    SaveDatabase = 18,           // "Write database to disk"
    RemoveAllDisks = 19,         // "^R remove all disks"
    RemoveDisks = 20,            // "Remove disks"
    RenameDisk = 21,             // argument 1: "ReName a disk in database", 0: with mixed case
    Statistics = 22,             // "Display statistics"
    MultiColumnDuplicates = 23,  // "MulTi-column dup/unique/no backup"
    MultiColumn = 24,            // argument 3: "Multi-column printing", 2: "Disk Covers"
    ListVolumes = 25,            // "List Volumes"
    QuickVolumeList = 26,        // "^V quick volume list"
    ImportComments = 27,         // "Import comments"
    SetColours = 28,             // "Set Colors"
    DateStyle = 29,              // leaving the output format menu: the date style in force
};

// The dispatcher: 1 when the action is unknown or its handler asks the menu to
// stay open, else 0.  Only SizeLimits, LoadConfiguration and PrinterDefinition
// pass their handler's result back.
int do_action(MenuAction action, int argument);

}  // namespace tv
