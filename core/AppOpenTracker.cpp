/*
 * Raises the open event once at start and again on each data deletion, storing the flag first so
 * that listeners already find it.
 */
#include "core/AppOpenTracker.h"

#include "core/SaveKeys.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "ui/OptionsUI.h"

void AppOpenTracker::OnCreate() { Subscribe(OptionsUI::OnDeleteData, &AppOpenTracker::OpenApp); }

void AppOpenTracker::OnStart() { OpenApp(); }

void AppOpenTracker::OpenApp() {
    Store& store = scene().store();
    if (!store.HasKey(SaveKeys::FirstAppOpen)) store.SetInt(SaveKeys::FirstAppOpen, 0);
    OnFirstAppOpen.Raise();
}
