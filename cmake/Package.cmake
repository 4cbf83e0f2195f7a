# The library as other programs get it: one static library `hanbitmap` made of
# every part's objects (one archive, so that its users need not know the parts),
# its public headers, the data files, and the descriptions CMake
# (find_package(HanBitmap CONFIG)) and pkg-config read.
#
# Included from the top CMakeLists.txt after the library's folders.
include(CMakePackageConfigHelpers)

# The parts, bottom to top. A new part of the library is added here.
set(HAN_LIBRARY_PARTS han_core han_platform han_forms han_image han_hangul han_text han_api)

# The headers a program may include (HAN_PUBLIC_HEADERS, cmake/PublicHeaders.cmake)
# go below include/hanbitmap/ as in the source tree, so that their own
# #include "image/image.h" lines find each other.

find_package(PNG REQUIRED)
find_package(Threads REQUIRED)

set(han_objects)
foreach(part IN LISTS HAN_LIBRARY_PARTS)
  list(APPEND han_objects $<TARGET_OBJECTS:${part}>)
endforeach()
add_library(hanbitmap STATIC ${han_objects})
add_library(HanBitmap::hanbitmap ALIAS hanbitmap)
set_target_properties(hanbitmap PROPERTIES EXPORT_NAME hanbitmap)
target_include_directories(hanbitmap INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/api>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/hanbitmap>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_compile_features(hanbitmap INTERFACE cxx_std_17)
target_link_libraries(hanbitmap INTERFACE PNG::PNG Threads::Threads)

# The window part apart, the only piece with SDL2: the forms' SDL2 backend and
# the modal message box, for programs that open windows (the demo).
if(HAN_WINDOW)
  find_package(SDL2 CONFIG REQUIRED)
  add_library(hanbitmap_window STATIC $<TARGET_OBJECTS:han_window>)
  add_library(HanBitmap::window ALIAS hanbitmap_window)
  set_target_properties(hanbitmap_window PROPERTIES EXPORT_NAME window OUTPUT_NAME hanbitmap-window)
  target_link_libraries(hanbitmap_window INTERFACE hanbitmap SDL2::SDL2)
  target_link_options(hanbitmap_window INTERFACE "LINKER:--undefined=han_window_part")
endif()

# A sanitizer build's objects need the sanitizers' run-time libraries in every
# program linked with them; the link options travel with the target and the
# pkg-config file, so a consumer needs no flag of its own.
set(han_consumer_link_flags "")
if(HAN_SANITIZE OR HAN_FUZZ)
  set(han_consumer_link_flags "-fsanitize=address,undefined")
  target_link_options(hanbitmap INTERFACE ${han_consumer_link_flags})
endif()

if(NOT HAN_INSTALL)
  return()
endif()

# Before anything is installed, the folders of the install that do not exist
# yet are written down (one record for each prefix, kept from its first
# install until an uninstall), so that the uninstall target removes the
# folders it made and no other.
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  string(MD5 key \"\${root}\")
  set(made \"${PROJECT_BINARY_DIR}/install_made_dirs-\${key}.txt\")
  if(NOT EXISTS \"\${made}\")
    set(list)
    foreach(dir ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBDIR}/cmake/HanBitmap
                ${CMAKE_INSTALL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_INCLUDEDIR}/hanbitmap
                ${CMAKE_INSTALL_DATADIR}/hanbitmap ${CMAKE_INSTALL_MANDIR}/man1)
      set(path \"\${root}/\${dir}\")
      while(NOT EXISTS \"\${path}\" AND NOT \"\${path}\" STREQUAL \"/\")
        list(APPEND list \"\${path}\")
        get_filename_component(path \"\${path}\" DIRECTORY)
      endwhile()
    endforeach()
    list(REMOVE_DUPLICATES list)
    file(WRITE \"\${made}\" \"\${root};\${list}\")
  endif()")

install(TARGETS hanbitmap EXPORT HanBitmapTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
if(HAN_WINDOW)
  install(TARGETS hanbitmap_window EXPORT HanBitmapWindowTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
foreach(header IN LISTS HAN_PUBLIC_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/hanbitmap/${folder})
endforeach()
install(FILES ${HAN_API_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/hanbitmap)

if(HAN_DATA_FILES)
  install(FILES ${HAN_RUN_DIR}/Han.Fnt ${HAN_RUN_DIR}/Eng.Fnt ${HAN_RUN_DIR}/Code.Dat
                ${HAN_RUN_DIR}/KSX1001.Pack ${HAN_RUN_DIR}/Plane0.Pack
                ${PROJECT_SOURCE_DIR}/cmake/FONTS.txt
          DESTINATION ${CMAKE_INSTALL_DATADIR}/hanbitmap)
  # The galmuri face and the 12-pixel face, each file with the Galmuri fonts' licence
  # (their copyright and the SIL Open Font License) beside it.
  foreach(galmuri Galmuri.Fnt Galmuri.Pack Han12.Fnt Eng12.Fnt)
    install(FILES ${HAN_RUN_DIR}/${galmuri} ${HAN_RUN_DIR}/${galmuri}.Copyright
            DESTINATION ${CMAKE_INSTALL_DATADIR}/hanbitmap)
  endforeach()
  # The gulim face, each file with the Baekmuk fonts' copyright and permission notice
  # beside it.
  install(FILES ${HAN_RUN_DIR}/Gulim.Fnt ${HAN_RUN_DIR}/Gulim.Fnt.Copyright
                ${HAN_RUN_DIR}/Gulim.Pack ${HAN_RUN_DIR}/Gulim.Pack.Copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/hanbitmap)
  # Debian's statement of GNU Unifont's copyright and licence, beside the fonts
  # derived from it.
  set(han_unifont_copyright /usr/share/doc/unifont/copyright)
  if(EXISTS ${han_unifont_copyright})
    install(FILES ${han_unifont_copyright} DESTINATION ${CMAKE_INSTALL_DATADIR}/hanbitmap
            RENAME unifont-copyright.txt)
    # and the same notice beside each font and glyph pack made from it, under
    # the file's own name (hanfont export carries it into what it writes)
    foreach(file Han.Fnt Eng.Fnt KSX1001.Pack Plane0.Pack)
      install(FILES ${han_unifont_copyright} DESTINATION ${CMAKE_INSTALL_DATADIR}/hanbitmap
              RENAME ${file}.Copyright)
    endforeach()
  endif()
endif()

set(han_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/HanBitmap)
install(EXPORT HanBitmapTargets NAMESPACE HanBitmap:: DESTINATION ${han_cmake_dir})
if(HAN_WINDOW)
  install(EXPORT HanBitmapWindowTargets NAMESPACE HanBitmap:: DESTINATION ${han_cmake_dir})
endif()
configure_package_config_file(cmake/HanBitmapConfig.cmake.in
  ${PROJECT_BINARY_DIR}/HanBitmapConfig.cmake
  INSTALL_DESTINATION ${han_cmake_dir}
  PATH_VARS CMAKE_INSTALL_DATADIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/HanBitmapConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/HanBitmapConfig.cmake
              ${PROJECT_BINARY_DIR}/HanBitmapConfigVersion.cmake
        DESTINATION ${han_cmake_dir})

# The pkg-config file names its folders relative to where it lies, so the
# package still works when `cmake --install --prefix` puts it elsewhere.
file(RELATIVE_PATH han_pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" han_pc_to_prefix "${han_pc_to_prefix}")
configure_file(cmake/hanbitmap.pc.in ${PROJECT_BINARY_DIR}/hanbitmap.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/hanbitmap.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(HAN_WINDOW)
  configure_file(cmake/hanbitmap-window.pc.in ${PROJECT_BINARY_DIR}/hanbitmap-window.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/hanbitmap-window.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

# `cmake --build build --target uninstall`: removes every file the last install
# wrote (install_manifest.txt) and the folders it made, once they are empty.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing what was installed"
  VERBATIM)
