#pragma once
// What the console declares at start-up for its support side: the services and hooks that the lower libraries
// look up (the link builder, the support mail, the assistance window and its actions); and the removal of what support
// requests of an earlier run left behind.

void DeclarerServicesAssistance();
