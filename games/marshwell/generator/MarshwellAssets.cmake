# Runs the generator at build time. Included from games/marshwell/CMakeLists.txt, so the
# commands belong to that directory and the module's targets can depend on their outputs.
#
# Every part has its own command, so an edited scene description repaints only that scene (and
# re-merges the configuration); the menus, the logo and the sounds are made again only when the
# generator itself changes.
#
# Sets MW_CONFIG_XML (the merged configuration document) and MW_GENERATED_DIR (everything
# generated, listed with kinds and sizes in ${MW_GENERATED_DIR}/assets.json), and the scenes'
# numbers MW_SCENE_NUMBERS (0, 1, ...) beside their two-digit names MW_SCENE_NAMES (00, 01, ...)
# in the same order, for every loop over the scenes.

set(MW_GENERATED_DIR ${CMAKE_BINARY_DIR}/games/marshwell/generated)
set(MW_SCENE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/scenes)
set(MW_SCENE_COUNT 27)
set(_gen_dir ${MW_GENERATED_DIR})
set(_outputs)
set(_fragments)
set(_parts)

set(MW_SCENE_NUMBERS)
set(MW_SCENE_NAMES)
math(EXPR _last_scene "${MW_SCENE_COUNT} - 1")
foreach(i RANGE ${_last_scene})
  list(APPEND MW_SCENE_NUMBERS ${i})
  if(i LESS 10)
    list(APPEND MW_SCENE_NAMES 0${i})
  else()
    list(APPEND MW_SCENE_NAMES ${i})
  endif()
endforeach()

foreach(i nn IN ZIP_LISTS MW_SCENE_NUMBERS MW_SCENE_NAMES)
  set(desc ${MW_SCENE_DIR}/scene${nn}.json)
  # The number of patches, and so the files the command makes, comes from the description.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${desc})
  file(READ ${desc} _json)
  string(JSON _difs LENGTH "${_json}" differences)
  set(outs ${_gen_dir}/scenes/Org${i}.png ${_gen_dir}/config/imageSet${nn}.xml ${_gen_dir}/lists/scene${nn}.json)
  math(EXPR _last_dif "${_difs} - 1")
  foreach(k RANGE ${_last_dif})
    list(APPEND outs ${_gen_dir}/scenes/Org${i}Dif${k}.png)
  endforeach()
  add_custom_command(OUTPUT ${outs}
    COMMAND marshwell_generator scene ${i} ${desc} ${_gen_dir}
    DEPENDS marshwell_generator ${desc}
    COMMENT "Painting scene ${i} of marshwell"
    VERBATIM)
  list(APPEND _outputs ${outs})
  list(APPEND _fragments ${_gen_dir}/config/imageSet${nn}.xml)
  list(APPEND _parts ${_gen_dir}/lists/scene${nn}.json)
endforeach()

set(outs ${_gen_dir}/lists/menus.json ${_gen_dir}/preloader/Bitmap0.png)
foreach(k RANGE 9)
  list(APPEND outs ${_gen_dir}/menu/Bitmap${k}.png)
endforeach()
add_custom_command(OUTPUT ${outs}
  COMMAND marshwell_generator menus ${_gen_dir}
  DEPENDS marshwell_generator
  COMMENT "Painting the menu pictures of marshwell"
  VERBATIM)
list(APPEND _outputs ${outs})
set(_menu_parts ${_gen_dir}/lists/menus.json)

set(outs ${_gen_dir}/lists/logo.json)
foreach(clip RANGE 1 4)
  foreach(f RANGE 17)
    if(f LESS 10)
      list(APPEND outs ${_gen_dir}/logo/Movieclip${clip}_f0${f}.png)
    else()
      list(APPEND outs ${_gen_dir}/logo/Movieclip${clip}_f${f}.png)
    endif()
  endforeach()
endforeach()
add_custom_command(OUTPUT ${outs}
  COMMAND marshwell_generator logo ${_gen_dir}
  DEPENDS marshwell_generator
  COMMENT "Painting the logo animations of marshwell"
  VERBATIM)
list(APPEND _outputs ${outs})

set(outs ${_gen_dir}/lists/sounds.json)
foreach(s music sceneAdvance gameWin startGame hintShake hintReveal foundObject missedClick)
  list(APPEND outs ${_gen_dir}/sounds/${s}.wav)
endforeach()
add_custom_command(OUTPUT ${outs}
  COMMAND marshwell_generator sounds ${_gen_dir}
  DEPENDS marshwell_generator
  COMMENT "Synthesizing the sounds of marshwell"
  VERBATIM)
list(APPEND _outputs ${outs})

# The configuration document: the hand-written file with the scenes' imageSet elements put in
# place of its marker comment.
set(MW_CONFIG_XML ${_gen_dir}/config.xml)
add_custom_command(OUTPUT ${MW_CONFIG_XML}
  COMMAND marshwell_generator config ${CMAKE_CURRENT_SOURCE_DIR}/config.xml ${MW_CONFIG_XML} ${_fragments}
  DEPENDS marshwell_generator ${CMAKE_CURRENT_SOURCE_DIR}/config.xml ${_fragments}
  COMMENT "Merging the scenes into the marshwell configuration"
  VERBATIM)

# The list of everything generated, in manifest order: loading screen, menus, sounds, scenes.
add_custom_command(OUTPUT ${_gen_dir}/assets.json
  COMMAND marshwell_generator list ${_gen_dir}/assets.json
          ${_gen_dir}/lists/logo.json ${_gen_dir}/lists/menus.json ${_gen_dir}/lists/sounds.json ${_parts}
  DEPENDS marshwell_generator ${_gen_dir}/lists/logo.json ${_gen_dir}/lists/menus.json
          ${_gen_dir}/lists/sounds.json ${_parts}
  COMMENT "Listing the generated marshwell assets"
  VERBATIM)

add_custom_target(marshwell_assets ALL DEPENDS ${_outputs} ${MW_CONFIG_XML} ${_gen_dir}/assets.json)

# Contact sheets (not part of a normal build): `ninja marshwell_contact_sheets` writes
# ${MW_GENERATED_DIR}/contact/sceneNN.png from the merged configuration and the pictures.
set(_sheets)
foreach(i nn IN ZIP_LISTS MW_SCENE_NUMBERS MW_SCENE_NAMES)
  add_custom_command(OUTPUT ${_gen_dir}/contact/scene${nn}.png
    COMMAND marshwell_generator contact ${MW_CONFIG_XML} ${_gen_dir} ${_gen_dir}/contact ${i}
    DEPENDS marshwell_generator ${MW_CONFIG_XML} ${_gen_dir}/lists/scene${nn}.json
    VERBATIM)
  list(APPEND _sheets ${_gen_dir}/contact/scene${nn}.png)
endforeach()
add_custom_target(marshwell_contact_sheets DEPENDS ${_sheets} marshwell_assets)
