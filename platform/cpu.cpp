// The processor's abilities, asked once at start-up.
#include "platform/cpu_internal.h"

namespace {

bool AskProcessorForAvx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  __builtin_cpu_init();  // may run before the runtime's own start-up code
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}

}  // namespace

const bool PROCESSOR_HAS_AVX2 = AskProcessorForAvx2();
