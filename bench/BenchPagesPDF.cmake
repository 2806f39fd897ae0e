# The exporter's library alone, not every library of the project.
set_property(TARGET ${nom} PROPERTY LINK_LIBRARIES Impression benchmark::benchmark)
