# Copies every data/lang/Brenn.*.lng into the program folder; run at build time, so a language
# file added later is picked up without configuring again, and none present is no error.
file(GLOB languageFiles "${LANG_SOURCE_DIR}/Brenn.*.lng")
foreach(languageFile IN LISTS languageFiles)
    get_filename_component(languageName "${languageFile}" NAME)
    file(COPY_FILE "${languageFile}" "${LANG_TARGET_DIR}/${languageName}" ONLY_IF_DIFFERENT)
endforeach()
