/* The firmware's program and what each platform gives it (m0_platform.c on
 * the Cortex-M0 under qemu, host_platform.c on the host). */
#ifndef HAN_FIRMWARE_H
#define HAN_FIRMWARE_H

#include "core/hanbitmap_core.h"

/* Draws everything, writing each finished buffer out. Returns 0. */
int FirmwareMain(const uint8_t* han, const uint8_t* eng);

/* Appends `size` bytes to the firmware's output. */
void FirmwareWrite(const void* bytes, uint32_t size);
/* Non-zero where instructions can be counted (the emulated M0). */
int FirmwareCounts(void);
/* Instructions executed so far, where FirmwareCounts says so. */
uint32_t FirmwareInstructions(void);
/* Reports the instructions one glyph cost. */
void FirmwareReport(const char* path, HanPixelFormat format, unsigned flags, int ascii,
                    uint32_t instructions);

#endif /* HAN_FIRMWARE_H */
