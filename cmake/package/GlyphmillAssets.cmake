# glyphmill_add_assets(<target> <project-file>)
#
# Converts the fonts and pictures a Glyphmill project file lists as part of the build of
# <target>: the generated .c files become its sources, their folder
# (${CMAKE_CURRENT_BINARY_DIR}/glyphmill) one of its include directories. Each asset is one
# custom command, run again only when the project file, one of its inputs, a file found
# while converting it (the font file a face name resolves to) or glyphmill-cli changed, so
# Ninja and Make convert only what is stale and several assets at once. Editing the project
# file reconfigures.

function(glyphmill_add_assets target project)
    if(NOT TARGET ${target})
        message(FATAL_ERROR "glyphmill_add_assets: no target ${target}")
    endif()
    get_filename_component(project "${project}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set(outdir "${CMAKE_CURRENT_BINARY_DIR}/glyphmill")
    set(depdir "${outdir}/.deps")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${project}")
    get_target_property(cli Glyphmill::glyphmill-cli IMPORTED_LOCATION)
    execute_process(
        COMMAND "${cli}" build "${project}" --list-outputs --out-dir "${outdir}"
        OUTPUT_VARIABLE listing
        ERROR_VARIABLE problem
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "glyphmill_add_assets: ${problem}")
    endif()

    # "asset NAME", then its "input PATH" and "output PATH" lines; a blank line ends the list.
    string(REPLACE "\n" ";" lines "${listing};")
    set(asset "")
    foreach(line IN LISTS lines)
        if(asset AND (line MATCHES "^asset " OR line STREQUAL ""))
            add_custom_command(
                OUTPUT ${outputs}
                COMMAND Glyphmill::glyphmill-cli build "${project}" --out-dir "${outdir}"
                        --depfile-dir "${depdir}" --jobs 1 --quiet "${asset}"
                DEPENDS "${project}" ${inputs} "${cli}"
                DEPFILE "${depdir}/${asset}.d"
                WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
                COMMENT "Glyphmill asset ${asset}"
                VERBATIM)
            target_sources(${target} PRIVATE ${outputs})
            set(asset "")
        endif()
        if(line MATCHES "^asset (.*)$")
            set(asset "${CMAKE_MATCH_1}")
            set(inputs "")
            set(outputs "")
        elseif(line MATCHES "^input (.*)$")
            list(APPEND inputs "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^output (.*)$")
            list(APPEND outputs "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    target_include_directories(${target} PRIVATE "${outdir}")
endfunction()
