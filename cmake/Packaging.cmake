# The Debian package (cpack -G DEB), built by scripts/package.
set(CPACK_PACKAGE_NAME velkora)
set(CPACK_PACKAGE_VENDOR "The Velkora 2000 developers")
set(CPACK_PACKAGE_CONTACT "The Velkora 2000 developers <orvek@velkora.com.tr>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turkish teacher's grade book and a pawn-dragging mouse demo")
set(CPACK_PACKAGE_DESCRIPTION
  "Velkora 2000 is a grade book for one teacher, first written for DOS in
640x480 16-colour VGA graphics and rebuilt for an SDL2 window: classes,
students, the grades of two midterms and a final, the weights of the three
exams, lists, bar charts and reports. Every text on its screens is Turkish.
A class can be exported as CSV, and a class made from a CSV roster.
.
pawnboard, from the same disk, is a small mouse demonstration: drag the pawn
from the black square onto the red one.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "console-data, hershey-fonts-data")
# The dialog of a second window on one drive C; without it the question is
# asked on the terminal.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "zenity")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
