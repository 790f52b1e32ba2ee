// The output tests' fixture: a headless console and a small catalogue of three
// disks with subdirectories, an archive with members, .ID entries, comments and
// categories.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_fixture.h"
#include "console_fixture.h"
#include "core/settings.h"
#include "platform/terminal/headless_terminal.h"

namespace tv::test {

// File indices of the small catalogue.
enum SampleFile : int {
    kFloppyId,      // .ID entry of FLOPPY, comment "Disk of documents"
    kReadme,        // README.TXT, 1234 bytes, 3 March 1993 14:05:30, comment "Read me first"
    kAbc,           // ABC.TXT
    kAbcz,          // ABCZ.TXT
    kAbd,           // ABD.TXT
    kAbb,           // ABB.TXT
    kDocsId,        // .ID entry of \DOCS
    kGuide,         // \DOCS\GUIDE.DOC, category "Manual"
    kProg,          // \DOCS\PROG.ARJ
    kMemberReadme,  // README.TXT in PROG.ARJ
    kMemberB,       // B.TXT in PROG.ARJ
    kFloppy2Id,     // .ID entry of FLOPPY2
    kBig,           // BIG.DAT, 10000001 bytes
    kExact,         // EXACT.DAT, 10000000 bytes
    kGif,
    kBmp,
    kPcx,
    kTif,
    kWorkId,  // .ID entry of WORK, an unlabelled disk (date 0)
    kNotes,   // NOTES.TXT, comment "a,b"
    kSampleFiles
};

class OutputTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Builds the sample catalogue (called by SetUp).
    static void build_sample();
    // The SubsetList as file indices.
    static std::vector<int> subset();
    // Everything written to the "DOS" console so far.
    std::string shown() const { return term->stream(); }
    platform::HeadlessTerminal* term = nullptr;
};

// Runs the code with destination 0 going to memory, and returns the bytes
// written (the target's other fields are left as the test set them).
std::string capture_output(const std::function<void()>& code);

}  // namespace tv::test
