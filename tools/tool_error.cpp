/*
 * Holds one prefix pointer for the whole program, without copying its text.
 */
#include "tools/tool_error.h"

namespace {

const char* errorPrefix = "Error: ";

}  // namespace

const char* ToolErrorPrefix() { return errorPrefix; }

void SetToolErrorPrefix(const char* prefix) { errorPrefix = prefix; }
