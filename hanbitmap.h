// The library's one header for programs that use it: everything public of the
// platform layer, the image toolkit, the Hangul text engine and text output.
//
//   #include <hanbitmap.h>
//
// with the installed package's include directory (CMake: HanBitmap::hanbitmap;
// pkg-config: hanbitmap) or this source tree's top folder on the include path.
//
// Threads: each header says which threads may call it. In short: the platform's
// memory, palette and device-context calls and the image toolkit may be used
// from several threads (each on objects of its own); the text engine, text output
// and the forms run on one thread, or the program serialises every call of theirs.
#pragma once

// The library's version, "major.minor.patch". The build reads it from this line,
// so it is written in this one place.
#define HANBITMAP_VERSION "0.2.0"

#include "hangul/faces.h"
#include "hangul/hangul.h"
#include "hangul/jamo_tables.h"
#include "image/image.h"
#include "platform/codepage.h"
#include "platform/forms/form_resource.h"
#include "platform/forms/headless.h"
#include "platform/forms/vcl_events.h"
#include "platform/forms/vcl_forms.h"
#include "platform/forms/vcl_sysutils.h"
#include "platform/forms/vcl_timer.h"
#include "platform/gdi_bitmap.h"
#include "platform/last_error.h"
#include "platform/user.h"
#include "platform/vcl_controls.h"
#include "platform/vcl_graphics.h"
#include "platform/win32.h"
#include "text/text.h"
