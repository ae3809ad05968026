# Writes a C++ source that holds a data file's text as one constant character array.
# Arguments: INPUT (the file), OUTPUT (the source), SYMBOL (the array's name).
file(READ "${INPUT}" SULDANE_EMBED_TEXT)
file(WRITE "${OUTPUT}"
    "// Generated from ${INPUT}; do not edit.\n"
    "extern const char ${SYMBOL}[];\n"
    "const char ${SYMBOL}[] = R\"suldane_data(${SULDANE_EMBED_TEXT})suldane_data\";\n")
