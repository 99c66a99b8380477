#pragma once

#include "CoreMinimal.h"
#include "Components/SkeletalMeshComponent.h"
#include "Dom/JsonObject.h"

class UActorComponent;
class UAnimBlueprint;
class UClass;

/** The path of the Animation Blueprint that generated Class; empty for null, for other classes and without a generating object. */
FString AnimBlueprintPathFromGeneratedClass(const UClass* Class);

/**
 * Writes the animation configuration of a skinned-mesh component into Animation: its mesh and skeleton, and for a
 * skeletal-mesh component the mode, the anim instance class and the single animation to play. Other components
 * leave Animation empty.
 */
void EmitSkinnedMeshAnimInfo(UActorComponent* Component, const TSharedPtr<FJsonObject>& Animation);

/**
 * The anim instance class an anim_class text names: an Animation Blueprint's path (with or without its object
 * name) or a class path (generated or native). OutAnimBlueprint is the Animation Blueprint it came from, or null.
 */
UClass* ResolveAnimInstanceClass(const FString& AnimClassText, UAnimBlueprint*& OutAnimBlueprint);

/** An animation mode by its name, letter case ignored; false with OutMode untouched for any other text. */
bool ParseAnimationMode(const FString& Text, EAnimationMode::Type& OutMode);

/**
 * Stores Mode in the template's "AnimationMode" property directly: no setter runs and no anim instance is made,
 * the template only carries the value for the instances built from it.
 */
void SetAnimationModeOnTemplate(USkeletalMeshComponent* Template, EAnimationMode::Type Mode);
