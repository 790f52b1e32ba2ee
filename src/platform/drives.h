// Drive letters on the host.  A letter is mapped to a host path by the command
// line option --drive X=PATH or the environment variable TVLDRIVE_X (the option
// wins).  PATH is
//   - a directory: the drive's root is that directory;
//   - a regular file: a FAT12/16/32 disk image, read directly (a hard-disk image
//     uses its first FAT partition; 160K-360K floppies without a BIOS parameter
//     block are told by size and media byte);
//   - a path with * or ?: a disk changer over the matching images in name order;
//     next_disk() inserts the next one, and after the last the drive is empty.
// An unmapped letter is an invalid drive.  A mapping whose path is missing is a
// drive that is not ready ("Drive not ready" critical error).
#pragma once

#include <string>
#include <string_view>

#include "platform/volume.h"

namespace tv::platform {

// Maps a drive; letter 'A'-'Z' (either case).  A later mapping replaces an earlier one;
// an empty path unmaps the letter.
void map_drive(char letter, std::string_view path);
// The value of a --drive option, "X=PATH"; false (nothing mapped) when it is not
// of that form.
bool map_drive_option(std::string_view option);
// Reads the TVLDRIVE_A ... TVLDRIVE_Z variables for the letters not mapped yet.
void map_drives_from_environment();
void unmap_all_drives();

bool drive_mapped(char letter);
// The host path a letter is mapped to (empty when unmapped).
std::string drive_mapping(char letter);

// A changer drive: inserts the next image and returns its file name, or an empty
// string when the last one was already inserted (the drive is then empty).  On a
// drive that is not a changer, returns an empty string and changes nothing.
// Until the first call the drive holds the first image, which that call hands
// out, so a run that calls next_disk() before each disk reads every image once.
// The images are looked up again at every call: the next one is the first, in
// bytewise name order, after the one handed out last.
bool is_changer(char letter);
std::string next_disk(char letter);
// Every changer drive holds its first image again (at the start of an indexing run
// or of any other dialogue that reads disks from it).
void restart_changers();
// A changer drive read a disk back (a ZIP directory that starts on the disk
// before): inserts the image before the one in the drive and returns its name;
// with none before it the drive is left empty and the name is empty.
// put_back_disk() puts back what the drive held before the first such call and
// returns the name of that image (empty when nothing was taken out).
std::string previous_disk(char letter);
std::string put_back_disk(char letter);
// The host path of what the drive holds now (a changer's image in place, the
// folder or image otherwise); empty when unmapped or empty.
std::string media_in_drive(char letter);
// Whether what the drive holds now is a host folder.
bool media_is_folder(char letter);
// The number of images a changer's pattern matches now (0 for other drives).
int changer_image_count(char letter);
// Whether the drive is a changer whose pattern matches no file at all.
bool changer_matches_nothing(char letter);

// The volume of a mapped drive with its media in place; null when the letter is
// unmapped (invalid drive) or the media is missing (not ready: the critical error
// is recorded).  The volume is kept open between calls and opened again when the
// media changed (another image inserted, the image file rewritten or replaced,
// another file system mounted at the directory); the pointer, and files opened on
// the volume, are valid until then, as a DOS file is only valid until its disk is
// taken out.
Volume* drive_volume(char letter);

}  // namespace tv::platform
