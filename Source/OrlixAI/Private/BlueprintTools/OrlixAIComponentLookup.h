#pragma once

#include "CoreMinimal.h"

class UActorComponent;
class UBlueprint;
class USCS_Node;
class USimpleConstructionScript;

/** The first node of Script (any depth, stored order) whose variable name equals Name, letter case ignored; null when none. */
ORLIXAI_API USCS_Node* FindSCSNodeByName(USimpleConstructionScript* Script, const FString& Name);

/**
 * The component template named Name that a Blueprint's instances start from, read without creating anything: its
 * own construction-script node's ("scs"), an ancestor Blueprint's node's ("inherited_blueprint"), or the native
 * component in the generated class's default object, by subobject name or by the name of the property holding it
 * ("native"). OutSource says which; null with OutSource empty when there is no such component.
 */
ORLIXAI_API UActorComponent* ResolveComponentTemplate(UBlueprint* Blueprint, const FString& Name, FString& OutSource);
