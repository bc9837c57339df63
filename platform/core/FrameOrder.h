// The order of callbacks in one frame. This is the one place it is written
// down; World::Step follows it.
//
// World::Step(realDelta):
//  1. Clocks: unscaled delta = realDelta; scaled delta = realDelta * scale;
//     both clocks advance. At time scale 0 the scaled clock stands still.
//  2. Main-thread work posted from other threads runs
//     (World::PostToMainThread), then a preference save handed to a worker
//     in an earlier frame is collected (a headless world waits for it, so it
//     lands in the same frame every run; the front end only looks), then
//     queued input events are applied (back key, axes, taps).
//  3. Start: OnStart for every enabled, active component that has not
//     started yet, in creation order (components made during this phase
//     start in it too).
//  4. Physics steps: while the scaled time not yet stepped is at least one
//     fixed step (0.02 s), one step: OnFixedUpdate of every component in
//     creation order, then each world system's physics step (the physics
//     backend moves bodies and delivers trigger enter, stay and exit).
//  5. Per frame: OnUpdate in creation order.
//  6. World systems' frame step (tweens, animation).
//  7. Timed operations that are due on the scaled clock, by due time, then
//     by the order they were scheduled.
//  8. Sequences whose waits are over, in the order they were started. A
//     sequence never resumes in the frame in which it suspended.
//  9. Late per frame: OnLateUpdate in creation order, then the systems'
//     late step (cameras follow here).
// 10. End of frame: destroys take effect (OnDisable, then OnDestroy, for the
//     whole subtree), an immediate scene load takes effect (old scenes are
//     destroyed, the new scene's objects get OnCreate and OnEnable in
//     creation order), background scene loads advance one step.
//
// Phases 4, 5 and 9 call only the live components whose class has the
// callback (a class without it is found out at its first call and dropped),
// so inactive objects and passive components cost nothing per frame. A
// component that wakes during one of these phases joins from the next
// phase on; one that goes quiet is not called again.
//
// Within each phase, components run in creation order. Components added
// while a phase runs get OnCreate and OnEnable at once (when their object is
// active) and OnStart in phase 3 of the next frame. Objects built by a scene
// get their OnCreate and OnEnable only when the scene is activated, after
// every object of the scene exists.
//
// No exception crosses a callback: one thrown from a callback, an operation
// or a sequence is caught and logged as an error, and the frame goes on.
#pragma once

namespace hl {

inline constexpr double kFixedDeltaTime = 0.02;
// Clock comparisons allow for the rounding of summed frame times, so that
// sixty frames of 1/60 s count as one second.
inline constexpr double kTimeEpsilon = 1e-7;

}  // namespace hl
