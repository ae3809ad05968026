# Writes the members of struct Variables, read from its header, as the lines
# SULDANE_VARIABLE(name, result) of a table the check after each app test compares and names
# them by: `result` is true for the results of the calculation pass (the members after the
# comment that opens them), false for the inputs before it. Written from the header itself, the
# table cannot miss a member added later; a member of a kind the table cannot hold stops the
# build instead of escaping the check.
#
# cmake -DINPUT=<variables.h> -DOUTPUT=<table.inc> -P variables_members.cmake

file(READ "${INPUT}" text)
# CMake lists are separated by semicolons: every declaration's own becomes "@" first.
string(REPLACE ";" "@" text "${text}")
string(FIND "${text}" "\nstruct Variables {\n" start)
if(start EQUAL -1)
    message(FATAL_ERROR "${INPUT}: no struct Variables")
endif()
string(SUBSTRING "${text}" ${start} -1 text)
string(FIND "${text}" "\n}@\n" end)
string(SUBSTRING "${text}" 0 ${end} body)
string(REPLACE "\n" ";" lines "${body}")

set(result false)
set(found_results false)
set(table "// Written by variables_members.cmake from ${INPUT}.\n")
foreach(line IN LISTS lines)
    if(line MATCHES "^    // Results of the calculation pass")
        set(result true)
        set(found_results true)
    elseif(line MATCHES "^    (bool|std::int64_t|double|std::string) ([A-Za-z0-9_]+)( = [^@]*)?@$")
        string(APPEND table "SULDANE_VARIABLE(${CMAKE_MATCH_2}, ${result})\n")
    elseif(line MATCHES "^    [A-Za-z]" AND NOT line MATCHES "^    static " AND NOT line MATCHES "\\(")
        message(FATAL_ERROR "${INPUT}: a member of Variables the process check cannot hold "
                            "(bool, std::int64_t, double or std::string on one line): ${line}")
    endif()
endforeach()
if(NOT found_results)
    message(FATAL_ERROR "${INPUT}: no comment opens the results of the calculation pass")
endif()
file(WRITE "${OUTPUT}.new" "${table}")
# Rewritten only when changed, so that the check is not rebuilt for every edit of the header.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
