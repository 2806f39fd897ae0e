# absl::btree_set beside the B-tree set of the article tables.
find_package(absl CONFIG REQUIRED)
target_link_libraries(${nom} PRIVATE absl::btree)
