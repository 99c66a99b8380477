#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

class UBlueprint;

/**
 * The operations of manage_components; each has the batch operation's signature (FOrlixAIBatchOperation):
 * it reads its fields from Operation, changes Blueprint's components and writes its outcome into Result,
 * returning true when it failed. Actions that change a component template check the one ResolveComponentTemplate
 * reads and write the one ResolveWrittenComponentTemplate gives once every check has passed, so that a child
 * Blueprint never edits its parent's and a refused operation leaves no override in it.
 */
namespace OrlixAIComponentActions
{
	// The construction-script tree.
	bool AddComponent(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool RemoveComponent(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool ReparentComponent(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);

	// Reflected properties of a component template.
	bool SetComponentProperty(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool GetComponentProperty(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);

	// Collision, material slots and post-process blendables of a primitive or post-process template.
	bool SetCollision(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool SetMaterial(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool SetPostProcessMaterial(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);

	// What a skeletal-mesh template plays: its anim instance class, single animation and mode.
	bool GetAnimation(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool SetAnimation(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
}
