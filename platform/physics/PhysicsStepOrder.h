// The order of work inside one physics step (phase 4 of FrameOrder.h).
// This is the one place it is written down; the world systems follow it.
//
// Physics step (fixed 0.02 s of scaled time):
//  1. OnFixedUpdate of every component, in creation order (the dog's
//     CharacterController sets its body's velocity here).
//  2. NavigationSystem: every enabled agent of an active object, in
//     creation order, finishes a pending path, then steers along its path
//     and moves its object on the navigation mesh.
//  3. PhysicsWorld:
//     a. collider and body poses are taken from the transforms that game
//        code or agents moved (a moved dynamic body is teleported);
//     b. the simulation advances one fixed step;
//     c. dynamic bodies write their pose back to their transforms;
//     d. trigger contacts are confirmed: for every trigger collider a real
//        contact test (shape against shape, not bounding boxes) lists what
//        touches it. A pair counts when at least one side is a trigger and at
//        least one side moves with a Rigidbody (kinematic included).
//     e. contacts are delivered, pairs ordered by the creation order of
//        their first collider, then of their second:
//          - first every exit (pairs that touched last step and not now),
//          - then every enter (pairs new this step),
//          - then every stay (pairs that touched last step and still do).
//        Each contact goes to the components of the first collider's own
//        object (with the other collider), then to those of the second
//        collider's own object, each object's components in their order on
//        the object. Only enabled components of active objects hear
//        contacts. A contact is told to both sides: a pair whose collider
//        left the world before the pair's turn (an earlier callback of
//        this delivery switched it off) gets no enter or stay this step,
//        but one switched off by the first side's callback is still told
//        to the second side.
//
// Ending contacts: a collider that is disabled, or whose object is
// deactivated, leaves the physics world at once; its pairs end with an
// exit at the next step's delivery (the side that went inactive hears
// nothing, per the rule above). A collider switched off and on again
// between two steps still ends its contacts: exit, then enter if it
// touches again. A destroyed collider's pairs end with an
// exit delivered to the other side during the destroy, since the collider
// is gone by the next step.
//
// Ray casts and overlap queries see the poses of the moment they are
// called: poses are refreshed from the transforms first, since game code
// may have moved objects since the step. Trigger colliders are hit too; a
// ray that starts inside a collider does not hit that collider.
#pragma once
