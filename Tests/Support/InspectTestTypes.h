#pragma once

#include "CoreMinimal.h"

class UClass;

// Native classes that exist only in the tests of class inspection, registered from catalogue text as the engine's
// data-only classes are. In /Script/OrlixTests:
//
//   InspectTarget : Object        one Blueprint-visible property per pin-type kind (Flag bool ... Watched weak
//                                 object), Health (edit on defaults, 200-character tooltip), Armor (read-only,
//                                 replicated, 201-character tooltip), Hidden (not Blueprint-visible), Old
//                                 (deprecated); functions Heal (in, out, reference, return), GetHealth (pure),
//                                 OnWoken (event), MakeTarget (static), InternalStep (internal only), NativeOnly
//                                 (not callable); implements InspectMarker and has one empty interface slot.
//   InspectTargetChild : InspectTarget   Level, LevelUp.
//   InspectMarker                 an interface.

/** Registers the classes once per process and returns InspectTarget. */
UClass* LoadInspectTestClasses();
