# Korean texts are written in the sources as readable UTF-8 and must reach the
# program as CP949 bytes. han_cp949_sources(target src...) converts each listed
# source at build time with the system's iconv, writing every non-ASCII byte as a
# hexadecimal escape, so that any compiler (gcc or clang) produces the same bytes.
function(han_cp949_sources target)
  foreach(src IN LISTS ARGN)
    get_filename_component(name ${src} NAME_WE)
    get_filename_component(abs ${src} ABSOLUTE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}.cp949.cpp)
    add_custom_command(
      OUTPUT ${out}
      COMMAND cp949_escape ${abs} ${out}
      DEPENDS cp949_escape ${abs}
      COMMENT "Converting the texts of ${src} to CP949")
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()
