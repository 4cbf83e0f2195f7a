# The library's public headers, listed once: the install puts them below
# include/hanbitmap/ (cmake/Package.cmake), the tests compile each on its own
# (tests/CMakeLists.txt), and hanbitmap.h includes every one of the C++ library.
# Every other header of the library is private and named *_internal.h.
#
# Included from the top CMakeLists.txt before the folders that read it.

# The C++ library, bottom to top; hanbitmap.h includes all of these.
set(HAN_CXX_PUBLIC_HEADERS
  platform/win32.h platform/codepage.h platform/last_error.h platform/gdi_bitmap.h platform/user.h
  platform/vcl_graphics.h platform/vcl_controls.h
  platform/forms/vcl_events.h platform/forms/vcl_sysutils.h platform/forms/form_resource.h
  platform/forms/vcl_forms.h platform/forms/vcl_timer.h platform/forms/headless.h
  image/image.h hangul/jamo_tables.h hangul/hangul.h hangul/faces.h text/text.h)
# The embedded core's C99 headers, which stand on their own.
set(HAN_CORE_PUBLIC_HEADERS core/hanbitmap_core.h core/hanbitmap_ime.h core/han_jamo_tables.h)
set(HAN_PUBLIC_HEADERS hanbitmap.h ${HAN_CXX_PUBLIC_HEADERS} ${HAN_CORE_PUBLIC_HEADERS})
# The namespaced C++ API's headers, installed as <hanbitmap/NAME.hpp>.
set(HAN_API_HEADERS api/hanbitmap/hanbitmap.hpp api/hanbitmap/classic.hpp api/hanbitmap/typing.hpp)

# hanbitmap.h must include exactly the C++ library's headers: a header added
# to one place and not the other stops the configuration here.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../hanbitmap.h han_umbrella_lines REGEX "^#include \"")
set(han_umbrella_headers)
foreach(line IN LISTS han_umbrella_lines)
  string(REGEX REPLACE "^#include \"([^\"]+)\".*$" "\\1" header "${line}")
  list(APPEND han_umbrella_headers ${header})
endforeach()
set(han_listed_headers ${HAN_CXX_PUBLIC_HEADERS})
list(SORT han_umbrella_headers)
list(SORT han_listed_headers)
if(NOT han_umbrella_headers STREQUAL han_listed_headers)
  message(FATAL_ERROR "hanbitmap.h includes ${han_umbrella_headers}, but cmake/PublicHeaders.cmake "
                      "lists ${han_listed_headers}: make them agree.")
endif()
