#pragma once
// What the console declares at start-up for its support side: the services and hooks that the lower libraries
// look up (the link builder, the support mail, the assistance window and its actions). What support requests of an
// earlier run left behind is removed once the main window is on the screen (TCourrierAssistance).

void DeclarerServicesAssistance();
