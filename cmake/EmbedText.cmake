# Writes OUT, a C++ source defining the bytes of IN as `NAME` (a char array) and
# `NAME`Size. Run with cmake -DIN=... -DOUT=... -DNAME=... -P EmbedText.cmake
file(READ ${IN} bytes HEX)
string(LENGTH "${bytes}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
# Break the initialiser into lines of 16 bytes.
string(REGEX REPLACE "(('[^']+',){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUT}.tmp "// Generated from ${IN}; do not edit.\n#include <cstddef>\n\n"
    "extern const char ${NAME}[] = {\n    ${bytes}'\\0'};\n"
    "extern const std::size_t ${NAME}Size = ${size};\n")
file(RENAME ${OUT}.tmp ${OUT})
