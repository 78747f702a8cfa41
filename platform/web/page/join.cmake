# Joins the parts of the page (platform/web/page/*.js, in the order given)
# into one script of one closure, the --pre-js of every program:
#   cmake -DOUT=page.js -DPARTS="a.js|b.js" -P join.cmake
string(REPLACE "|" ";" PARTS "${PARTS}")
set(text "// The page around a program of the web build, joined by web.cmake from\n")
string(APPEND text "// platform/web/page/*.js.\n(() => {\n")
foreach(part ${PARTS})
  file(READ ${part} body)
  get_filename_component(name ${part} NAME)
  string(APPEND text "\n// ==== ${name} ====\n${body}")
endforeach()
string(APPEND text "})();\n")
file(WRITE ${OUT}.new "${text}")
file(RENAME ${OUT}.new ${OUT})
