// Writing a disk's volume label: the labelling dialogue, and the "Label disk"
// action of the indexing menu.
#pragma once

#include "indexing/heap_block.h"

namespace tv {

// Asks for the name ("\nEnter desired volume name: ") and writes it as the label
// of the disk in the drive of root: a new label, or the present one renamed.
// The new 11-character name, or null when the user gave none, the drive was not
// ready or the label could not be written.
HeapBlock label_disk(const char* root);

// "Label disk": shows the present label of the disk in the labelling drive and
// offers to write a new one.
void label_disk_action();

}  // namespace tv
