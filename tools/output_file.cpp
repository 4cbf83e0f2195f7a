/*
 * Writes the bytes, then renames; a failure in either step falls through to one shared clean-up
 * and error path.
 */
#include "tools/output_file.h"

#include <cstdio>
#include <fstream>

bool WriteOutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string temporary = path + ".tmp";
  bool written = false;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so a full disk may show only here; checking fail()
    // afterwards also catches a failed open or write.
    out.close();
    written = !out.fail();
  }
  if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  std::fprintf(stderr, "Error: can't write %s\n", path.c_str());
  return false;
}
