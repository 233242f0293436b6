cmake_minimum_required(VERSION 3.25)
# Writes the main form's description from its template with the pictures'
# bytes as the binary property values: the icon's file as it is, each PNG
# after the length-prefixed class name of the graphic that reads it.
#   cmake -DTEMPLATE=... -DICON=... -DBASARI=... -DHATA=... -DOUT=... -P embed_pictures.cmake
function(hex_lines var indent prefix file)
  file(READ ${file} hex HEX)
  string(TOUPPER "${prefix}${hex}" hex)
  string(REGEX REPLACE "([0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F])"
    "${indent}\\1\n" hex "${hex}")
  if(NOT hex MATCHES "\n$")
    set(hex "${hex}\n")
  endif()
  # The last partial line gets its indent too.
  string(REGEX REPLACE "\n([0-9A-F]+)\n$" "\n${indent}\\1\n" hex "${hex}")
  string(REGEX REPLACE "\n$" "" hex "${hex}")
  set(${var} "${hex}" PARENT_SCOPE)
endfunction()

# "TdxSmartImage" with its length byte.
set(smart "0D546478536D617274496D616765")
hex_lines(ICON_DATA "    " "" ${ICON})
hex_lines(BASARI_DATA "          " ${smart} ${BASARI})
hex_lines(HATA_DATA "          " ${smart} ${HATA})
file(READ ${TEMPLATE} text)
string(REPLACE "@ICON_DATA@" "${ICON_DATA}" text "${text}")
string(REPLACE "@BASARI_DATA@" "${BASARI_DATA}" text "${text}")
string(REPLACE "@HATA_DATA@" "${HATA_DATA}" text "${text}")
file(WRITE ${OUT}.tmp "${text}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
