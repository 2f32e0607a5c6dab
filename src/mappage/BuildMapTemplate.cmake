# Assembles the map page template RES_MAPCODE from the parts in resources/map
# and the two published map scripts, inlined each between its marker comments.
# Lines end with CR LF, the last one too; the text must be 7-bit ASCII.
#
#   cmake -DPARTS=<dir> -DINFOBOX=<file> -DINFOBUBBLE=<file> -DOUTPUT=<file> -P BuildMapTemplate.cmake
cmake_minimum_required(VERSION 3.25)

foreach(input PARTS INFOBOX INFOBUBBLE OUTPUT)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "BuildMapTemplate: ${input} is not set")
  endif()
endforeach()

function(read_text path out)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "BuildMapTemplate: ${path} is missing (run scripts/install, which runs npm ci in web/)")
  endif()
  file(READ "${path}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  if(NOT text MATCHES "\n$")
    string(APPEND text "\n")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(part name out)
  read_text("${PARTS}/${name}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

part(head.html head)
part(globals.js globals)
part(initialize.js initialize)
part(StyledMarker.js styledMarker)
read_text("${INFOBOX}" infobox)
read_text("${INFOBUBBLE}" infobubble)
part(instances.js instances)
part(functions.js functions)
part(SetMyMap.js setMyMap)
part(body.html body)

string(CONCAT page
  "${head}" "${globals}" "${initialize}" "${styledMarker}"
  "//***** Start *********   infobox.js\n" "${infobox}" "//***** END *********   infobox.js\n"
  "\n\n\n"
  "//***** START *********   infobubble.js\n" "${infobubble}" "//***** END *********   infobubble.js\n"
  "\n"
  "${instances}" "${functions}" "${setMyMap}" "${body}")

if(page MATCHES "\r")
  message(FATAL_ERROR "BuildMapTemplate: a part holds a carriage return that ends no line")
endif()
string(REPLACE "\n" "\r\n" page "${page}")

# Every byte below 0x80: no byte of the hex dump may start with 8..f.
file(WRITE "${OUTPUT}.tmp" "${page}")
file(READ "${OUTPUT}.tmp" hex HEX)
string(REGEX REPLACE "(..)" "\\1;" bytes "${hex}")
list(FILTER bytes INCLUDE REGEX "^[89a-f]")
if(bytes)
  file(REMOVE "${OUTPUT}.tmp")
  message(FATAL_ERROR "BuildMapTemplate: the map page template is not 7-bit ASCII")
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
