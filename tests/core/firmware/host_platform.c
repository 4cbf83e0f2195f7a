/* The firmware built for the host: its output into the file named on the
 * command line, the fonts linked in as on the device (objcopy). */
#include <stdio.h>

#include "tests/core/firmware/firmware.h"

extern const uint8_t _binary_Han_Fnt_start[];
extern const uint8_t _binary_Eng_Fnt_start[];

static FILE* Out;

void FirmwareWrite(const void* bytes, uint32_t size) { fwrite(bytes, 1, size, Out); }
int FirmwareCounts(void) { return 0; }
uint32_t FirmwareInstructions(void) { return 0; }
void FirmwareReport(const char* path, HanPixelFormat format, unsigned flags, int ascii,
                    uint32_t instructions) {
  (void)path, (void)format, (void)flags, (void)ascii, (void)instructions;
}

int main(int argc, char** argv) {
  int status;
  if (argc != 2 || (Out = fopen(argv[1], "wb")) == NULL) return 2;
  status = FirmwareMain(_binary_Han_Fnt_start, _binary_Eng_Fnt_start);
  return fclose(Out) != 0 ? 1 : status;
}
