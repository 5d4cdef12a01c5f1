# The project's targets as the include check (tests/structure) reads them:
# one block per target with its folder, its sources, the include folders it
# compiles with, and the project targets it links (all of them) and passes on
# to its users (its PUBLIC and INTERFACE links). Written at generation time,
# so every target of the tree is known and generator expressions are resolved.

# Every target defined in DIR and the folders below it.
function(relatorios_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    relatorios_collect_targets(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# A link list as written, without what CMake adds around it: the links of
# another folder's target_link_libraries (::@...) and $<LINK_ONLY:x>, which
# links x without handing it on, so LINK_ONLY entries are left out when
# PASSED_ON is set and kept otherwise.
function(relatorios_plain_links links passed_on out)
  set(plain "")
  if(NOT links)
    set(links "")
  endif()
  foreach(link ${links})
    if(link MATCHES "^::@")
      continue()
    elseif(link MATCHES "^\\$<LINK_ONLY:([^>]+)>$")
      if(passed_on)
        continue()
      endif()
      set(link ${CMAKE_MATCH_1})
    elseif(link MATCHES "\\$<")
      continue()
    endif()
    list(APPEND plain ${link})
  endforeach()
  set(${out} "${plain}" PARENT_SCOPE)
endfunction()

function(relatorios_write_target_map file)
  relatorios_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(content "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(passed_on ${target} INTERFACE_LINK_LIBRARIES)
    relatorios_plain_links("${links}" FALSE links)
    relatorios_plain_links("${passed_on}" TRUE passed_on)
    string(APPEND content
      "target\t${target}\n"
      "folder\t$<TARGET_PROPERTY:${target},SOURCE_DIR>\n"
      "sources\t$<TARGET_PROPERTY:${target},SOURCES>\n"
      "includes\t$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>\n"
      "links\t${links}\n"
      "passes_on\t${passed_on}\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${content}")
endfunction()
