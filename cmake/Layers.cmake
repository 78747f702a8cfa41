# The layers of the code, as the build enforces them.
#
# No target sees the source root. Each library target names the headers (or
# whole folders) it offers, with velkora_expose; they are linked into an
# include folder of its own in the build tree, and a target sees only the
# include folders of itself and of what it links. An include of a header
# from a layer above, or from a layer the target does not link, therefore
# fails to compile. Every include of the project's own headers is written
# from the top of the tree ("platform/dos/console.h"), never relative to the
# including file, so no include can step around the rule (checked below when
# the build is configured).

# velkora_expose(TARGET PATH...): PATH, a header or a folder relative to the
# top of the tree, becomes visible to TARGET and to every target linking it.
function(velkora_expose target)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  foreach(path ${ARGN})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${path})
      message(FATAL_ERROR "velkora_expose(${target}): no ${path}")
    endif()
    get_filename_component(folder ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    # A folder once offered header by header is offered whole now: a build
    # tree from before holds a real folder there, which would hide the
    # headers added since.
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${path} AND NOT IS_SYMLINK ${root}/${path})
      file(REMOVE_RECURSE ${root}/${path})
    endif()
    if(NOT EXISTS ${root}/${path})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# The project's own includes are written from the top of the tree.
function(velkora_check_includes)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/platform/*.cpp ${PROJECT_SOURCE_DIR}/platform/*.h
    ${PROJECT_SOURCE_DIR}/gradebook/*.cpp ${PROJECT_SOURCE_DIR}/gradebook/*.h
    ${PROJECT_SOURCE_DIR}/pawnboard/*.cpp ${PROJECT_SOURCE_DIR}/pawnboard/*.h
    ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h
    ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.h)
  set(bad)
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      if(NOT line MATCHES "\"(platform|gradebook|pawnboard|tests|bench)/[^\"]*\"" OR line MATCHES "\\.\\./")
        file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
        list(APPEND bad "${name}: ${line}")
      endif()
    endforeach()
  endforeach()
  if(bad)
    list(JOIN bad "\n  " text)
    message(FATAL_ERROR "Includes must name the header from the top of the tree:\n  ${text}")
  endif()
endfunction()
