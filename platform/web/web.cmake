# The web build's back end and page (included by platform/CMakeLists.txt
# under emcmake). Every program linked with platform_app becomes
# <program>.html with its .js, .wasm and .data: the .data file holds the
# Debian fonts, unpacked here because the toolchain has no zlib.
add_library(platform_web STATIC ${PROJECT_SOURCE_DIR}/platform/backends/web_backend.cpp
  ${PROJECT_SOURCE_DIR}/platform/backends/web_speech.cpp)
velkora_expose(platform_web platform/backends/web_backend.h)
target_link_libraries(platform_web PUBLIC platform_runtime platform_keys platform_files)

set(web_dir ${PROJECT_SOURCE_DIR}/platform/web)
set(bundle ${CMAKE_BINARY_DIR}/bundle)
set(fonts
  /usr/share/consolefonts/cp857-8x8.psf.gz /usr/share/consolefonts/cp857-8x16.psf.gz
  /usr/share/hershey-fonts/rowmant.jhf /usr/share/hershey-fonts/gothiceng.jhf)
set(bundled)
foreach(font ${fonts})
  get_filename_component(folder ${font} DIRECTORY)
  get_filename_component(folder ${folder} NAME)
  get_filename_component(name ${font} NAME)
  if(name MATCHES "\\.gz$")
    string(REGEX REPLACE "\\.gz$" "" name ${name})
    set(make gzip -dc ${font} > ${bundle}/${folder}/${name})
  else()
    set(make ${CMAKE_COMMAND} -E copy ${font} ${bundle}/${folder}/${name})
  endif()
  add_custom_command(OUTPUT ${bundle}/${folder}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle}/${folder}
    COMMAND ${make} DEPENDS ${font} VERBATIM)
  list(APPEND bundled ${bundle}/${folder}/${name})
endforeach()

# fflate (npm, locked in platform/web/package-lock.json, the page's own)
# makes and reads the page's zip files (drive C, the class's workbook);
# scripts/install-packages installs it, scripts/build-web names its folder.
set(VELKORA_WEB_MODULES "" CACHE PATH "node_modules holding fflate (scripts/build-web sets it)")
set(fflate ${VELKORA_WEB_MODULES}/fflate)
if(NOT EXISTS ${fflate}/umd/index.js)
  message(FATAL_ERROR "fflate is missing in VELKORA_WEB_MODULES='${VELKORA_WEB_MODULES}': "
                      "build the pages with scripts/build-web")
endif()
# SheetJS (@e965/xlsx, npm, locked beside fflate) reads a roster's workbook
# (xlsx, ods, xls) on the page; the page loads it at the first workbook.
set(sheetjs ${VELKORA_WEB_MODULES}/@e965/xlsx)
if(NOT EXISTS ${sheetjs}/dist/xlsx.full.min.js)
  message(FATAL_ERROR "@e965/xlsx is missing in VELKORA_WEB_MODULES='${VELKORA_WEB_MODULES}': "
                      "scripts/install-packages installs it")
endif()

# The programs' messages in Turkish for the page (programMessages, which
# texts.js looks the task messages up in): po/tr.po made into a table.
find_program(VELKORA_PYTHON3 python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(messages_js ${CMAKE_BINARY_DIR}/messages.js)
add_custom_command(OUTPUT ${messages_js}
  COMMAND ${VELKORA_PYTHON3} ${PROJECT_SOURCE_DIR}/cmake/po_to_js.py
    ${PROJECT_SOURCE_DIR}/po/tr.po ${messages_js}
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/po_to_js.py ${PROJECT_SOURCE_DIR}/po/tr.po VERBATIM)

# The page's script: its parts by what they do, joined in this order into
# one closure (each part uses what the others declare).
set(page_parts texts program drive imports speech touch workbook controls)
list(TRANSFORM page_parts PREPEND ${web_dir}/page/)
list(TRANSFORM page_parts APPEND .js)
list(PREPEND page_parts ${messages_js})
list(JOIN page_parts "|" page_list)
set(page_js ${CMAKE_BINARY_DIR}/page.js)
add_custom_command(OUTPUT ${page_js}
  COMMAND ${CMAKE_COMMAND} -DOUT=${page_js} -DPARTS=${page_list} -P ${web_dir}/page/join.cmake
  DEPENDS ${page_parts} ${web_dir}/page/join.cmake VERBATIM)

# The page beside the programs: the index, the fonts' licences, fflate, the
# apps' manifests and icons, and the offline copy's worker (its version and
# file list are filled in by scripts/build-web once everything is built).
set(site_files
  ${fflate}/umd/index.js=fflate.js
  ${fflate}/LICENSE=fflate-LICENSE.txt
  ${sheetjs}/dist/xlsx.full.min.js=xlsx.js
  ${sheetjs}/LICENSE=xlsx-LICENSE.txt
  ${web_dir}/index.html=index.html
  /usr/share/doc/console-data/copyright=console-data-copyright.txt
  /usr/share/common-licenses/GPL-2=GPL-2.txt
  /usr/share/doc/hershey-fonts-data/copyright=hershey-fonts-copyright.txt
  ${web_dir}/gradebook.webmanifest=gradebook.webmanifest
  ${web_dir}/pawnboard.webmanifest=pawnboard.webmanifest
  ${PROJECT_SOURCE_DIR}/data/icons/gradebook.svg=gradebook.svg
  ${PROJECT_SOURCE_DIR}/data/icons/pawnboard.svg=pawnboard.svg)
# What scripts/build-web copies to the served folder besides the programs.
set(served)
foreach(pair ${site_files})
  string(REGEX REPLACE "^.*=" "" to ${pair})
  list(APPEND served ${to})
endforeach()
list(JOIN served "\n" served)
file(WRITE ${CMAKE_BINARY_DIR}/site-files.txt "${served}\n")
configure_file(${web_dir}/sw.js ${CMAKE_BINARY_DIR}/sw.js.in COPYONLY)
set(site)
foreach(pair ${site_files})
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${to}
    COMMAND ${CMAKE_COMMAND} -E copy ${from} ${CMAKE_BINARY_DIR}/${to} DEPENDS ${from} VERBATIM)
  list(APPEND site ${CMAKE_BINARY_DIR}/${to})
endforeach()
add_custom_target(web_files DEPENDS ${bundled} ${site} ${page_js})
add_dependencies(platform_web web_files)

target_link_options(platform_web INTERFACE
  -fexceptions
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144
  -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_web_key','_web_text','_web_mouse','_web_set_echo','_malloc','_free']"
  -sMINIFY_HTML=0
  --shell-file ${web_dir}/shell.html
  --pre-js ${page_js}
  --preload-file ${bundle}@/usr/share)
set_property(TARGET platform_web APPEND PROPERTY INTERFACE_LINK_DEPENDS
  ${web_dir}/shell.html ${page_js} ${bundled})

add_library(platform_app STATIC ${PROJECT_SOURCE_DIR}/platform/frame/app.cpp)
target_link_libraries(platform_app PUBLIC platform_frame platform_web)
