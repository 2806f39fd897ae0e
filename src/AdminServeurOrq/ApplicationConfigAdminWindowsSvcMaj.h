#pragma once
// The elevated administration mode of the program: when its record asks, its update-service client is the
// console's kind (the user is asked before the mode stops for an update), on the shared "config.xcfg".

#include "Console/ConfigAdmin/ApplicationConfigAdminWindows.h"

class TApplicationConfigAdminWindowsSvcMaj : public TApplicationConfigAdminWindows {
  ORQ_CLASSE(TApplicationConfigAdminWindowsSvcMaj, TApplicationConfigAdminWindows)

 public:
  using TApplicationConfigAdminWindows::TApplicationConfigAdminWindows;

 protected:
  IPtr<IClientSvcMaj> CreerClientSvcMaj() override;
};
