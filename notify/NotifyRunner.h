// How the notification subsystem plugs into the game and the runner.
//
// Settings (command line, `setting NAME VALUE`), read when the run-long
// objects are made:
//   notifications 0|1        the ad object's SendNotifications (default 1)
//   notification.texts T|T|..  its NotificationStrings, separated by "|"
//                            (default: the game's seven reminders)
//
// Runner targets:
//   get notify.channels    the registered channels: "ID (NAME, IMPORTANCE)"
//   get notify.scheduled   the notifications: "CHANNEL#ID in H h STATE", with
//                          H the hours from the calendar clock to the fire
//                          time (rounded down) and STATE scheduled|delivered
// The calendar clock moves with `clock advance 36h` (hours) or seconds.
#pragma once

namespace hl {

class World;
class ScenarioRunner;
class PushNotifications;

// Registers the settings above.
void InstallNotifications(World& world);

// The run-long reminder object, and the ad object's switch and texts from
// the settings; a later call finds it and adds no copy.
PushNotifications* CreatePushNotificationsObject(World& world);

void ExtendRunnerWithNotifications(ScenarioRunner& runner);

}  // namespace hl
