// Writing the data files that the build makes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes `bytes` to `path` through a temporary file beside it ("path.tmp"), renamed
// over `path` at the end, so that a failed run never leaves a half-written file that
// the build would take as made. Returns false, with a message on stderr, when the
// file can't be written; the temporary file is removed then.
bool WriteOutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
