# The compiler's warnings, set on each of the project's own targets rather than
# on the whole directory tree, so that they are part of every target's
# settings (and not of code that find_package brings in).
set(VELKORA_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)

# Sets VELKORA_WARNINGS on every compiled target of the folder and the
# folders below it; called once at the end of the top CMakeLists.txt.
function(velkora_warnings_on folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${target} PRIVATE ${VELKORA_WARNINGS})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(below ${folders})
    velkora_warnings_on(${below})
  endforeach()
endfunction()
