# compat_tests reads the built modules with the tools' PE reader.
target_link_libraries(compat_tests PRIVATE pe_reader)
