# Copies seed files from the built asset kit: cmake -DFROM=dir -DTO=dir -DFILES=a|b|c -P CopySeeds.cmake.
string(REPLACE "|" ";" files "${FILES}")
file(MAKE_DIRECTORY ${TO})
foreach(name IN LISTS files)
  if(NOT EXISTS ${FROM}/${name})
    message(FATAL_ERROR "seed ${name} is not in the asset kit ${FROM}")
  endif()
  file(COPY ${FROM}/${name} DESTINATION ${TO})
endforeach()
