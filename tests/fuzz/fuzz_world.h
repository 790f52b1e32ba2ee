// What every fuzz target shares: a program world set up once (default settings,
// a headless console that answers every question nobody scripted with Esc or N), a
// folder of its own for the input files, and fresh catalogue tables per run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tv::fuzz {

// Sets everything up the first time; later calls only clear the screen's input.
void start_world();
// Empty tables of these sizes, with the Root entry.
void fresh_catalog(uint16_t files = 600, uint16_t subdirs = 100, uint16_t disks = 20);
// Keys served before the Esc answers start (each byte a key, '\r' Enter).
void script_keys(std::string_view keys);
// Writes the input as a file of that name in the run's folder; its path.
std::string input_file(const char* name, const uint8_t* data, size_t size);
// The run's folder (no trailing separator).
const std::string& folder();

}  // namespace tv::fuzz
