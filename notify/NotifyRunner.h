// How the notification subsystem plugs into the game and the runner.
//
// Settings (command line, `setting NAME VALUE`), read when the run-long
// objects are made:
//   notifications 0|1        the ad object's SendNotifications (default 1)
//   notification.texts T|T|..  its NotificationStrings, separated by "|"
//                            (default: the game's seven reminders)
//
// Runner readouts: notify.channels and notify.scheduled (`houndline run
// --list`); the calendar clock moves with `clock advance 36h`.
#pragma once

namespace hl {

class World;
class ScenarioRunner;
class PushNotifications;
class AdsLoader;

// Registers the settings above.
void InstallNotifications(World& world);

// The ad object's switch and texts from the settings.
void ApplyNotificationSettings(World& world, AdsLoader& ads);

// The run-long reminder object, and the ad object's switch and texts from
// the settings (at the object's start when the ad object is not alive yet,
// as in the scene build that makes both); a later call finds it and adds
// no copy.
PushNotifications* CreatePushNotificationsObject(World& world);

void ExtendRunnerWithNotifications(ScenarioRunner& runner);

}  // namespace hl
