/* The firmware on a Cortex-M0 (the micro:bit's nRF51, as qemu-system-arm -M
 * microbit emulates it): its vector table and start, output through
 * semihosting into a file on the host, and instructions counted with SysTick
 * while qemu runs with -icount (virtual time follows the instructions, so the
 * timer does too; a loop of known length gives the instructions a tick). */
#include "tests/core/firmware/firmware.h"

extern const uint8_t _binary_Han_Fnt_start[];
extern const uint8_t _binary_Eng_Fnt_start[];
extern uint8_t __bss_start__[], __bss_end__[];

enum { SYS_OPEN = 0x01, SYS_CLOSE = 0x02, SYS_WRITE0 = 0x04, SYS_WRITE = 0x05, SYS_EXIT = 0x18 };

/* One semihosting call: the host (qemu) carries it out. */
static uint32_t Semihost(uint32_t operation, const void* argument) {
  register uint32_t r0 __asm__("r0") = operation;
  register const void* r1 __asm__("r1") = argument;
  __asm__ volatile("bkpt 0xab" : "+r"(r0) : "r"(r1) : "memory");
  return r0;
}

static uint32_t Out;

void FirmwareWrite(const void* bytes, uint32_t size) {
  const uint32_t call[3] = {Out, (uint32_t)bytes, size};
  Semihost(SYS_WRITE, call);
}

#define SYST_CSR (*(volatile uint32_t*)0xE000E010u)
#define SYST_RVR (*(volatile uint32_t*)0xE000E014u)
#define SYST_CVR (*(volatile uint32_t*)0xE000E018u)

static uint32_t PerTick1024; /* instructions a tick, times 1024 */

/* Ticks since FirmwareCounts started the timer, which counts down from
 * 0xFFFFFF (the counts below take far fewer than its 2^24 ticks). */
static uint32_t Ticks(void) { return (0u - SYST_CVR) & 0xFFFFFFu; }

int FirmwareCounts(void) {
  uint32_t before, ticks, n = 200000;
  SYST_RVR = 0xFFFFFFu;
  SYST_CVR = 0;
  SYST_CSR = 5; /* on, from the processor clock */
  before = Ticks();
  __asm__ volatile(".syntax unified\n1: subs %0, %0, #1\n bne 1b" : "+l"(n)); /* 2 instructions a turn */
  ticks = Ticks() - before;
  if (ticks == 0) return 0; /* no -icount: no figures */
  PerTick1024 = 2u * 200000u * 1024u / ticks;
  return 1;
}

uint32_t FirmwareInstructions(void) { return (uint32_t)((uint64_t)Ticks() * PerTick1024 >> 10); }

/* Appends s at p, up to `end` (what does not fit is left out); returns the
 * new end of the line. */
static char* Put(char* p, const char* end, const char* s) {
  while (*s && p < end) *p++ = *s++;
  return p;
}
static char* PutNumber(char* p, const char* end, uint32_t n) {
  char digits[10];
  int k = 0;
  do digits[k++] = (char)('0' + n % 10); while ((n /= 10) != 0);
  while (k > 0 && p < end) *p++ = digits[--k];
  return p;
}

void FirmwareReport(const char* path, HanPixelFormat format, unsigned flags, int ascii,
                    uint32_t instructions) {
  static const char* const names[] = {"HAN_MONO_HLSB", "HAN_MONO_VLSB", "HAN_GS8",
                                      "HAN_RGB565",    "HAN_RGB565_BE", "HAN_RGB888",
                                      "HAN_BGRA8888",  "HAN_RGBA8888"};
  /* A line too long for the buffer is cut short, its end of line kept. */
  char line[128], *p = line;
  const char* const end = line + sizeof line - 2; /* room for the end of line and the 0 */
  p = Put(p, end, "instructions a glyph: ");
  p = Put(p, end, ascii ? "ASCII    " : "syllable ");
  p = Put(p, end, names[format]);
  p = Put(p, end, flags & HAN_CORE_OPAQUE ? " opaque, " : " transparent, ");
  p = Put(p, end, path);
  p = Put(p, end, ": ");
  p = PutNumber(p, end, instructions);
  *p++ = '\n';
  *p = 0;
  Semihost(SYS_WRITE0, line);
}

void Reset(void) {
  static const char name[] = "firmware.out";
  uint32_t open[3] = {(uint32_t)name, 5 /* "wb" */, sizeof name - 1};
  uint8_t* p;
  uint32_t status;
  for (p = __bss_start__; p < __bss_end__; ++p) *p = 0;
  Out = Semihost(SYS_OPEN, open);
  status = Out == 0xFFFFFFFFu ? 1u : (uint32_t)FirmwareMain(_binary_Han_Fnt_start, _binary_Eng_Fnt_start);
  Semihost(SYS_CLOSE, &Out);
  /* ADP_Stopped_ApplicationExit ends qemu with status 0; any other reason with 1. */
  Semihost(SYS_EXIT, (const void*)(status == 0 ? 0x20026u : 0x20023u));
  for (;;) {
  }
}

/* The vector table: the stack's top (the end of the 16 KB of RAM) and the start. */
__attribute__((section(".vectors"), used)) static const uintptr_t Vectors[2] = {
    0x20004000u, (uintptr_t)Reset};
