/*
 * Adds a click handler to its object's button that opens whatever address Link then holds.
 */
#include "ui/OpenLink.h"

#include "platform/device/Web.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

void OpenLink::OnStart() {
    if (Button* button = gameObject().GetComponent<Button>())
        button->onClick.push_back([this] { OpenUrlLink(); });
}

void OpenLink::OpenUrlLink() { Web::OpenUrl(Link); }
