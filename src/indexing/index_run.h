// The state of one indexing run and its steps, shared by the files that make up
// diskadd.
#pragma once

#include <cstdint>
#include <string>

#include "indexing/heap_block.h"
#include "indexing/index_mode.h"
#include "platform/dos_files.h"

namespace tv {

class IndexRun {
  public:
    explicit IndexRun(IndexMode mode) : mode_(mode) {}

    // The checks and questions before the first disk; false ends the run.
    bool begin();
    // One disk, from the room check to the next disk prompt; false ends the run.
    bool one_disk();

  private:
    enum class Naming { Named, ReadLabelAgain, NextDisk, EndRun };

    // diskadd.cpp
    void set_drive();
    bool room_for_disk();
    bool next_disk_inserted();
    bool read_space();
    bool critical_error() const;
    // disk_naming.cpp
    Naming name_disk();
    Naming name_by_hand();
    Naming no_label_menu();
    Naming typed_name(const char* prompt, bool upper);
    // replace_question.cpp
    bool settle_old_disk();
    // disk_record.cpp
    bool make_disk_record();
    bool walk_disk();
    bool walk_dummy();
    bool add_starting_directory();
    void set_counts();
    void discard_new_records();
    bool finish_disk();
    bool sick_disk();

    IndexMode mode_;
    int selector_ = 0;         // 0: first indexing drive, 1: the second
    bool upper_names_ = true;  // typed names are forced to upper case
    char letter_ = 'A';
    std::string working_path_;  // "X:" and the starting directory
    std::string walk_root_;     // the working path and a backslash
    std::string spelt_start_;   // the starting directory as the medium spells it
    std::string drive_root_;    // "X:\\"
    platform::DiskSpace space_;
    HeapBlock label_;
    char name_[12] = {};
    bool name_typed_ = false;   // the name is not the disk's label
    uint32_t start_files_ = 0;  // file_count and subdir_count when the disk's name was settled
    uint32_t start_subdirs_ = 0;
    int old_disk_ = -1;  // the disk of the same name that this one replaces
};

}  // namespace tv
