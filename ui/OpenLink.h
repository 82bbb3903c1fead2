#pragma once

#include <string>

#include "platform/scene/Component.h"

// Makes the button on this object open a web address. Only http and https addresses are
// opened (the device layer refuses anything else), as `Link` comes from a data file.
class OpenLink : public Behaviour<OpenLink> {
  public:
    std::string Link;

  protected:
    void OnStart() override;

  private:
    void OpenUrlLink();
};
