# The logic libraries (every library named *_logic) hold what needs no
# widget: they link Qt Core and the data layer (and other logic libraries)
# only, so that their tests need no window and no arrow runs from them up to
# a library that holds windows.  Included at the end of the root
# CMakeLists.txt, once every target exists, it keeps them so:
#  - a logic library that reaches Qt Widgets, directly or through any library
#    it links, stops the configuration (every library that holds a window
#    links Widgets: platform_ui, platform_reports, platform_libraries, core,
#    records and the areas' window libraries);
#  - where the libraries are shared, a logic library is linked with no symbol
#    left undefined (-z defs), so that a call into a library it does not link
#    fails the build of the logic library itself, instead of passing unseen
#    because every program that loads it links the window libraries too.
#
# A logic library that still links windows is named in
# PHARMACY_LOGIC_WITH_WINDOWS, with the reason, until it is split.

# The take-home posting still reads the session (mdlMain), the drug library
# and the shared prints of records.
set(PHARMACY_LOGIC_WITH_WINDOWS unitdose_takehome_logic)

function(_pharmacy_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _pharmacy_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Every target `target` links, directly or through the targets it links.
# Entries that are no target (a generator expression, a plain library file)
# are passed over; $<LINK_ONLY:x> counts as x.
function(_pharmacy_link_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    if(NOT links)
      continue()
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(TARGET "${link}" AND NOT link IN_LIST seen)
        get_target_property(aliased ${link} ALIASED_TARGET)
        if(aliased)
          set(link ${aliased})
        endif()
        list(APPEND seen ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(pharmacy_check_logic_layers)
  set(widgets Qt6::Widgets)
  _pharmacy_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(checked 0)
  foreach(target IN LISTS targets)
    if(NOT target MATCHES "_logic$" OR target IN_LIST PHARMACY_LOGIC_WITH_WINDOWS)
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    _pharmacy_link_closure(${target} linked)
    if(widgets IN_LIST linked)
      # Name the libraries it links itself that bring the widgets in.
      set(culprits)
      get_target_property(direct ${target} LINK_LIBRARIES)
      foreach(link IN LISTS direct)
        if(TARGET "${link}")
          _pharmacy_link_closure(${link} below)
          if(link STREQUAL widgets OR link STREQUAL Qt6::Widgets OR widgets IN_LIST below)
            list(APPEND culprits ${link})
          endif()
        endif()
      endforeach()
      message(SEND_ERROR "${target} holds what needs no widget, but links libraries with windows: "
                         "${culprits}.  Move the call that needs them to the window library, or pass in "
                         "what it needs.")
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      target_link_options(${target} PRIVATE LINKER:-z,defs)
    endif()
  endforeach()
  # A renamed convention would pass every library unchecked.
  if(checked EQUAL 0)
    message(SEND_ERROR "No logic library (*_logic) found to check.")
  endif()
endfunction()

pharmacy_check_logic_layers()
