#pragma once

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the entry points libFuzzer (or replay_main) calls, and a
// check that stops the run on a broken promise the way a sanitizer stops it on a fault.

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

// Aborts with what went wrong when ok is false, so that the fuzzer keeps the input.
void fuzzCheck(bool ok, const char *promise);
