#pragma once
// What the fuzz targets share: a scratch folder of their own (in memory where the system
// has one, since the settings store fsyncs), quiet engine error lines, and an engine with
// the game's classes over the shipped content.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace velmora::fuzz {

// A fresh empty folder under the target's scratch folder, removed by the next call with
// the same slot.
std::filesystem::path scratch(const std::string& slot);
// Engine error and fault lines are expected by the thousand; they go nowhere unless
// VELMORA_FUZZ_VERBOSE is set. Sanitizer reports are not affected.
void quiet();
// An engine with every class of the game registered, on the shipped content (or `content`).
std::unique_ptr<Engine> make_engine(const std::filesystem::path& content = {});

inline std::string text_of(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace velmora::fuzz
