#include "Assistance/DeclarationsAssistance.h"

void DeclarerServicesAssistance() {
}
