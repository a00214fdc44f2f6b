# Joins the folders' translations of one language into the program's
# catalogue: cmake -DOUTPUT=<file> -DINPUTS=<file;file...> -P collect_catalogue.cmake
# Each input is "<folder>/strings_<xx>.tsv"; a "# <folder>" line heads its part.
# Written only when the content changed, so the programs do not relink.
set(content "")
foreach(input IN LISTS INPUTS)
  file(READ "${input}" part)
  get_filename_component(folder "${input}" DIRECTORY)
  get_filename_component(folder "${folder}" NAME)
  if(NOT part MATCHES "\n$" AND NOT part STREQUAL "")
    string(APPEND part "\n")
  endif()
  string(APPEND content "# ${folder}\n${part}")
endforeach()
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT EXISTS "${OUTPUT}" OR NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
