// Naming the disk being indexed: its label, a name typed over it, or the choices
// offered for a disk without a label.
#include <cstring>

#include "console/prompts.h"
#include "console/screen.h"
#include "indexing/index_run.h"
#include "indexing/label_disk.h"
#include "indexing/plain_text.h"
#include "indexing/walk/tvlifl.h"
#include "indexing/walk/walk_state.h"
#include "platform/terminal/keys.h"

namespace tv {

IndexRun::Naming IndexRun::name_disk() {
    name_typed_ = false;
    if (mode_ == IndexMode::ManualName) return name_by_hand();
    if (!label_) return no_label_menu();
    std::memcpy(name_, label_.get(), 12);
    return Naming::Named;
}

// Reads a name of at most 11 characters into name_, padded with blanks.  An empty
// answer gives NextDisk, Esc and lack of memory EndRun.
IndexRun::Naming IndexRun::typed_name(const char* prompt, bool upper) {
    write_prompt(prompt);
    HeapBlock typed(getname(11, upper ? 1 : 0, ""));
    if (!typed) return command_aborted() ? Naming::EndRun : Naming::NextDisk;
    std::strncpy(name_, typed.get(), 11);
    name_[11] = '\0';
    pad_name(name_, 11);
    name_typed_ = true;
    return Naming::Named;
}

IndexRun::Naming IndexRun::name_by_hand() {
    WalkState& w = walk_state();
    w.volume_date = w.volume_time = 0;
    Naming n;
    if (label_) {
        write_text("Volume label is ", kToScreen);
        write_plain(label_.get());
        n = typed_name(" enter name in database if different: ", upper_names_);
    } else {
        n = typed_name("Disk is unlabeled, enter name to use in database: ", upper_names_);
    }
    if (n != Naming::NextDisk) return n;
    // Nothing typed: the label is the name, and without one the run ends.
    if (!label_) return Naming::EndRun;
    std::memcpy(name_, label_.get(), 12);
    return Naming::Named;
}

IndexRun::Naming IndexRun::no_label_menu() {
    char letter[2] = {letter_, '\0'};
    write_strings(
        true,
        {"No volume name found, enter\n    \fL\t  - to write a label on the disk in drive ", letter,
         "\n    \fE\t  - to enter a name to use without writing on disk\n    \f^E\t - to "
         "enter a mixed-case name\n    \fD\t  - to list directory\n    \fENTER\t - to "
         "return to menu\n",
         "Enter option L,E,^E,D,ENTER: "});
    int option = ask_key(-1);
    switch (option) {
        case 'L': {
            HeapBlock written = label_disk(drive_root_.c_str());
            return written ? Naming::ReadLabelAgain : Naming::EndRun;
        }
        case 'E':
        case key::ctrl('E'):
            upper_names_ = option == 'E';
            return typed_name("Enter name for this disk: ", upper_names_);
        case 'D':
        case key::ctrl('D'):
            tvlifl(drive_root_.c_str(), IndexMode::Listing, false);
            return Naming::NextDisk;
        default:
            return Naming::EndRun;
    }
}

}  // namespace tv
